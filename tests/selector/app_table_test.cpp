// The application slots, their full paths and the main menu made from the enable
// bytes of the setup record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "selector/app_table.h"
#include "textui/setup_record.h"

namespace {

// Builds application tables and menus from chosen enable bytes and start directories, then checks
// the keys, texts, rows and paths that result. Menu tests mostly go through buildWith, which fills
// the table, builds the items and only then places the menu, because placing takes the row count
// that building returns. The tests of single paths and captions leave the setup record alone and
// use a freshly filled table.
constexpr KeyCode F1 = 315;

struct Built {
    int rows;
    MenuList menu;
    AppTable table;
};

// The enable byte of slot s is bytes[100 + s], so slot 8 is byte 108. The record is global, so it
// is cleared first; otherwise slots enabled by an earlier test would still be listed.
Built buildWith(const std::vector<int>& enabledSlots, const char* startDirectory = "\\QUILD") {
    std::memset(&setupRecord, 0, sizeof setupRecord);
    for (int slot : enabledSlots) setupRecord.bytes[100 + slot] = 1;
    Built built{};
    fillAppTable(built.table);
    built.rows = buildMenuItems(built.table, startDirectory, built.menu);
    placeMenu(built.menu, built.rows);
    return built;
}

// The count takes in the blank first and last rows and the Quit row, so their keys are compared
// too.
std::vector<KeyCode> keysOf(const MenuList& menu) {
    return std::vector<KeyCode>(menu.keys, menu.keys + menu.count);
}

TEST(AppMenu, RowsFollowTheEnableBytes) {
    struct Case {
        const char* name;
        std::vector<int> slots;
        std::vector<KeyCode> keys;
        int count, top, bottom;
    };
    // Slot s gets key 315 + s, Quit gets 324 and the blank rows get 0. At most 10 rows are
    // expected, which leaves seven for applications: with all nine slots on, 5 and 6 drop out,
    // while 4 stays. The row numbers fit bottom = top + count + 1, as in 10 + 9 + 1 = 20.
    const Case cases[] = {
        {"six slots", {0, 1, 2, 3, 7, 8}, {0, 315, 316, 317, 318, 322, 323, 324, 0}, 9, 10, 20},
        {"the installer's four", {0, 1, 7, 8}, {0, 315, 316, 322, 323, 324, 0}, 7, 9, 17},
        {"none", {}, {0, 324, 0}, 3, 7, 11},
        {"one", {2}, {0, 317, 324, 0}, 4, 7, 12},
        {"all nine: the last two programless slots give way", {0, 1, 2, 3, 4, 5, 6, 7, 8},
         {0, 315, 316, 317, 318, 319, 322, 323, 324, 0}, 10, 10, 21},
        {"eight: the last programless one gives way", {0, 1, 2, 4, 5, 6, 7, 8},
         {0, 315, 316, 317, 319, 320, 322, 323, 324, 0}, 10, 10, 21},
        {"seven with programless ones: all listed", {0, 4, 5, 6, 7, 8, 1},
         {0, 315, 316, 319, 320, 321, 322, 323, 324, 0}, 10, 10, 21},
    };
    for (const Case& c : cases) {
        Built built = buildWith(c.slots);
        EXPECT_EQ(keysOf(built.menu), c.keys) << c.name;
        EXPECT_EQ(built.menu.count, c.count) << c.name;
        EXPECT_EQ(built.menu.top, c.top) << c.name;
        EXPECT_EQ(built.menu.bottom, c.bottom) << c.name;
        EXPECT_STREQ(built.menu.items[0], "") << c.name;
        EXPECT_STREQ(built.menu.items[c.count - 1], "") << c.name;
        EXPECT_STREQ(built.menu.items[c.count - 2], " Quit QUILD . . . . . . . . . . . . . . F10 ") << c.name;
    }
}

TEST(AppMenu, ItemTextsAreAllFortyFourWide) {
    Built built = buildWith({0, 1, 2, 3, 7, 8});
    // The width adds up as one space, a 20-character caption, ten dot-and-space pairs and a
    // three-character key name with its space: 1 + 20 + 20 + 3 = 44.
    const char* expected[] = {
        " QUILD Help Utility  . . . . . . . . . . F1 ",
        " Phone Book Manager  . . . . . . . . . . F2 ",
        " Calendar/Date Book  . . . . . . . . . . F3 ",
        " Event Manager . . . . . . . . . . . . . F4 ",
        " DOS Access. . . . . . . . . . . . . . . F8 ",
        " QUILD Setup Utility . . . . . . . . . . F9 ",
    };
    for (int i = 0; i < 6; ++i) {
        EXPECT_STREQ(built.menu.items[i + 1], expected[i]);
        EXPECT_EQ(std::strlen(built.menu.items[i + 1]), 44u);
    }
}

TEST(AppMenu, NegativeEnableBytesCountAsSet) {
    std::memset(&setupRecord, 0, sizeof setupRecord);
    // Slot 8 must be listed for -1 just as for 1, so a check for values above zero would fail
    // here.
    setupRecord.bytes[108] = -1;
    AppTable table;
    fillAppTable(table);
    MenuList menu{};
    // The result counts applications only; a menu with one slot has a count of 4, with Quit and
    // the two blank rows.
    EXPECT_EQ(buildMenuItems(table, "\\", menu), 1);
    EXPECT_EQ(menu.keys[1], F1 + 8);
}

TEST(AppSlots, FullPathsFromTheStartDirectory) {
    struct Case {
        const char* start;
        int slot;
        const char* path;
    };
    // COMMAND.COM is placed in the root whatever the start directory, a trailing backslash is not
    // doubled, and a slot without a program yields just the directory and its backslash. The
    // longest path that fits is 26 + 1 + 12 = 39 characters.
    const Case cases[] = {
        {"\\QUILD", 0, "\\QUILD\\HELP.EXE"},
        {"\\", 0, "\\HELP.EXE"},
        {"\\QUILD", 7, "\\COMMAND.COM"},
        {"\\APPS\\SUITE\\", 1, "\\APPS\\SUITE\\RNDL.COM"},
        {"\\QUILD", 4, "\\QUILD\\"},
        // 26 characters still fit with a 12-character file
        {"\\ABCDEFGHIJKLMNOPQRSTUVWXY", 2, "\\ABCDEFGHIJKLMNOPQRSTUVWXY\\CALENDAR.EXE"},
        // one more and the file alone names it, relative to the start directory
        {"\\ABCDEFGHIJKLMNOPQRSTUVWXYZ", 2, "CALENDAR.EXE"},
        {"\\ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0, "HELP.EXE"},
    };
    for (const Case& c : cases) {
        AppTable table;
        fillAppTable(table);
        buildFullPath(table.slots[c.slot], c.start);
        EXPECT_STREQ(table.slots[c.slot].fullPath, c.path) << c.start;
    }
}

TEST(AppSlots, OnlyTheCommandSlotIsDosAccess) {
    AppTable table;
    fillAppTable(table);
    for (int s = 0; s < appSlotCount; ++s) EXPECT_EQ(isDosAccessSlot(table.slots[s]), s == 7) << s;
    // The match is on exact case: the same name in lower case is not taken for DOS access.
    AppSlot lower{};
    std::strcpy(lower.programFile, "command.com");
    EXPECT_FALSE(isDosAccessSlot(lower));
}

TEST(AppSlots, SlotsWithoutAProgramHaveShortCaptions) {
    AppTable table;
    fillAppTable(table);
    for (int s : {4, 5, 6}) {
        EXPECT_STREQ(table.slots[s].programFile, "");
        EXPECT_LT(std::strlen(table.slots[s].caption), 2u);
    }
    // Slots with a program need captions of exactly 20 characters, since the 44-character menu
    // rows depend on that width.
    for (int s : {0, 1, 2, 3, 7, 8}) EXPECT_EQ(std::strlen(table.slots[s].caption), 20u) << s;
}

// Building the menu also fills in the paths, but only for slots it lists; the others keep the
// empty string.
TEST(AppSlots, FullPathsOnlyForListedSlots) {
    Built built = buildWith({1, 8});
    for (int s = 0; s < appSlotCount; ++s) {
        if (s == 1 || s == 8)
            EXPECT_STRNE(built.table.slots[s].fullPath, "") << s;
        else
            EXPECT_STREQ(built.table.slots[s].fullPath, "") << s;
    }
}

TEST(StartDirectory, AlwaysBeginsWithABackslash) {
    struct Case {
        const char* current;
        const char* start;
        bool fits;
    };
    const Case cases[] = {
        {"", "\\", true},
        {"QUILD", "\\QUILD", true},
        {"\\QUILD", "\\QUILD", true},
        {"A\\B\\C", "\\A\\B\\C", true},
    };
    for (const Case& c : cases) {
        char start[startDirectorySize];
        EXPECT_EQ(formStartDirectory(c.current, start), c.fits);
        EXPECT_STREQ(start, c.start);
    }
    // With its leading backslash this needs 91 characters. The call returns false, yet still
    // leaves a terminated string that fills the buffer, cut to startDirectorySize - 1 characters.
    std::string tooLong(90, 'X');
    char start[startDirectorySize];
    EXPECT_FALSE(formStartDirectory(tooLong.c_str(), start));
    EXPECT_EQ(std::strlen(start), static_cast<std::size_t>(startDirectorySize - 1));
}

}  // namespace
