// One-line field editors that wait through the event reader, so the clock and the
// blanker go on while the user types, and the cursor stays on the field.
#pragma once

#include <cstdint>

// The most digits readNumberField takes.
constexpr int numberFieldCapacity = 39;

// The code a hot spot gives to choose the value v in readNumberField with the mouse:
// 0x3000 + v. Only codes above 0x3000 count, so the value 0 cannot be clicked.
constexpr std::int16_t numberClickBase = 0x3000;

// Edits the NUL-terminated text in place, starting at the cursor, at most maxLength
// characters (text holds maxLength + 1 bytes or more). Typing overwrites; Backspace
// deletes to the left; Left and Right move. With alphanumeric set only digits and
// ASCII letters are taken; the colon and the backslash always are. Returns the new
// length after Enter, or -1 after Esc or for a text already longer than maxLength.
int editTextField(std::int16_t maxLength, char* text, std::int16_t alphanumeric);

// Reads a number of at most maxLength digits (capped at numberFieldCapacity) typed at
// the cursor. Returns its low 16 bits after Enter; -1 after Esc or for an empty entry;
// v for a click on a hot spot of numberClickBase + v.
std::int16_t readNumberField(std::int16_t maxLength);
