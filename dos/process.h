// Running programs and the command interpreter.
#pragma once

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

// Runs "COMSPEC /C line" (the line handed over whole as one argument) and waits.
// COMSPEC is looked up in the DOS environment table. Returns -1 when it is not set or
// names nothing that can start, else the completion word as above.
int runCommandLine(const char* line);

}  // namespace dos
