// The internal COPY: DOS names through the drive map, wildcards, a target that is a
// directory, a file or a rename pattern, and DOS's reports of what was done.
#pragma once

#include "command/command_line.h"

namespace command {

// Copies source (a file, a directory's files, or a pattern) to target (null or empty:
// the current directory of the default drive). Writes DOS's reports; returns 0 when
// every file named was copied, 1 otherwise.
int copyFiles(const char* source, const char* target);

// COPY source [target] [/A /B /V /Y /-Y]
int runCopy(const Arguments& arguments);

}  // namespace command
