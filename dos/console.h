// The console of a console program (INSTALL, COMMAND): standard output as given.
//
// Texts go to standard output exactly as the program writes them; only a terminal
// gets code page 437 bytes above 127 as the characters they stand for (UTF-8). The screen
// operations (colour, clear, cursor moves and the field editor's direct echo) reach
// the terminal only when standard output is one; elsewhere they only keep the
// tracked cursor position, so a program's logic runs the same.
#pragma once

namespace dos {

// Writes to standard output as given; notices a pending control-break.
void consoleWrite(const char* text);
void consoleWriteBytes(const char* bytes, int count);
void consolePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

void consoleTextColor(int colour);  // PC colour 0-15 for the text that follows
void consoleClearScreen();          // clear and put the cursor at column 1, row 1

// The cursor, 1-based, as the console has moved it since the last clear.
int consoleWhereX();
int consoleWhereY();
void consoleGotoXY(int column, int row);

// Writes one character on the screen at the cursor (the field editor's echo), not
// to standard output when it is not a terminal; the cursor moves one right.
void consolePutDirect(char c);

}  // namespace dos
