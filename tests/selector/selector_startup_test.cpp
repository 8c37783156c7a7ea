// The selector's start-up and its re-reading of the setup record, in process, on a
// drive made of a temporary folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "dos/drives.h"
#include "dos/screen.h"
#include "mouse/mouse.h"
#include "selector/launch.h"
#include "selector/main_loop.h"
#include "selector/main_screen.h"
#include "textui/setup_record.h"
#include "tests/selector/scripted_world.h"
#include "tests/support/sandbox.h"
#include "textui/toolkit_state.h"

using scripted::screenText;
using scripted::world;
using testing_support::makeDirs;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// Takes offset and value pairs and leaves the other bytes zero. A value is cut to one byte, so -2
// is stored as 0xFE.
std::string recordWith(std::initializer_list<std::pair<int, int>> bytes) {
    std::string record(109, '\0');
    for (auto [offset, value] : bytes) record[offset] = static_cast<char>(value);
    return record;
}

class SelectorStartup : public ::testing::Test {
protected:
    void SetUp() override {
        scripted::resetWorld();
        makeDirs(dir / "QUILD");
        // The temporary folder becomes drive C and the start directory \QUILD, which is where
        // writeRecord puts the record.
        ASSERT_TRUE(dos::initDrives(("C=" + dir.path()).c_str(), (dir / "QUILD").c_str()));
    }
    // The forced driver is process-wide and would otherwise still be on for whatever test runs
    // next.
    void TearDown() override { dos::mouseForceDriver(false); }

    void writeRecord(const std::string& bytes) { writeFile(dir / "QUILD/SELPREFS.DAT", bytes); }

    TempDir dir;
    // One object shared by the tests, with its contents carried over, so a test calls
    // startSelector before it reads any of it.
    static Selector selector;
};

Selector SelectorStartup::selector;

TEST_F(SelectorStartup, MissingRecordIsReported) {
    EXPECT_EQ(startSelector(selector), setupMissing);
    // The start-up click isn't heard when the record is missing.
    EXPECT_EQ(world.speaker.steps, "");
}

TEST_F(SelectorStartup, SharedStateComesSignExtendedFromTheRecord) {
    // Bytes 100, 101, 107 and 108 switch on four slots, hence the four application rows below.
    writeRecord(recordWith({{0, -2}, {10, -1}, {11, 10}, {100, 1}, {101, 1}, {107, 1}, {108, 1}}));
    ASSERT_EQ(startSelector(selector), 0);
    EXPECT_EQ(colourDisplay, -2);
    EXPECT_EQ(clockShown, -1);
    EXPECT_EQ(idleBlankMinutes, 10);
    EXPECT_EQ(mousePresent, 0);
    EXPECT_EQ(selector.applicationRows, 4);
    EXPECT_STREQ(selector.start.directory, "\\QUILD");
    EXPECT_STREQ(selector.table.slots[0].fullPath, "\\QUILD\\HELP.EXE");
    EXPECT_STREQ(selector.table.slots[7].fullPath, "\\COMMAND.COM");
    EXPECT_EQ(world.speaker.steps, "P50 T150 P5 S ");  // the start-up click
}

// Start-up keeps the stored numbers, while a re-read reduces them: clock -7 becomes 1 and a delay
// of 10 becomes 5 minutes. Zero stays zero in both.
TEST_F(SelectorStartup, ReReadingTurnsClockAndDelayIntoOnAndOff) {
    writeRecord(recordWith({{0, 0}, {10, 0}, {11, 10}, {100, 1}}));
    ASSERT_EQ(startSelector(selector), 0);
    EXPECT_EQ(idleBlankMinutes, 10);

    writeRecord(recordWith({{0, 1}, {3, 14}, {4, 1}, {10, -7}, {11, 10}}));
    rereadSetup();
    EXPECT_EQ(colourDisplay, 1);
    EXPECT_EQ(clockShown, 1);
    EXPECT_EQ(idleBlankMinutes, 5);
    dos::TextInfo info;
    dos::getTextInfo(&info);
    // The low digit 14 matches byte 3 and the high digit 1 matches byte 4.
    EXPECT_EQ(info.attribute, 0x1E);  // scheme 2 on a colour display

    writeRecord(recordWith({{11, 0}}));
    rereadSetup();
    EXPECT_EQ(idleBlankMinutes, 0);
    EXPECT_EQ(clockShown, 0);
}

TEST_F(SelectorStartup, ReReadingAMissingRecordChangesNothing) {
    writeRecord(recordWith({{0, 1}, {10, 1}, {11, 3}}));
    ASSERT_EQ(startSelector(selector), 0);
    std::remove((dir / "QUILD/SELPREFS.DAT").c_str());
    rereadSetup();
    EXPECT_EQ(colourDisplay, 1);
    EXPECT_EQ(clockShown, 1);
    // Still the 3 from start-up; a successful re-read would have made it 5.
    EXPECT_EQ(idleBlankMinutes, 3);
}

