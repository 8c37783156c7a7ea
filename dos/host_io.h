// Small host services that several parts of the DOS layer share.
#pragma once

#include <cstddef>

#include "dos/files.h"

namespace dos {

// Writes all of the bytes, carrying on after interrupted or partial writes; false when
// the host took no more.
bool writeAllBytes(int fd, const char* bytes, std::size_t count);

// In a child between fork and exec: every signal back to its default action and none
// blocked, so the program starts as from a shell. Async-signal-safe.
void resetSignalsForChild();

// The identity of what the descriptor has open; false when it can't be had or is not a
// regular file.
bool identifyDescriptor(int fd, FileIdentity* identity);

}  // namespace dos
