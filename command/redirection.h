// Redirection and pipes, as DOS does them: "<file", ">file", ">>file" anywhere in a
// command, and "|" between commands, each command's output kept in a temporary file
// that the next one reads. Never through a host shell.
#pragma once

#include <cstddef>

#include "command/path_queries.h"
#include "command/session.h"

namespace command {

struct Redirections {
    char input[pathSize];
    char output[pathSize];
    bool append;
    bool missingName;  // a "<" or ">" with no name after it
};

// Takes "<", ">" and ">>" with their names out of one command, in place; the last of
// each kind counts.
void takeRedirections(char* command, Redirections* out);

// True when the line holds a pipe or a redirection.
bool hasRedirection(const char* line);

// Runs the commands of the line, each with its standard input and output set.
int runPipeline(const char* line, Session* session);

}  // namespace command
