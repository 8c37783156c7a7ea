// Running a slot's program (or the command interpreter) and coming back from it.
#pragma once

#include "selector/app_table.h"

// Where the selector was started; children start there and it is made current again
// after each of them.
struct StartLocation {
    int drive;
    char directory[startDirectorySize];
};

// Runs the slot and waits; reports a failure and waits for one event, or re-reads
// the setup record after a clean end.
void launchSlot(const AppSlot& slot, const StartLocation& start);

// After a child that ended cleanly: the record again, with the clock and blank delay
// turned into their on/off forms. Nothing changes when the file cannot be opened.
void rereadSetup();
