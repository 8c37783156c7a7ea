// The menu list: its drawing, its hot spots, the highlight and the keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "dos/screen.h"
#include "selector/app_table.h"
#include "textui/setup_record.h"
#include "tests/selector/scripted_world.h"
#include "textui/colour_schemes.h"
#include "textui/event_reader.h"
#include "textui/hot_spots.h"
#include "textui/menu_list.h"
#include "textui/toolkit_state.h"

using scripted::attributeAt;
using scripted::screenText;

namespace {

// These are 256 plus the key's scan code: F1 is 256 + 0x3B = 315 and F10 is 256 + 0x44 = 324.
constexpr KeyCode F1 = 315, F2 = 316, F8 = 322, F9 = 323, F10 = 324;

// The installer's menu: spacer, F1, F2, F8, F9, Quit, spacer.
MenuList installerMenu() {
    MenuList menu;
    // startMenu has to come first: it fills in the rest of the menu, such as the area's other
    // edges, and the lines below change only what this menu needs.
    startMenu(menu);
    menu.highlightBackground = 1;
    // The area's top row is 9, so a bottom row of 17 leaves rows 10 to 16 inside the frame,
    // exactly seven lines for the seven items.
    menu.bottom = 17;
    // A key of 0 marks a spacer, which the arrows skip.
    const KeyCode keys[] = {0, F1, F2, F8, F9, F10, 0};
    const char* texts[] = {"", "help F1", "phone F2", "dos F8", "setup F9", "quit F10", ""};
    for (int i = 0; i < 7; ++i) {
        menu.keys[i] = keys[i];
        std::snprintf(menu.items[i], menuTextSize, "%s", texts[i]);
    }
    menu.count = 7;
    return menu;
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        scripted::resetWorld();
        homeWindow = {1, 2, 80, 25, 7, 3, 1, 1};
        // Foreground 7 on background 0 makes scheme one 0x07, the colour the drawing test expects
        // in the shadow.
        setupRecord.bytes[1] = 7;
        setupRecord.bytes[2] = 0;
    }
};

// menuKey draws nothing. For a move it leaves current alone and puts the target in pending, which
// showSelection later turns into the highlight. When the menu ends or asks for a redraw, both
// fields hold the same key, and an ignored key leaves both as they were.
TEST_F(MenuTest, KeysMoveWrapChooseAndCancel) {
    struct Case {
        const char* name;
        KeyCode current, pending, key;
        MenuResult result;
        KeyCode currentAfter, pendingAfter;
    };
    const Case cases[] = {
        {"down moves to the next item", F1, 0, KEY_DOWN, MENU_MOVED, F1, F2},
        {"up from the first wraps past the spacers to Quit", F1, 0, KEY_UP, MENU_MOVED, F1, F10},
        {"down from Quit wraps to the first", F10, 0, KEY_DOWN, MENU_MOVED, F10, F1},
        {"up moves to the previous item", F9, 0, KEY_UP, MENU_MOVED, F9, F8},
        {"nothing highlighted: up takes the last item", 0, 0, KEY_UP, MENU_MOVED, 0, F10},
        {"nothing highlighted: down takes the first", 0, 0, KEY_DOWN, MENU_MOVED, 0, F1},
        {"a key naming no item counts as none: up", 999, 0, KEY_UP, MENU_MOVED, 999, F10},
        {"a key naming no item counts as none: down", 999, 0, KEY_DOWN, MENU_MOVED, 999, F1},
        {"another item's key moves", F2, 0, F8, MENU_MOVED, F2, F8},
        {"the highlighted item's key chooses", F2, 0, F2, MENU_CHOSEN, F2, F2},
        {"Enter chooses the highlighted item", F9, 0, KEY_ENTER, MENU_CHOSEN, F9, F9},
        {"Enter with nothing highlighted is ignored", 0, 0, KEY_ENTER, MENU_IGNORED, 0, 0},
        {"Esc cancels", F2, 0, KEY_ESC, MENU_CANCELLED, KEY_ESC, KEY_ESC},
        {"the asterisk ends the menu whatever is highlighted", F2, 0, 42, MENU_CHOSEN, 42, 42},
        {"0 after the blanker asks for a redraw", F8, 0, 0, MENU_REDRAW, F8, F8},
        {"the right button means nothing", F2, 0, EVENT_RIGHT_BUTTON, MENU_IGNORED, F2, 0},
        {"a click off the hot spots means nothing", F2, 0, clickCode(3, 3), MENU_IGNORED, F2, 0},
        {"Home does not move", F2, 0, 327, MENU_IGNORED, F2, 0},
        {"PgDn does not move", F2, 0, 337, MENU_IGNORED, F2, 0},
        {"F3, bound to no item", F2, 0, 317, MENU_IGNORED, F2, 0},
    };
    MenuList menu = installerMenu();
    for (const Case& c : cases) {
        // menuKey writes into the selection, so each case starts with a new one; the menu itself
        // is shared by all cases.
        MenuSelection selection{c.current, c.pending};
        EXPECT_EQ(menuKey(c.key, menu, selection), c.result) << c.name;
        EXPECT_EQ(selection.current, c.currentAfter) << c.name;
        EXPECT_EQ(selection.pending, c.pendingAfter) << c.name;
    }
}

