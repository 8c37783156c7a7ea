// How the text screen meets the host: started and finished by startup, shown by the
// presenter. Internal to the DOS layer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dos {

// A full-screen program's screen: on a terminal output that can place the cursor the
// terminal presenter takes the terminal (registered as a TerminalUser); elsewhere
// nothing is drawn until exit. With alternateScreen the program draws on the
// terminal's alternate screen where it has one (and the user's screen comes back at
// exit); otherwise on the main screen, where its last screen stays.
void screenStart(bool alternateScreen);

// A program of the suite that started this one (itself or through the command
// interpreter) shows the terminal's alternate screen. Its children are told so in
// their environment, and a full-screen program among them draws on that screen as it
// finds it: taking the alternate screen again and putting it away at its end would
// switch the terminal to the user's own screen, where the rest of the parent's session
// (the DOS Access prompt after RNDL) would then be written. Read at start by every
// program, a console one too, and taken out of the environment table, so that SET
// never shows it.
void screenTakeInheritedAlternate();
// The "NAME=VALUE" entry that a child gets in its environment so, or null.
const char* screenAlternateEntryForChild();

// At exit: on a terminal the last screen stays visible (main screen) or is put away
// (alternate screen) and the terminal is given back with the cursor below it;
// elsewhere, and whenever the last screen could not be shown whole, the screen dump
// is written to standard output (25 rows in UTF-8, trailing blanks and trailing empty
// rows dropped, LF ends).
void screenFinish();

// Redraws everything at the next present (after a child program or a resume).
void screenInvalidate();

// The virtual screen's row (from 0) shown at a row of the terminal (from 0): they
// differ below the row a 24-row terminal leaves out.
int screenRowOfTerminalRow(int row);

// The virtual screen as the presenter reads it: 25 rows of 80 cell words, row by row.
const std::uint16_t* screenCells();
// The hardware cursor, screen cells from 0; false while it is hidden.
bool screenHardwareCursor(int* column, int* row);
// Whether the bell was rung since the last call.
bool screenTakeBell();
// Grows whenever the screen, its cursor or its window changes.
unsigned long screenChanges();
// Back to the screen at program start (blank, whole window, attribute 7); for tests.
void screenReset();

// The screen dump of 25 rows of 80 cell words: each row in UTF-8 with its trailing
// blanks dropped and an LF after it, trailing empty rows dropped. Writes at most
// capacity bytes (the text is cut there) and returns the length of the whole dump.
std::size_t screenDumpText(const std::uint16_t* cells, char* out, std::size_t capacity);

}  // namespace dos
