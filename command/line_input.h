// DOS's buffered keyboard input: the characters typed are echoed, Backspace takes one
// back, Esc cancels the line ("\" and a new line, typing goes on), Enter ends it.
#pragma once

#include <cstddef>

namespace command {

// Reads one line of at most maxLineLength characters (and never more than fits the
// buffer). Returns false when the input has ended and nothing more will come. A
// control-break while typing abandons the line (CommandAbandoned).
bool readTypedLine(char* buffer, std::size_t size);

}  // namespace command
