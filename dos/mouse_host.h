// The mouse driver's side that the presenter and startup see. Internal to the DOS layer.
#pragma once

#include <cstdint>

namespace dos {

// For a program that uses the mouse: decides whether a driver is present (terminal in
// and out, DOS_MOUSE not "off") and registers the reporting modes with the terminal.
// Called by startup; without it there is no driver.
void mouseStart();

// Brings the terminal's motion reporting in line with the pointer (on while it is
// shown); the screen host calls it whenever it shows the screen.
void mouseSettleReporting();

// While the software text cursor is shown: the cell under the pointer (from 0) and
// the masks to draw it with, (cell AND screenMask) XOR cursorMask. False when hidden.
bool mousePointerShown(int* column, int* row, std::uint16_t* screenMask, std::uint16_t* cursorMask);

}  // namespace dos
