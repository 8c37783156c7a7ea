/*
 * Puts the finder's matches on the screen, first as they arrive and then page by page. During the
 * scan listMatch adds one line per match; afterwards pageResults either ends the run or lets keys
 * move through the match table, with pageKey redrawing through showEntry. drawTitle has to come
 * first, since later clears and cursor positions count on the window it leaves below the title.
 */
#include "finder/results.h"

#include <cstdio>

#include "dos/screen.h"
#include "dos/startup.h"
#include "finder/shown_name.h"

namespace {

constexpr char makerAddress[] = "4 Linden Row, Fairholm, NE 61207";
constexpr char keyBarText[] =
    "     Press a key - PgUp, PgDn, Home, or End.   Press the Esc key to exit       ";
constexpr int keyBarLine = 24;
// The blank right after "exit" in the bar, where the cursor rests while a key is awaited.
constexpr int keyBarCursorColumn = 73;
constexpr int titleWidth = 79;
constexpr int firstPageLine = 2;

void startPage() {
    dos::clearWindow();
    dos::gotoXY(1, firstPageLine);
}

}  // namespace

const char* titleLine() {
    static char line[titleWidth + 1];
    char text[titleWidth + 1];
    std::snprintf(text, sizeof text, "     QUILD RONDELLA Name Finder - %s", makerAddress);
    std::snprintf(line, sizeof line, "%-*s", titleWidth, text);
    return line;
}

void drawTitle() {
    dos::setTextAttr(normalAttribute);
    // The window is the whole screen here so that the clear reaches row 1 too; the smaller one set
    // below keeps page clears off the title.
    dos::setWindow(1, 1, dos::screenColumns, dos::screenRows);
    dos::clearWindow();
    dos::gotoXY(1, 1);
    dos::setTextAttr(barAttribute);
    dos::writeText(titleLine());
    dos::writeText("\r\n\n");
    dos::setTextAttr(normalAttribute);
    dos::setWindow(1, 2, dos::screenColumns, dos::screenRows);
    dos::gotoXY(1, 2);
}

void showEntry(const EntryRecord& entry, int k) {
    char name[shownNameSize];
    composeShownName(entry, name, sizeof name);
    const ListColumns& columns = layoutInForce.columns;
    char first[fieldCopySize] = "";
    char second[fieldCopySize] = "";
    if (columns.column1Offset >= 0) copyField(entry, columns.column1Offset, first);
    if (columns.column2Offset >= 0) copyField(entry, columns.column2Offset, second);
    int number = k + 1;
    // The widths pad but don't cut: a name over 40 characters pushes the columns after it to the
    // right.
    if (columns.column1Offset >= 0 && columns.column2Offset >= 0) {
        dos::screenPrintf(" %2d  %-40s %-15s %-15s\r\n", number, name, first, second);
    } else if (columns.column1Offset >= 0) {
        dos::screenPrintf("         %2d  %-40s %-15s\r\n", number, name, first);
    } else if (columns.column2Offset >= 0) {
        dos::screenPrintf("         %2d  %-40s %-15s\r\n", number, name, second);
    } else {
        dos::screenPrintf("            %2d  %-40s\r\n", number, name);
    }
}

void listMatch(const EntryRecord& entry, int k) {
    if (k % pageLines == 0) startPage();
    showEntry(entry, k);
}

// Pages stay full, so the last one may overlap its neighbour: with n = 50, PgDn goes from 0 to 21
// and then to 29, and PgUp from 29 to 8 and then to 0.
int movedTop(int top, int n, KeyCode key) {
    switch (key) {
        case KEY_HOME:
            return 0;
        case KEY_PGUP:
            return top > pageLines ? top - pageLines : 0;
        case KEY_END:
            return n - pageLines;
        case KEY_PGDN:
            return top < n - 2 * pageLines ? top + pageLines : n - pageLines;
        default:
            return top;
    }
}

void writeKeyBar() {
    dos::setTextAttr(barAttribute);
    dos::gotoXY(1, keyBarLine);
    dos::writeText(keyBarText);
    dos::gotoXY(keyBarCursorColumn, keyBarLine);
    dos::setTextAttr(normalAttribute);
}

void writeFarewell(bool afterPager) {
    dos::writeText(afterPager ? "\r\n\n" : "\r\n");
    dos::writeText("     Thank you for using the RONDELLA name locator!\r\n");
}

bool pageKey(const MatchTable& table, PagerState* state, KeyCode key) {
    if (key == KEY_ESC) {
        writeFarewell(true);
        return false;
    }
    state->top = movedTop(state->top, state->n, key);
    if (state->top == state->drawn) return true;
    startPage();
    for (int k = state->top; k < state->top + pageLines; ++k) showEntry(*table.slots[k], k);
    // startPage has cleared the bar along with the old page.
    writeKeyBar();
    state->drawn = state->top;
    return true;
}

void pageResults(const MatchTable& table, int n) {
    if (n <= pageLines) {
        writeFarewell(false);
        dos::exitProgram(0);
    }
    writeKeyBar();
    // A top of n stands for the page the scan left, which may be partly filled. movedTop gives at
    // most n - 21 for a paging key, so the first one always redraws, while other keys leave top
    // equal to drawn.
    PagerState state{n, n, n};
    while (pageKey(table, &state, nextKey())) {
    }
    dos::exitProgram(0);
}
