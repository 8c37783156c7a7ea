// The internal COPY: DOS names through the drive map, wildcards, a target that is a
// directory, a file or a rename pattern, files joined with "+", the devices CON, NUL
// and PRN on either side, and DOS's reports of what was done.
#pragma once

#include "command/command_line.h"

namespace command {

// Copies source (a file, a directory's files, a pattern, files joined with "+", or a
// device) to target (null or empty: the current directory of the default drive, or
// for a join the first of the files joined). Writes DOS's reports; returns 0 when
// every file named was copied, 1 otherwise.
int copyFiles(const char* source, const char* target);

// COPY source [target] [/A /B /V /Y /-Y]; "A + B" may be written with blanks.
int runCopy(const Arguments& arguments);

}  // namespace command
