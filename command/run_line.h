// Running one command line: an internal command, a drive change, or a program file,
// with its redirections and pipes.
#pragma once

#include "command/session.h"

namespace command {

// Returns the command's status: 0 on success, 1 for a failure (a bad command, a
// failed copy), or the exit code of the program that ran. An "@" in front is only
// the batch files' sign for a line not echoed, and is passed over.
int runLine(const char* line, Session* session);

// One command whose redirections are already in place.
int runCommand(const char* line, Session* session);

}  // namespace command
