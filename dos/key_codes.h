// The one key vocabulary of every program: a KeyCode is the character code of a key
// that gives one (1-255), or 256 + the PC scan code of an extended key, which the
// keyboard delivers as a 0 followed by the scan code.
#pragma once

#include <cstdint>

using KeyCode = std::int16_t;

constexpr KeyCode KEY_EXTENDED = 256;

constexpr KeyCode KEY_BACKSPACE = 8;
constexpr KeyCode KEY_ENTER = 13;
constexpr KeyCode KEY_ESC = 27;

constexpr KeyCode KEY_F1 = KEY_EXTENDED + 59;
constexpr KeyCode KEY_F2 = KEY_EXTENDED + 60;
constexpr KeyCode KEY_F3 = KEY_EXTENDED + 61;
constexpr KeyCode KEY_F4 = KEY_EXTENDED + 62;
constexpr KeyCode KEY_F5 = KEY_EXTENDED + 63;
constexpr KeyCode KEY_F6 = KEY_EXTENDED + 64;
constexpr KeyCode KEY_F7 = KEY_EXTENDED + 65;
constexpr KeyCode KEY_F8 = KEY_EXTENDED + 66;
constexpr KeyCode KEY_F9 = KEY_EXTENDED + 67;
constexpr KeyCode KEY_F10 = KEY_EXTENDED + 68;

constexpr KeyCode KEY_HOME = KEY_EXTENDED + 71;
constexpr KeyCode KEY_UP = KEY_EXTENDED + 72;
constexpr KeyCode KEY_PGUP = KEY_EXTENDED + 73;
constexpr KeyCode KEY_LEFT = KEY_EXTENDED + 75;
constexpr KeyCode KEY_RIGHT = KEY_EXTENDED + 77;
constexpr KeyCode KEY_END = KEY_EXTENDED + 79;
constexpr KeyCode KEY_DOWN = KEY_EXTENDED + 80;
constexpr KeyCode KEY_PGDN = KEY_EXTENDED + 81;
constexpr KeyCode KEY_INS = KEY_EXTENDED + 82;
constexpr KeyCode KEY_DEL = KEY_EXTENDED + 83;

namespace dos {

// Waits for one key, without echo, and returns its KeyCode; after a 0 it reads the
// scan code that follows.
KeyCode readKey();

}  // namespace dos
