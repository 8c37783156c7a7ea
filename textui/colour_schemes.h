// The five colour schemes and the way home to the main window.
#pragma once

#include <cstdint>

// A number from 1 to 5 naming a foreground and background pair.
using ColourScheme = std::int16_t;

// 1-4 take their pair from the setup record's colour bytes at each call, so a record
// read anew shows at the next selection; 5 is white on red (black without colour).
// Other numbers change nothing. Returns 0.
int setColourScheme(ColourScheme scheme);

// The whole screen's colours: scheme 2 on a colour display, else scheme 1.
void selectScreenScheme();

// The window of homeWindow (left unchanged while that is not yet a valid window) in
// scheme 1.
void resetWindow();
