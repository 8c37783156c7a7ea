// The standard input of what runs: the keyboard, or what a redirection put in its
// place (a file read in binary mode, the null device, the output of the program
// before it in a pipe).
#pragma once

#include <cstddef>

#include "dos/files.h"

namespace command {

struct InputSource {
    enum Kind { keyboard, fromFile, empty } kind = keyboard;
    dos::DosFile* file = nullptr;
};

InputSource currentInput();
// Puts the source in place and returns the one it replaces.
InputSource replaceInput(const InputSource& source);

bool inputRedirected();

// The next byte of redirected input into c; false at its end.
bool readRedirectedByte(char* c);

// The next line of redirected input without its line end; false at its end.
bool readRedirectedLine(char* buffer, std::size_t size);

}  // namespace command
