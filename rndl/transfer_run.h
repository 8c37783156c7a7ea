// RNDL /IMPORT=FILE [BOOK] and RNDL /EXPORT=FILE [BOOK]: no screen, one report line,
// exit status 0, or a message and exit status 1 with the book untouched.
#pragma once

#include "rndl/command_line.h"

int runTransfer(const RndlArguments& arguments);
