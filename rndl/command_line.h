// RNDL's command line: RNDL [BOOK], RNDL /IMPORT=FILE [BOOK], RNDL /EXPORT=FILE [BOOK].
#pragma once

#include "finder/data_file.h"

enum RndlMode : int { MODE_SCREEN = 0, MODE_IMPORT = 1, MODE_EXPORT = 2, MODE_BAD_OPTION = 3 };

struct RndlArguments {
    RndlMode mode;
    char contactsFile[pbkNameSize];
    char bookName[pbkNameSize];  // as typed; ADDRESS.PBK when none was
    char badOption[80];
};

constexpr const char* defaultBookName = "ADDRESS.PBK";

RndlArguments parseArguments(int argc, char** argv);

// The book's name as the name finder would find it (as typed, upper-cased, PBK form);
// when none of them is there, the name to create: as typed, with .PBK when it has no
// extension. *exists tells which; *refused that one is there but can't be read.
void resolveBookName(const char* typed, char* resolved, int size, bool* exists, bool* refused);
