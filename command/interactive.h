// The interactive prompt, and one command line run on its own (COMMAND /C).
#pragma once

namespace command {

// Prompts ("C:\QUILD>"), reads and runs lines until EXIT or the end of the input.
// Control-break abandons the line being typed or the command running ("^C").
int runInteractive();

// Runs one line in a session of its own; a control-break abandons it (status 1).
int runOneLine(const char* line);

}  // namespace command
