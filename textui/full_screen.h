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

// Gives the whole screen back in the mode it was found in, cleared.
void quitScreen();
