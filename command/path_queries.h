// What a DOS path the user typed stands for on the drives: its drive, whether it is a
// directory, whether two paths are one file. The name work itself is dos/dos_names.h.
#pragma once

#include <cstddef>

namespace command {

constexpr std::size_t pathSize = 512;  // room for a DOS path or a host path given as one

// The drive a path names, 0 = A:; the default drive when it names none.
int driveOfPath(const char* path);

// True when the DOS path names an existing directory (a drive's root included).
bool isDirectory(const char* path);

// True when the two DOS paths name the same host file.
bool sameFile(const char* first, const char* second);

}  // namespace command
