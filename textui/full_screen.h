// What every full-screen program on the toolkit does at its start and at its end: the
// mouse as the setup record asks for it, and the screen given back.
#pragma once

constexpr unsigned char invertingMouseCursor = 219;

// The mouse cursor character of the setup record (byte 99), 219 when the byte is 0.
unsigned char mouseCursorCharacter();

// Sets the software text cursor: the cell's colours inverted for 219, else that
// character in bright white.
void defineMouseCursor(unsigned char character);

// mousePresent from the driver's reset; with a driver, the pointer at the top left, the
// selector's ratio and the cursor of the character.
void setUpMouse(unsigned char cursorCharacter);

// The rows below the title row become the home window every drawing and wait works in,
// and the message area gets its save buffer (obtained once, kept to the end).
void takeHomeWindow();

// The clock on the top row shows in the highlight colours (bytes 3 and 4) on a colour
// display, in the normal ones (bytes 1 and 2) on a monochrome one.
void takeClockColours();

// Gives the whole screen back in the mode it was found in, cleared.
void quitScreen();
