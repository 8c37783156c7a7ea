/*
 * Fills the table of selectable programs and lays out the menu that offers them. The table must be
 * filled before buildMenuItems, which reads its captions and program names and stores each listed
 * slot's path. startMenu clears the whole menu, so it has to run before the items are built;
 * placeMenu comes last, because it needs the row count that buildMenuItems returns.
 */
#include "selector/app_table.h"

#include <cstdio>
#include <cstring>

#include "textui/keys_sounds.h"
#include "textui/setup_record.h"

namespace {

constexpr char menuTitle[] = " QUILD Application Selector ";
constexpr char quitItem[] = " Quit QUILD . . . . . . . . . . . . . . F10 ";

}  // namespace

void fillAppTable(AppTable& table) {
    std::memset(&table, 0, sizeof table);
    for (int s = 0; s < appSlotCount; ++s) {
        std::snprintf(table.slots[s].programFile, appFieldSize, "%s", appSlotNames[s].programFile);
        std::snprintf(table.slots[s].caption, appFieldSize, "%s", appSlotNames[s].caption);
    }
}

bool isDosAccessSlot(const AppSlot& slot) { return std::strstr(slot.programFile, "COMMAND") != nullptr; }

// Makes the directory start at the root: "A\B" becomes "\A\B", and an empty string becomes "\".
// False means that it did not fit and the buffer holds a cut path.
bool formStartDirectory(const char* currentDirectory, char (&startDirectory)[startDirectorySize]) {
    int length;
    if (currentDirectory[0] == '\\')
        length = std::snprintf(startDirectory, sizeof startDirectory, "%s", currentDirectory);
    else
        length = std::snprintf(startDirectory, sizeof startDirectory, "\\%s", currentDirectory);
    return length >= 0 && length < startDirectorySize;
}

// A slot whose program name contains COMMAND is taken from the root, whatever the start directory.
// Otherwise a backslash is added only where the directory lacks one, so "\" and "X.EXE" give
// "\X.EXE". A path too long for the field is replaced by the bare program name, not left cut
// short.
void buildFullPath(AppSlot& slot, const char* startDirectory) {
    int length;
    if (isDosAccessSlot(slot)) {
        length = std::snprintf(slot.fullPath, appFieldSize, "\\%s", slot.programFile);
    } else {
        std::size_t dirLength = std::strlen(startDirectory);
        const char* separator = dirLength > 0 && startDirectory[dirLength - 1] == '\\' ? "" : "\\";
        length = std::snprintf(slot.fullPath, appFieldSize, "%s%s%s", startDirectory, separator, slot.programFile);
    }
    if (length < 0 || length >= appFieldSize) std::snprintf(slot.fullPath, appFieldSize, "%s", slot.programFile);
}

void startMenu(MenuList& menu) {
    std::memset(&menu, 0, sizeof menu);
    menu.normalForeground = 0;
    menu.normalBackground = 7;
    menu.highlightForeground = 15;
    menu.highlightBackground = 0;
    menu.left = 17;
    menu.top = 9;
    menu.right = 64;
    menu.bottom = 19;
    std::snprintf(menu.title, sizeof menu.title, "%s", menuTitle);
}

namespace {

bool slotEnabled(int slot) { return setupByte(enableByteBase + slot) != 0; }

// With more enabled slots than the menu has rows, the programless slots (the last
// ones first) give way, so that no slot with a program is lost behind an empty row.
void chooseListedSlots(bool (&listed)[appSlotCount]) {
    int enabled = 0;
    for (int s = 0; s < appSlotCount; ++s) {
        listed[s] = slotEnabled(s);
        if (listed[s]) ++enabled;
    }
    // If too few programless slots can give way, more slots stay listed than there are rows, and
    // the row limit in buildMenuItems drops the last ones.
    for (int s = appSlotCount - 1; s >= 0 && enabled > maxApplicationRows; --s) {
        if (listed[s] && appSlotNames[s].programFile[0] == '\0') {
            listed[s] = false;
            --enabled;
        }
    }
}

}  // namespace

int buildMenuItems(AppTable& table, const char* startDirectory, MenuList& menu) {
    bool listed[appSlotCount];
    chooseListedSlots(listed);
    int rows = 0;
    // Item 0 is a blank row, so applications start at item 1. Item rows + 1 is left for placeMenu
    // to fill with the quit entry.
    menu.items[0][0] = '\0';
    menu.keys[0] = 0;
    for (int s = 0; s < appSlotCount && rows < maxApplicationRows; ++s) {
        if (!listed[s]) continue;
        AppSlot& slot = table.slots[s];
        buildFullPath(slot, startDirectory);
        ++rows;
        char text[appFieldSize + 32];
        std::snprintf(text, sizeof text, "%s . . . . . . . . . . F%d ", slot.caption, s + 1);
        // The key follows the slot, not the row: with slot 0 unlisted, slot 1 still shows F2 in
        // the first row. The precision cuts long captions to 49 characters.
        std::snprintf(menu.items[rows], menuTextSize, "%.49s", text);
        menu.keys[rows] = static_cast<KeyCode>(KEY_F1 + s);
    }
    menu.items[rows + 2][0] = '\0';
    menu.keys[rows + 2] = 0;
    return rows;
}

void placeMenu(MenuList& menu, int applicationRows) {
    std::snprintf(menu.items[applicationRows + 1], menuTextSize, "%s", quitItem);
    menu.keys[applicationRows + 1] = KEY_F10;
    menu.count = static_cast<std::int16_t>(applicationRows + 3);
    menu.top = static_cast<std::int16_t>(7 + applicationRows / 2);
    menu.bottom = static_cast<std::int16_t>(menu.top + applicationRows + 4);
}
