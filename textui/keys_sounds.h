// Keys as KeyCodes with their click, the toolkit's sounds, and parking the cursor.
#pragma once

#include <cstdint>

#include "dos/key_codes.h"

KeyCode getKey();  // waits for a key, sounds clickSound, returns its code
void clickSound();
void errorSound();
void beepSound(std::int16_t count);
void parkCursor();
