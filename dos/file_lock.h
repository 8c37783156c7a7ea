// Keeping two writers of one file apart: a POSIX record lock on the file while one of
// them replaces it, and the identity that tells a writer the file is no longer the one
// it read.
#pragma once

#include "dos/files.h"

namespace dos {

// The identity of the file the path names now; exists false when there is none.
// -1 only when the path can't be resolved.
int identifyFile(const char* dosPath, FileIdentity* identity);

struct FileLock;

// Waits until no other writer holds the file the path names, and locks it; identity
// then tells what is locked (exists false: there is no file yet, and nothing to lock).
// A file replaced while the lock was awaited is locked again under its new identity.
// Null when the file can't be opened for writing.
FileLock* lockForUpdate(const char* dosPath, FileIdentity* identity);

// Gives the lock back (after the replacing write has been closed).
void unlockFile(FileLock* lock);

}  // namespace dos
