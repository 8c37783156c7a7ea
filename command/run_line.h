// Running one command line: an internal command, a drive change, or a program file.
#pragma once

#include "command/session.h"

namespace command {

// Returns the command's status: 0 on success, 1 for a failure (a bad command, a
// failed copy), or the exit code of the program that ran.
int runLine(const char* line, Session* session);

}  // namespace command
