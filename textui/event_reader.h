// Every wait for the user: keys, mouse clicks through the hot spots, the clock on the
// top row and the idle blanker.
#pragma once

#include "textui/keys_sounds.h"

constexpr KeyCode EVENT_RIGHT_BUTTON = 512;
constexpr KeyCode EVENT_BOTH_BUTTONS = 27;
constexpr KeyCode EVENT_BLANKED = 0;

// The code of a left click on a cell without a hot spot (column and row from 0).
KeyCode clickCode(int column, int row);

// Waits for one event and returns its code: a key, a cell's hot-spot code (or
// clickCode) for a left click, EVENT_RIGHT_BUTTON, EVENT_BOTH_BUTTONS, or
// EVENT_BLANKED after the blanker ran. Window, attribute, cursor and text mode are as
// they were at entry.
KeyCode readEvent();
