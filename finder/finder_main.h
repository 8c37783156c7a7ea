// The name finder's run: arguments, search text, data file, scan, pager; every
// failure ends it through fail with exit status 0.
#pragma once

enum FailureCode : int {
    FAIL_NO_MEMORY = 0,
    FAIL_TOO_MANY = 1,
    FAIL_NO_MATCH = 2,
    FAIL_NOT_FOUND = 3,
    FAIL_ONE_ARGUMENT = 4,
    FAIL_NO_ARGUMENT = 5,
    FAIL_UNREADABLE = 6,
};

// Writes the failure's message at the cursor, with the search text and file name where
// the message names them.
void writeFailure(int code, const char* searchText, const char* fileName);

// Writes the failure's message and ends the program with exit status 0.
[[noreturn]] void fail(int code);

[[noreturn]] void runFinder(int argc, char** argv);
