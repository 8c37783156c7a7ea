#include "selector/app_table.h"

#include <cstdio>
#include <cstring>

#include "textui/keys_sounds.h"
#include "textui/setup_record.h"

namespace {

struct SlotEntry {
    const char* programFile;
    const char* caption;
};

constexpr SlotEntry slotList[appSlotCount] = {
    {"HELP.EXE", " QUILD Help Utility "},
    {"RNDL.COM", " Phone Book Manager "},
    {"CALENDAR.EXE", " Calendar/Date Book "},
    {"AGENDIUM.EXE", " Event Manager . . ."},
    {"", ""},
    {"", ""},
    {"", ""},
    {"COMMAND.COM", " DOS Access. . . . ."},
    {"KNOBS.EXE", " QUILD Setup Utility"},
};

constexpr int enableByteBase = 100;
constexpr char menuTitle[] = " QUILD Application Selector ";
constexpr char quitItem[] = " Quit QUILD . . . . . . . . . . . . . . F10 ";

}  // namespace

void fillAppTable(AppTable& table) {
    std::memset(&table, 0, sizeof table);
    for (int s = 0; s < appSlotCount; ++s) {
        std::snprintf(table.slots[s].programFile, appFieldSize, "%s", slotList[s].programFile);
        std::snprintf(table.slots[s].caption, appFieldSize, "%s", slotList[s].caption);
    }
}

bool isDosAccessSlot(const AppSlot& slot) { return std::strstr(slot.programFile, "COMMAND") != nullptr; }

bool formStartDirectory(const char* currentDirectory, char (&startDirectory)[startDirectorySize]) {
    int length;
    if (currentDirectory[0] == '\\')
        length = std::snprintf(startDirectory, sizeof startDirectory, "%s", currentDirectory);
    else
        length = std::snprintf(startDirectory, sizeof startDirectory, "\\%s", currentDirectory);
    return length >= 0 && length < startDirectorySize;
}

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

int buildMenuItems(AppTable& table, const char* startDirectory, MenuList& menu) {
    int rows = 0;
    menu.items[0][0] = '\0';
    menu.keys[0] = 0;
    for (int s = 0; s < appSlotCount && rows < maxApplicationRows; ++s) {
        if (setupByte(enableByteBase + s) == 0) continue;
        AppSlot& slot = table.slots[s];
        buildFullPath(slot, startDirectory);
        ++rows;
        char text[appFieldSize + 32];
        std::snprintf(text, sizeof text, "%s . . . . . . . . . . F%d ", slot.caption, s + 1);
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
