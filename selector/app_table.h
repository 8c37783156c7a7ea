// The nine application slots, slot n bound to F(n+1), and the main menu built from
// the enabled ones.
#pragma once

#include <cstdint>

#include "textui/app_slots.h"
#include "textui/menu_list.h"

constexpr int appFieldSize = 40;
constexpr int startDirectorySize = 80;
// Ten menu items less the two spacers and the Quit item.
constexpr int maxApplicationRows = menuItemCapacity - 3;

struct AppSlot {
    char programFile[appFieldSize];
    char caption[appFieldSize];
    char fullPath[appFieldSize];  // only for slots in the menu
};

struct AppTable {
    AppSlot slots[appSlotCount];
};

// The program files and captions of the fixed slot list; every other field empty.
void fillAppTable(AppTable& table);

// The slot opens the command interpreter instead of starting a program.
bool isDosAccessSlot(const AppSlot& slot);

// "\" followed by the directory as the drive reports it (without its leading
// backslash, empty at the root); true when it fits.
bool formStartDirectory(const char* currentDirectory, char (&startDirectory)[startDirectorySize]);

// The path a slot is started by: the start directory and the program file; "\" and
// the file for DOS access. When that does not fit the field, the file alone, which
// names the same file since children start in the start directory.
void buildFullPath(AppSlot& slot, const char* startDirectory);

// The main menu as it starts, before the items and their colours are set: normal
// colours 0 on 7, highlight 15 on 0, columns 17-64, rows 9-19, and the title.
void startMenu(MenuList& menu);

// Items for the slots whose enable byte (setup record byte 100 + slot) is set, between
// the spacer at item 0 and the Quit item; full paths for those slots. With more than
// maxApplicationRows enabled, the programless slots (4-6) are left out first, the last
// of them first. Returns the application row count.
int buildMenuItems(AppTable& table, const char* startDirectory, MenuList& menu);

// Quit item, count, top and bottom for an application row count.
void placeMenu(MenuList& menu, int applicationRows);
