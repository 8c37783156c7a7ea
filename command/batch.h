// Running a batch file line by line: %0 to %9 replaced by the command's words and
// %NAME% by the environment's values, "@" in front of a line keeps it from being
// echoed, ECHO OFF keeps the rest from it.
#pragma once

#include <cstddef>

#include "command/session.h"

namespace command {

// name is the command as typed (%0), arguments the rest of its line. A batch file
// named in a batch file runs inside it, with or without CALL, and the outer one goes
// on afterwards.
int runBatch(const char* path, const char* name, const char* arguments, Session* session);

// A batch line as it runs, made before its redirections, pipes and command are taken
// apart: %0 to %9 replaced (after SHIFT, from the shifted word on), %NAME% by the value
// of the variable NAME (letter case aside; nothing when it is not set), "%%" made "%"
// (so FOR's %%V reaches FOR as %V), and a "%" that no other closes dropped. Cut at the
// buffer's end. Lines typed at the prompt or given after /C are not expanded.
void expandBatchLine(const char* line, const BatchFrame& frame, char* out, std::size_t size);

}  // namespace command
