// The installer's console: keys, the one-line field editor, and its two exits.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dos/key_codes.h"

KeyCode waitKey();  // polls the keyboard status (where a break is noticed), then dos::readKey

// Edits the NUL-terminated text in place in a field of `limit` characters that starts
// at the cursor. Returns the new length after Enter, or -1 after Esc (the buffer then
// holds the text as edited) and, without drawing, for a text longer than the limit.
// The limit is kept within the buffer: at most size - 1 characters.
int editLine(int limit, char* text, std::size_t size);

// Installer error codes for installError.
enum : int {
    ERROR_USAGE = 0,
    ERROR_DRIVE_NOT_FOUND = 3,
    ERROR_DRIVE_NOT_CONFIRMED = 4,
    ERROR_DIRECTORY = 5,
};

// Prints the texts of the code and ends the program with exit status 1.
[[noreturn]] void installError(int code);

// Prints "Aborting ..." and ends the program with exit status 1. Also what a
// control-break leads to (installControlBreak).
[[noreturn]] void abortInstall();

// Makes Ctrl-C and Ctrl-Break end the installer through abortInstall.
void installControlBreak();
