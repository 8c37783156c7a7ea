// Keys as KeyCodes with their click, the selector's sounds, and parking the cursor.
#pragma once

#include <cstdint>

// A character code (1-255), or 256 + scan code for an extended key.
using KeyCode = std::int16_t;

constexpr KeyCode KEY_ENTER = 13;
constexpr KeyCode KEY_ESC = 27;
constexpr KeyCode KEY_F1 = 315;
constexpr KeyCode KEY_F10 = 324;
constexpr KeyCode KEY_UP = 328;
constexpr KeyCode KEY_DOWN = 336;

KeyCode getKey();  // waits for a key, sounds clickSound, returns its code
void clickSound();
void errorSound();
void beepSound(std::int16_t count);
void parkCursor();
