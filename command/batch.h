// Running a batch file line by line: %0 to %9 replaced by the command's words, "@" in
// front of a line keeps it from being echoed, ECHO OFF keeps the rest from it.
#pragma once

#include <cstddef>

#include "command/session.h"

namespace command {

// name is the command as typed (%0), arguments the rest of its line.
int runBatch(const char* path, const char* name, const char* arguments, Session* session);

// A batch line with %0 to %9 replaced and "%%" made "%". Cut short to the buffer.
void expandBatchLine(const char* line, const char* const* words, int wordCount, char* out,
                     std::size_t size);

}  // namespace command
