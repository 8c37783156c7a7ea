// The finder's screen: title line, output window, result lines, the live list during
// the scan and the pager after it.
#pragma once

#include "finder/phone_book.h"
#include "finder/search.h"

constexpr int normalAttribute = 0x0F;  // bright white on black
constexpr int barAttribute = 0x70;     // black on light grey
constexpr int pageLines = 21;

// Clears the screen, writes the title line on row 1 and makes rows 2 to 25 the output
// window, with the cursor at its line 2.
void drawTitle();

// The title line's text, 79 characters.
const char* titleLine();

// Writes entry k's result line (numbered k + 1) at the cursor.
void showEntry(const EntryRecord& entry, int k);

// The match sink of the scan: a new page begins with every 21st match.
void listMatch(const EntryRecord& entry, int k);

struct PagerState {
    int n;      // matches
    int top;    // index of the first match on the page wanted
    int drawn;  // index of the first match on the screen
};

// Where a key puts the top of the page; n is at least 22.
int movedTop(int top, int n, KeyCode key);

void writeKeyBar();
void writeFarewell(bool afterPager);

// One key of the pager: redraws only when the top moved. False after Esc, once the
// farewell line is written.
bool pageKey(const MatchTable& table, PagerState* state, KeyCode key);

// Ends the run: at once for 21 matches or fewer, else after Esc in the pager.
[[noreturn]] void pageResults(const MatchTable& table, int n);
