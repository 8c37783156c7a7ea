/*
 * Start-up runs once; each menu pass then redraws the screen, feeds events to the menu until a
 * choice is settled, and launches the chosen slot. The state carried between passes lives in the
 * Selector. startSelector must therefore have returned 0 before the first runMenuPass, which
 * relies on its table, row count and start location.
 */
#include "selector/main_loop.h"

#include "dos/console.h"
#include "dos/drives.h"
#include "dos/screen.h"
#include "textui/keys_sounds.h"
#include "selector/main_screen.h"
#include "textui/setup_record.h"
#include "textui/colour_schemes.h"
#include "textui/event_reader.h"
#include "textui/full_screen.h"
#include "textui/toolkit_state.h"

namespace {

constexpr int firstHighlightByte = 101;

}  // namespace

int startSelector(Selector& selector) {
    fillAppTable(selector.table);
    selector.start.directory[0] = '\0';
    selector.start.drive = dos::getDrive();
    char current[256] = {};
    dos::getCurDir(0, current, sizeof current);
    formStartDirectory(current, selector.start.directory);

    // Must come before buildMenuItems, which goes by the enable bytes of this record.
    if (!readSetupRecord("SELPREFS.DAT")) {
        dos::consoleWrite("\nUnable to open setup file\n");
        dos::consoleWrite("Be sure to run INSTALL before attempting to run QUILD for the first time\n");
        return setupMissing;
    }
    takeSetupAtStart();
    selector.applicationRows = 0;
    dos::consoleWrite("\n");

    startMenu(selector.menu);
    selector.selection = {};
    selector.applicationRows = buildMenuItems(selector.table, selector.start.directory, selector.menu);

    selector.mouseCursorCharacter = mouseCursorCharacter();
    setUpMouse(selector.mouseCursorCharacter);
    clickSound();
    return 0;
}

bool runMenuPass(Selector& selector) {
    drawMainScreen(selector.menu);
    takeClockColours();
    dos::gotoXY(1, 1);

    MenuList& menu = selector.menu;
    MenuSelection& selection = selector.selection;
    placeMenu(menu, selector.applicationRows);
    // Byte 101 is the enable byte of slot 1, so the highlight starts on F2 when that slot is
    // enabled and on F1 otherwise.
    selection.pending = setupByte(firstHighlightByte) != 0 ? KEY_F1 + 1 : KEY_F1;

    resetWindow();
    drawMenu(menu);
    showSelection(menu, selection);
    for (;;) {
        MenuResult result = menuKey(readEvent(), menu, selection);
        if (result == MENU_CHOSEN || result == MENU_CANCELLED) break;
        if (result == MENU_MOVED || result == MENU_REDRAW) showSelection(menu, selection);
    }
    resetWindow();

    KeyCode choice = selection.pending;
    if (choice == KEY_ESC || choice == KEY_F10) return false;
    // F1 (315) gives slot 0 and F9 (323) slot 8; a value outside the table launches nothing and
    // the menu comes round again.
    int slot = choice - KEY_F1;
    if (slot >= 0 && slot < appSlotCount) launchSlot(selector.table.slots[slot], selector.start);
    return true;
}
