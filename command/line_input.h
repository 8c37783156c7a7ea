// DOS's buffered keyboard input with the keys DOS users know. The previous line is
// the template: F1 copies its next character, F3 the rest of it, F2 and a character
// copy up to that character, Del skips one of its characters, Ins inserts instead of
// writing over. Up and Down bring back earlier lines, Left, Right, Home and End move
// in the line, Backspace takes one back, Esc cancels the line ("\" and a new line,
// typing goes on), Enter ends it. Ctrl-Z and F6 give DOS's end-of-file character,
// shown as ^Z.
#pragma once

#include <cstddef>
#include <string>

namespace command {

// Reads one line of at most maxLineLength characters (and never more than fits the
// buffer). Returns false when the input has ended and nothing more will come. A
// control-break while typing abandons the line (CommandAbandoned). With the standard
// input redirected, the next line of that input, echoed.
bool readTypedLine(char* buffer, std::size_t size);

// What is typed at CON until a Ctrl-Z (shown as ^Z) or F6 ends it, or the input ends:
// each line with CR LF after it, the text before the Ctrl-Z on its line without.
std::string readConsoleText();

// Test hook: no template and no earlier lines.
void forgetTypedLines();

}  // namespace command
