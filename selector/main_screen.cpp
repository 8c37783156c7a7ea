/*
 * Repaints the whole main screen from the current setup record, which must have been read
 * beforehand, and leaves the menu itself to be drawn by the caller.
 */
#include "selector/main_screen.h"


#include "dos/clock.h"
#include "dos/screen.h"
#include "textui/setup_record.h"
#include "textui/colour_schemes.h"
#include "textui/full_screen.h"
#include "textui/toolkit_state.h"

void drawMainScreen(MenuList& menu) {
    dos::setWindow(1, 1, dos::screenColumns, dos::screenRows);
    selectScreenScheme();
    dos::clearWindow();
    dos::gotoXY(32, 1);
    dos::writeText("QUILD Main Menu");

    takeHomeWindow();

    // Taken on each pass, since launchSlot may have re-read the record.
    menu.normalForeground = setupByte(5);
    menu.normalBackground = setupByte(6);
    menu.highlightForeground = setupByte(3);
    menu.highlightBackground = setupByte(4);

    dos::clearWindow();
    dos::gotoXY(33, 22);
    dos::screenPrintf("Memory: %ld", static_cast<long>(dos::freeMemory()));
    dos::gotoXY(9, 24);
    dos::writeText("Run an application by pressing the corresponding function key");
}