TEST_F(MenuTest, OneItemAloneDoesNotMove) {
    MenuList menu = installerMenu();
    // With Quit as the only real item, going round in either direction leads back to Quit. That
    // counts as ignored rather than moved, so pending stays 0 and nothing needs redrawing.
    const KeyCode keys[] = {0, 0, 0, 0, 0, F10, 0};
    for (int i = 0; i < 7; ++i) menu.keys[i] = keys[i];
    for (KeyCode key : {KEY_UP, KEY_DOWN}) {
        MenuSelection selection{F10, 0};
        EXPECT_EQ(menuKey(key, menu, selection), MENU_IGNORED);
        EXPECT_EQ(selection.current, F10);
        EXPECT_EQ(selection.pending, 0);
    }
}

TEST_F(MenuTest, AMenuOfSpacersOnlyIgnoresTheArrows) {
    MenuList menu = installerMenu();
    // With no key left to stop at, the search for the next item has to end by itself and report
    // the arrow as ignored.
    for (auto& key : menu.keys) key = 0;
    MenuSelection selection{0, 0};
    EXPECT_EQ(menuKey(KEY_DOWN, menu, selection), MENU_IGNORED);
    EXPECT_EQ(menuKey(KEY_UP, menu, selection), MENU_IGNORED);
}

TEST_F(MenuTest, TheFirstOfTwoItemsWithOneKeyCounts) {
    MenuList menu = installerMenu();
    // The keys are now 0, F1, F2, F8, F2, F10, 0. Down from the F2 at index 2 gives F8; had the
    // one at index 4 counted, the answer would be F10.
    menu.keys[4] = F2;  // a second F2 after the first
    MenuSelection selection{F2, 0};
    EXPECT_EQ(menuKey(KEY_DOWN, menu, selection), MENU_MOVED);
    EXPECT_EQ(selection.pending, F8);
}

TEST_F(MenuTest, DrawingPutsFrameTitleItemsAndShadowInPlace) {
    MenuList menu = installerMenu();
    // The fill colour 0x1F differs from the menu's 0x70 and the shadow's 0x07, so a cell the
    // drawing missed cannot pass for a drawn one.
    scripted::fillScreen('.', 0x1F);
    resetWindow();
    EXPECT_EQ(drawMenu(menu), 1);

    // The area is in screen cells (columns 17-64, rows 9-17); the frame runs one
    // column in on each side, from the area's top row to its bottom row.
    EXPECT_EQ(attributeAt(17, 9), 0x70);
    EXPECT_EQ(attributeAt(64, 17), 0x70);
    EXPECT_EQ(screenText(17, 9, 2), " \xC9");
    EXPECT_EQ(screenText(63, 9, 2), "\xBB ");
    EXPECT_EQ(screenText(18, 17, 1), "\xC8");
    EXPECT_EQ(screenText(63, 17, 1), "\xBC");
    // title centred on the frame's top row
    const char* title = " QUILD Application Selector ";
    // The title is 28 characters long, so the column is 17 + (64 - 17 - 28 + 2) / 2 = 17 + 10 =
    // 27. It then covers columns 27 to 54, with nine frame cells on either side between columns 18
    // and 63.
    int titleColumn = 17 + (64 - 17 - static_cast<int>(std::strlen(title)) + 2) / 2;
    EXPECT_EQ(screenText(titleColumn, 9, static_cast<int>(std::strlen(title))), title);
    // items from the first row inside the frame
    EXPECT_EQ(screenText(19, 11, 7), "help F1");
    EXPECT_EQ(screenText(19, 15, 8), "quit F10");
    // shadow: two columns on the right, one row below, in scheme 1
    EXPECT_EQ(attributeAt(65, 10), 0x07);
    EXPECT_EQ(attributeAt(66, 18), 0x07);
    EXPECT_EQ(attributeAt(19, 18), 0x07);
    EXPECT_EQ(screenText(65, 10, 2), "  ");
    EXPECT_EQ(screenText(67, 10, 1), ".");
    EXPECT_EQ(screenText(18, 18, 1), ".");
    EXPECT_EQ(screenText(16, 10, 1), ".");
}

