// The prompt, as PROMPT sets it: text with DOS's "$" codes ("$P$G" when unset).
#pragma once

#include <cstddef>

namespace command {

// $P the current drive and directory, $G ">", $L "<", $B "|", $Q "=", $$ "$", $N the
// drive letter, $D the date, $T the time, $V the version, $_ a new line, $E Esc, $H a
// backspace; any other "$x" shows nothing. Cut short to the buffer.
void expandPrompt(const char* codes, char* out, std::size_t size);

// Writes the prompt that the PROMPT variable asks for.
void showPrompt();

}  // namespace command
