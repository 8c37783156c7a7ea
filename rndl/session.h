// The manager's full-screen run: Browse, View, Add and Edit on one book.
#pragma once

#include "rndl/book.h"

constexpr int listRows = 20;      // screen rows 4-23
constexpr int typedTextSize = 40;
constexpr int noticeSize = 80;

struct RndlSession {
    PhoneBook book;
    int current;  // the highlighted list position
    int top;      // the list position on the first row
    char typed[typedTextSize];  // what the user typed to jump to a name
    char notice[noticeSize];    // shown on the foot row until the next key
};

enum RndlExit : int { RNDL_DONE = 0, RNDL_UNREADABLE = 1 };

// Opens the book (offering to create one that does not exist) and runs the screens
// until F10. Returns the exit status.
int runSession(RndlSession& session, const char* typedBookName);

// Keeps the highlight on the list and the list's first row where the highlight shows.
void keepHighlightShown(RndlSession& session);

// Moves the highlight for a key of the Browse screen; false for a key that does not
// move it.
bool moveHighlight(RndlSession& session, int key);

// Adds a typed character to the jump text, or takes one off for Backspace, and moves
// the highlight to the first name that begins with it; false for other keys.
bool typeToJump(RndlSession& session, int key);