TEST_F(MenuTest, DrawingBindsEachItemRowAcrossTheMenu) {
    MenuList menu = installerMenu();
    // 0-based row 10 is the row of item 1, "help F1", because item i lies at 9 + i. Drawing
    // rebinds only columns 16 to 63, so the 777 must survive on both sides: unlike a help panel,
    // the menu does not clear the whole map.
    setHotSpotRow(0, 79, 10, 777);  // the spacer's row had something before
    resetWindow();
    drawMenu(menu);
    // item i is on screen row top + 1 + i, 0-based row top + i
    for (int i = 0; i < menu.count; ++i) {
        EXPECT_EQ(hotSpotAt(16, 9 + i), menu.keys[i]) << i;  // screen column 17
        EXPECT_EQ(hotSpotAt(63, 9 + i), menu.keys[i]) << i;  // screen column 64
        EXPECT_EQ(hotSpotAt(15, 9 + i), i == 1 ? 777 : 0) << i;
        EXPECT_EQ(hotSpotAt(64, 9 + i), i == 1 ? 777 : 0) << i;
    }
    EXPECT_EQ(hotSpotAt(40, 8), 0);  // the frame's top row
}

TEST_F(MenuTest, SelectionRecoloursOnlyTheItemsText) {
    MenuList menu = installerMenu();
    resetWindow();
    drawMenu(menu);
    // Nothing is highlighted yet and F2 is waiting. showSelection colours that item, makes it
    // current and sets pending back to 0.
    MenuSelection selection{0, F2};
    EXPECT_EQ(showSelection(menu, selection), 1);
    EXPECT_EQ(selection.current, F2);
    EXPECT_EQ(selection.pending, 0);
    EXPECT_EQ(attributeAt(19, 12), 0x1F);
    EXPECT_EQ(attributeAt(26, 12), 0x1F);  // "phone F2" is 8 long
    EXPECT_EQ(attributeAt(27, 12), 0x70);

    // Moving on to F9 has to give the old item on row 12 its normal colours back as well as
    // highlight the new one on row 14.
    selection.pending = F9;
    showSelection(menu, selection);
    EXPECT_EQ(attributeAt(19, 12), 0x70);
    EXPECT_EQ(attributeAt(19, 14), 0x1F);
    EXPECT_EQ(selection.current, F9);
    dos::TextInfo info;
    dos::getTextInfo(&info);
    EXPECT_EQ(info.attribute, 0x70);  // normal colours set again
}

TEST_F(MenuTest, PendingNamingNoItemRemovesTheHighlight) {
    MenuList menu = installerMenu();
    resetWindow();
    drawMenu(menu);
    MenuSelection selection{0, F1};
    showSelection(menu, selection);
    // 500 matches no item, so the highlight goes out, yet current still says F1 and pending is not
    // cleared. After such a call, current alone does not tell whether an item is highlighted.
    selection.pending = 500;
    showSelection(menu, selection);
    EXPECT_EQ(attributeAt(19, 11), 0x70);
    EXPECT_EQ(selection.current, F1);
    EXPECT_EQ(selection.pending, 500);
}

TEST_F(MenuTest, AClickOnAnItemsRowMovesThenChooses) {
    MenuList menu = installerMenu();
    resetWindow();
    drawMenu(menu);
    MenuSelection selection{0, F1};
    showSelection(menu, selection);
    KeyCode click = hotSpotAt(40, 11);  // screen row 12: the phone book item
    EXPECT_EQ(menuKey(click, menu, selection), MENU_MOVED);
    // This call between the two clicks is what makes F2 current. Without it menuKey would still
    // see F1 as current and answer the second click with another move.
    showSelection(menu, selection);
    EXPECT_EQ(menuKey(click, menu, selection), MENU_CHOSEN);
    EXPECT_EQ(selection.pending, F2);
}

}  // namespace
