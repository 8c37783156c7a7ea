// The 80 x 25 text screen of a full-screen program, with the text-window operations
// of a PC C compiler's console library. Columns and rows count from 1; cursor
// positions are relative to the current window.
//
// A cell holds a code page 437 character and a PC attribute (background * 16 +
// foreground; foreground 0-15, 128 blink, background 0-7). The virtual screen is shown
// on the terminal when the program waits for a key (only what changed is sent), or
// printed as text at exit when standard output is not a terminal.
#pragma once

#include <cstdint>

namespace dos {

constexpr int screenColumns = 80;
constexpr int screenRows = 25;
constexpr int textModeColour80 = 3;  // the only text mode there is: 80 x 25 colour

struct TextInfo {
    std::uint8_t winLeft, winTop, winRight, winBottom;  // the window, screen cells
    std::uint8_t attribute;                             // current attribute
    std::uint8_t normalAttribute;  // attribute of the cell under the cursor at start
    std::uint8_t currentMode;
    std::uint8_t screenHeight, screenWidth;
    std::uint8_t curX, curY;  // cursor, relative to the window
};

// A rectangle that is not inside the screen, or whose corners are crossed, leaves
// the window unchanged. Setting a window puts the cursor at its top-left cell.
void setWindow(int left, int top, int right, int bottom);
void clearWindow();                  // blanks in the current attribute; cursor at 1, 1
void gotoXY(int column, int row);    // outside the window: the cursor does not move
int whereX();
int whereY();

// Writes at the cursor in the current attribute: wrap at the window's right edge,
// scroll at its bottom; CR to column 1, LF one row down, BS one left, BEL sounds the
// bell (nothing written).
void putChar(char c);
void writeText(const char* text);
void screenPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

void setTextAttr(int attribute);
void setTextColor(int colour);       // low four bits and the blink bit (128)
void setTextBackground(int colour);  // low three bits

// Rectangles of cells, screen coordinates; 2 bytes a cell (character, attribute), row
// by row. Return 1, or 0 when the rectangle is not on the screen.
int saveRect(int left, int top, int right, int bottom, void* buffer);
int restoreRect(int left, int top, int right, int bottom, const void* buffer);

void getTextInfo(TextInfo* info);
// Sets the text mode: the window becomes the whole screen and the attribute the
// normal one; the screen is cleared only when the mode changes.
void setTextMode(int mode);

// The BIOS cursor position service (row and column from 0); a position outside the
// screen hides the hardware cursor.
void setBiosCursor(int row, int column);

// Reading the screen back: the cell's word (attribute * 256 + character).
std::uint16_t screenCell(int column, int row);

// Shows the virtual screen on the terminal now (keyWaiting and readChar do it too).
void presentScreen();

}  // namespace dos
