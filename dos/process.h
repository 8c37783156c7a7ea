// Running programs and the command interpreter.
#pragma once

#include "dos/files.h"

namespace dos {

// Runs the program at a DOS path (it must name an existing executable host file; no
// PATH search) with the path as its only argument, the DOS environment table
// (environment.h) as its environment, the current DOS directory as its working
// directory and the terminal in its normal modes.
// Waits for it. Returns the completion word: exit code in the low byte, 1 in the high
// byte when Ctrl-C ended it, 2 when another signal did; -1 when it could not start.
int runProgram(const char* dosPath);

// As runProgram, with a DOS command tail (" SMITH C:\QUILD\ADDRESS.PBK"): its words,
// split on blanks and tabs and nothing else, follow the path as the child's further
// arguments. The tail ends at its NUL or at a CR. Null or blank: no further arguments.
int runProgramWithTail(const char* dosPath, const char* commandTail);

// Where a child's standard input and output go, as DOS's redirection sets them: an open
// file (binary mode for input), the null device, or (null, false) the program's own.
struct StandardFiles {
    DosFile* input = nullptr;
    DosFile* output = nullptr;
    bool inputEmpty = false;     // reads end at once
    bool outputDiscarded = false;
};

// As runProgramWithTail, with the child's standard input and output redirected.
int runProgramRedirected(const char* dosPath, const char* commandTail, const StandardFiles& files);

// Runs "COMSPEC /C line" (the line handed over whole as one argument) and waits.
// COMSPEC is looked up in the DOS environment table. Returns -1 when it is not set or
// names nothing that can start, else the completion word as above.
int runCommandLine(const char* line);

// A new empty file of the host's temporary directory, for a pipe between two
// programs: its path (a host path, so a DOS path too) into out. False when none could
// be made.
bool makeTemporaryFile(char* out, int size);

}  // namespace dos