TEST_F(SelectorStartup, EnabledItemsAreFixedAtStartUp) {
    writeRecord(recordWith({{100, 1}}));
    ASSERT_EQ(startSelector(selector), 0);
    writeRecord(recordWith({{100, 1}, {101, 1}, {102, 1}}));
    rereadSetup();
    // The second record has three slots on, but a re-read doesn't rebuild the menu, so one row
    // remains.
    EXPECT_EQ(selector.applicationRows, 1);
    // 315 is 256 + 59, the scan code of F1.
    EXPECT_EQ(selector.menu.keys[1], 315);
}

TEST_F(SelectorStartup, MouseCursorFromByte99) {
    struct Case {
        int byte99;
        std::uint16_t screenMask, cursorMask;
    };
    // The driver ANDs a cell with the screen mask, then XORs it with the cursor mask. For 65, a
    // cell 0x1F51 becomes 0x1000 and then 0x1F41, an A in place of the character. For 0 and 219
    // the same cell becomes 0x1751 and then 0x6851, keeping its character and changing only
    // colours. The -1 row shows that the byte fills just the low half, as 0xFF.
    const Case cases[] = {
        {0, 0x77FF, 0x7F00},
        {219, 0x77FF, 0x7F00},
        {65, 0x7000, 0x0F41},
        {-1, 0x7000, 0x0FFF},
    };
    for (const Case& c : cases) {
        scripted::resetWorld();
        // Must follow resetWorld, which forces the driver off, and precede startSelector, which
        // looks for it.
        dos::mouseForceDriver(true);
        writeRecord(recordWith({{99, c.byte99}}));
        ASSERT_EQ(startSelector(selector), 0);
        EXPECT_EQ(mousePresent, 1);
        EXPECT_EQ(mouseCursorShown, 0);
        // the text cursor is the last driver call of the set-up
        EXPECT_EQ(mouseRegisters.ax, 10);
        // Zero selects the software text cursor, for which CX and DX hold the two masks.
        EXPECT_EQ(mouseRegisters.bx, 0);
        EXPECT_EQ(mouseRegisters.cx, c.screenMask) << c.byte99;
        EXPECT_EQ(mouseRegisters.dx, c.cursorMask) << c.byte99;
    }
}

TEST_F(SelectorStartup, StartedAtTheRoot) {
    // Replaces the drive set in SetUp, so the start directory is the root itself. The path must
    // then have one backslash, not two.
    ASSERT_TRUE(dos::initDrives(("C=" + dir.path()).c_str(), dir.path().c_str()));
    writeFile(dir / "SELPREFS.DAT", recordWith({{100, 1}}));
    ASSERT_EQ(startSelector(selector), 0);
    EXPECT_STREQ(selector.start.directory, "\\");
    EXPECT_STREQ(selector.table.slots[0].fullPath, "\\HELP.EXE");
}

TEST_F(SelectorStartup, MainScreenAndItsHomeWindow) {
    writeRecord(recordWith({{0, 1}, {1, 7}, {2, 0}, {3, 15}, {4, 1}, {5, 0}, {6, 7}, {100, 1}}));
    ASSERT_EQ(startSelector(selector), 0);
    // Starts from null so that the first draw has to obtain the buffer.
    messageSave = nullptr;
    drawMainScreen(selector.menu);
    EXPECT_EQ(screenText(32, 1, 15), "QUILD Main Menu");
    EXPECT_EQ(scripted::attributeAt(1, 1), 0x1F);  // scheme 2, whole screen
    EXPECT_EQ(screenText(33, 23, 8), "Memory: ");
    EXPECT_EQ(screenText(9, 25, 61), "Run an application by pressing the corresponding function key");
    EXPECT_EQ(homeWindow.left, 1);
    // Row 1 stays outside the home window, so clearing that window leaves the title standing.
    EXPECT_EQ(homeWindow.top, 2);
    EXPECT_EQ(homeWindow.right, 80);
    EXPECT_EQ(homeWindow.bottom, 25);
    EXPECT_NE(messageSave, nullptr);
    unsigned char* first = messageSave;
    drawMainScreen(selector.menu);
    EXPECT_EQ(messageSave, first);  // obtained once
    delete[] messageSave;
    // The next draw would take a non-null pointer for a buffer it already has, so it mustn't keep
    // pointing at freed memory.
    messageSave = nullptr;
    EXPECT_EQ(selector.menu.normalBackground, 7);
    EXPECT_EQ(selector.menu.highlightForeground, 15);
}

}  // namespace
