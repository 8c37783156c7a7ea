// The event reader: keys, the clock on the top row, mouse clicks through the hot
// spots, the buttons, and the sleeping between passes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dos/keyboard.h"
#include "dos/mouse_driver.h"
#include "dos/screen.h"
#include "tests/selector/scripted_world.h"
#include "textui/event_reader.h"
#include "textui/hot_spots.h"
#include "textui/toolkit_state.h"

using scripted::attributeAt;
using scripted::screenText;
using scripted::world;

namespace {

// What the scripted speaker logs for one accepted key or click. Each step ends in a blank, so
// sounds in a row read as these strings joined, and comparing the whole log also proves that
// nothing else sounded.
constexpr const char* click = "P50 T150 P5 S ";
// Shares no "P50 T150" with the click, even when repeated, so a search for that pair tells the two
// sounds apart.
constexpr const char* errorTone = "T150 P100 S ";

class EventReader : public ::testing::Test {
protected:
    void SetUp() override { scripted::resetWorld(); }

    // Queues one mouse report for one wait of the reader; reports queued in turn are thus seen on
    // separate passes. Cells count from 0 here, while the screen functions count from 1. Button 0
    // is the left one and 1 the right.
    static void press(int button, int column, int row) {
        world.onWait.push_back([=] { dos::mouseReportButton(button, true, column, row); });
    }
    static void release(int button, int column, int row) {
        world.onWait.push_back([=] { dos::mouseReportButton(button, false, column, row); });
    }
};

TEST_F(EventReader, KeysComeAsKeyCodesWithTheirClick) {
    struct Case {
        std::string bytes;
        KeyCode code;
    };
    // Extended keys arrive as two bytes, a zero and then a scan code. The explicit length of 2 is
    // needed because a plain literal would end at the zero.
    const Case cases[] = {
        {"a", 'a'},
        {"\r", KEY_ENTER},
        {"\x1b", KEY_ESC},
        {std::string("\0\x3b", 2), KEY_F1},
        {std::string("\0\x44", 2), KEY_F10},
        {std::string("\0\x48", 2), KEY_UP},
        {std::string("\0\x50", 2), KEY_DOWN},
    };
    for (const Case& c : cases) {
        // Starts each case with an empty speaker log, so that the comparison below finds exactly
        // one click.
        scripted::resetWorld();
        scripted::typeKeys(c.bytes);
        EXPECT_EQ(readEvent(), c.code);
        EXPECT_EQ(world.speaker.steps, click);
    }
}

TEST_F(EventReader, TextStateIsAsAtEntry) {
    dos::setWindow(5, 6, 40, 20);
    dos::setTextAttr(0x2C);
    dos::gotoXY(7, 3);
    // With the clock on, the reader writes on row 1, outside this window, and in 0x1E instead of
    // 0x2C. It must therefore change and then put back everything checked below.
    clockShown = 1;
    screenForeground = 14;
    screenBackground = 1;
    scripted::typeKeys("x");
    readEvent();
    dos::TextInfo info;
    dos::getTextInfo(&info);
    EXPECT_EQ(info.winLeft, 5);
    EXPECT_EQ(info.winTop, 6);
    EXPECT_EQ(info.winRight, 40);
    EXPECT_EQ(info.winBottom, 20);
    EXPECT_EQ(info.attribute, 0x2C);
    EXPECT_EQ(info.curX, 7);
    EXPECT_EQ(info.curY, 3);
}

TEST_F(EventReader, TimeShowsInTwelveHourFormInScreenColours) {
    struct Case {
        int hour, minute;
        const char* shown;
    };
    // The edges of the twelve-hour form: hour 0 shows as 12 AM, hour 12 as 12 PM, and 13 as 1 PM.
    // An hour of one digit gets a blank in front, so the text stays nine characters wide.
    const Case cases[] = {
        {0, 5, " 12:05 AM"}, {9, 30, "  9:30 AM"}, {12, 0, " 12:00 PM"},
        {13, 0, "  1:00 PM"}, {23, 59, " 11:59 PM"}, {11, 59, " 11:59 AM"},
    };
    for (const Case& c : cases) {
        scripted::resetWorld();
        clockShown = 1;
        screenForeground = 14;
        screenBackground = 1;
        world.setTime(c.hour, c.minute, 30);
        scripted::typeKeys("x");
        readEvent();
        EXPECT_EQ(screenText(71, 1, 9), c.shown) << c.hour << ":" << c.minute;
        // Background 1 times 16 plus foreground 14 is 0x1E.
        EXPECT_EQ(attributeAt(71, 1), 0x1E);
        // The time takes columns 71 to 79 and leaves the last column of the row alone.
        EXPECT_EQ(screenText(80, 1, 1), " ");
    }
}

TEST_F(EventReader, DateShowsTwoDigitYears) {
    struct Case {
        dos::DosDate date;
        const char* shown;
    };
    // The year is taken modulo 100. Years counted from 1900 would give 100 for 2000 and 126 for
    // 2026, one digit too many for the field.
    const Case cases[] = {
        {{1999, 2, 3}, "02/03/99"},
        {{2000, 2, 3}, "02/03/00"},
        {{2026, 12, 20}, "12/20/26"},
        {{2100, 1, 1}, "01/01/00"},  // never three digits
    };
    for (const Case& c : cases) {
        scripted::resetWorld();
        clockShown = 1;
        world.date = c.date;
        // The fill makes the edges visible: the date may cover columns 2 to 9 and must leave
        // column 1 and columns 10 to 12 as they were.
        scripted::fillScreen('#', 7);
        scripted::typeKeys("x");
        readEvent();
        EXPECT_EQ(screenText(1, 1, 12), std::string("#") + c.shown + "###") << c.shown;
    }
}

TEST_F(EventReader, HiddenClockLeavesBlanksOfTheRightWidth) {
    scripted::fillScreen('#', 7);
    clockShown = 0;
    scripted::typeKeys("x");
    readEvent();
    // The hidden date blanks ten cells, columns 2 to 11, two more than the shown date covers. The
    // hidden time blanks the nine cells from 71 to 79, the same as the shown one.
    EXPECT_EQ(screenText(1, 1, 12), "#          #");
    EXPECT_EQ(screenText(70, 1, 11), "#         #");
}

TEST_F(EventReader, IdleReaderSleepsUntilTheNextMinuteAndRewritesTheClock) {
    clockShown = 1;
    // Ten seconds before the minute turns, so the first sleep asked for should be about 10,000 ms
    // and not a full minute.
    world.setTime(9, 30, 50);
    dos::useScriptedKeys("k", 1);
    std::vector<int> asked;
    std::vector<std::string> shownWhenAsked;
    world.onSleep = [&](int timeoutMs) {
        asked.push_back(timeoutMs);
        shownWhenAsked.push_back(screenText(71, 1, 9));
        // The key shows during the second sleep, after the reader has gone once through its idle
        // pass.
        if (asked.size() == 2) world.keysVisible = true;
    };
    EXPECT_EQ(readEvent(), 'k');
    ASSERT_EQ(asked.size(), 2u);
    // to just past 9:31:00, then a whole minute
    EXPECT_GE(asked[0], 10000);
    // Waking early would find the old minute and need one more sleep; waking late would leave the
    // clock behind. A tenth of a second is allowed for landing just past the turn.
    EXPECT_LE(asked[0], 10100);
    EXPECT_EQ(shownWhenAsked[1], "  9:31 AM");
    EXPECT_GE(asked[1], 59900);
    EXPECT_LE(asked[1], 60100);
    // The second sleep ran to 9:32 and brought the key, so the pass that returns the key still
    // brings the clock up to date.
    EXPECT_EQ(screenText(71, 1, 9), "  9:32 AM");
    // A single click for the key: rewriting the clock is silent.
    EXPECT_EQ(world.speaker.steps, click);
}

TEST_F(EventReader, WakeUpsWithNothingNewGoBackToSleep) {
    // mouse motion and the like wake the reader; each time it sleeps again
    world.setTime(10, 0, 0);
    for (int i = 0; i < 50; ++i) world.onWait.push_back([] {});
    dos::useScriptedKeys("q", 1);
    world.onSleep = [](int) { world.keysVisible = true; };
    EXPECT_EQ(readEvent(), 'q');
    // Fifty empty wake-ups and the sleep that brings the key. More waits would mean extra passes,
    // and fewer would mean that a wake-up was taken for an event.
    EXPECT_EQ(world.waits, 51);
}

TEST_F(EventReader, FieldInputKeepsTheCursorOnTheField) {
    clockShown = 1;
    dos::setWindow(10, 5, 60, 20);
    dos::gotoXY(4, 2);
    // Tells the reader that a field is being edited, so the cursor has to be back on it before the
    // sleep and not just on return.
    fieldInputActive = 1;
    std::vector<std::pair<int, int>> cursorWhenAsleep;
    world.onSleep = [&](int) {
        dos::TextInfo info;
        dos::getTextInfo(&info);
        // Turns a cursor counted from the window's corner into a screen position, both from 1: 10
        // + 4 - 1 = 13 and 5 + 2 - 1 = 6.
        cursorWhenAsleep.push_back({info.winLeft + info.curX - 1, info.winTop + info.curY - 1});
        world.keysVisible = true;
    };
    dos::useScriptedKeys("k", 1);
    EXPECT_EQ(readEvent(), 'k');
    ASSERT_EQ(cursorWhenAsleep.size(), 1u);
    EXPECT_EQ(cursorWhenAsleep[0], std::make_pair(13, 6));
}

TEST(HotSpots, FillsOnlyTheCellsNamed) {
    struct Case {
        const char* name;
        int first, last, row;
        int filledFrom, filledTo;  // -1: none
    };
    // Columns run from 0 to 79 and rows from 0 to 24. A run that sticks out is cut to the map, so
    // -5 to 200 fills 80 cells, while a row off the map or a reversed run fills none.
    const Case cases[] = {
        {"a run inside the row", 3, 7, 4, 3, 7},
        {"one cell", 79, 79, 24, 79, 79},
        {"first after last", 9, 8, 4, -1, -1},
        {"columns past the edges are skipped", -5, 200, 2, 0, 79},
        {"a row off the map", 0, 79, 25, -1, -1},
        {"a negative row", 0, 79, -1, -1, -1},
    };
    for (const Case& c : cases) {
        clearHotSpots();
        setHotSpotRow(static_cast<std::int16_t>(c.first), static_cast<std::int16_t>(c.last),
                      static_cast<std::int16_t>(c.row), 77);
        int filled = 0;
        for (int column = 0; column < hotSpotColumns; ++column)
            for (int row = 0; row < hotSpotRows; ++row)
                if (hotSpots.cells[column][row] != 0) {
                    ++filled;
                    EXPECT_EQ(row, c.row) << c.name;
                    EXPECT_GE(column, c.filledFrom) << c.name;
                    EXPECT_LE(column, c.filledTo) << c.name;
                }
        // The checks in the loop catch stray cells and this count catches missing ones: 3 to 7
        // must give 5.
        EXPECT_EQ(filled, c.filledFrom < 0 ? 0 : c.filledTo - c.filledFrom + 1) << c.name;
    }
    clearHotSpots();
    // A band covers columns 19 to 59 of its row, both included; the cells on either side stay
    // empty.
    setHotSpotBand(3, 5);
    EXPECT_EQ(hotSpotAt(18, 3), 0);
    EXPECT_EQ(hotSpotAt(19, 3), 5);
    EXPECT_EQ(hotSpotAt(59, 3), 5);
    EXPECT_EQ(hotSpotAt(60, 3), 0);
    clearHotSpots();
    EXPECT_EQ(hotSpotAt(30, 3), 0);
}

class MouseEvents : public EventReader {
protected:
    void SetUp() override {
        EventReader::SetUp();
        // Must follow the base set-up, which resets the world to one without a mouse.
        scripted::useScriptedMouse();
        ASSERT_EQ(mousePresent, 1);
    }
};

TEST_F(MouseEvents, ClicksOffTheHotSpotsGiveTheirCellAtTheCorners) {
    struct Case {
        int column, row;
        int code;
    };
    // The code is 0x8000 + column * 256 + row, from 0: for the bottom right corner 0x8000 + 0x4F00
    // + 0x18 = 0xCF18. The top bit makes it negative as a KeyCode, which keeps cell codes apart
    // from keys and hot spot codes.
    const Case cases[] = {
        {0, 0, 0x8000},
        {79, 24, 0x8000 + 79 * 256 + 24},
        {79, 0, 0x8000 + 79 * 256},
        {0, 24, 0x8000 + 24},
    };
    for (const Case& c : cases) {
        // This loop does not reset the world, so the log is emptied by hand to hold one click per
        // case.
        world.speaker.steps.clear();
        press(0, c.column, c.row);
        release(0, c.column, c.row);
        KeyCode got = readEvent();
        EXPECT_EQ(static_cast<std::uint16_t>(got), c.code) << c.column << "," << c.row;
        EXPECT_LT(got, 0);
        EXPECT_EQ(world.speaker.steps, click);
        EXPECT_EQ(lastPressColumn, c.column);
        EXPECT_EQ(lastPressRow, c.row);
    }
}

TEST_F(MouseEvents, ClicksOnHotSpotsGiveTheirCodes) {
    setHotSpotRow(0, 0, 0, 401);
    setHotSpotRow(79, 79, 24, 402);
    setHotSpotBand(12, 403);
    struct Case {
        int column, row;
        KeyCode code;
    };
    // The band's end columns 19 and 59 give its code; 18 and 60, one cell outside, fall back to
    // the code of the cell.
    const Case cases[] = {{0, 0, 401}, {79, 24, 402}, {19, 12, 403}, {59, 12, 403},
                          {18, 12, clickCode(18, 12)}, {60, 12, clickCode(60, 12)}};
    for (const Case& c : cases) {
        press(0, c.column, c.row);
        release(0, c.column, c.row);
        EXPECT_EQ(readEvent(), c.code) << c.column << "," << c.row;
    }
}

TEST_F(MouseEvents, RightButtonAloneGives512OnceReleased) {
    press(1, 30, 10);
    bool releasedBeforeReturn = false;
    // The release comes one wait after the press. A reader that returned on the press would leave
    // this step unrun and the flag false.
    world.onWait.push_back([&] {
        releasedBeforeReturn = true;
        dos::mouseReportButton(1, false, 30, 10);
    });
    EXPECT_EQ(readEvent(), EVENT_RIGHT_BUTTON);
    EXPECT_TRUE(releasedBeforeReturn);
    EXPECT_EQ(world.speaker.steps, "");
}

TEST_F(MouseEvents, BothButtonsGiveEscWithTheErrorToneWhileHeld) {
    press(0, 30, 10);
    press(1, 30, 10);
    // Gives the reader a second look at both buttons down, so at least two error tones must follow
    // each other.
    world.onWait.push_back([] {});  // still both held
    release(0, 30, 10);
    release(1, 30, 10);
    EXPECT_EQ(readEvent(), EVENT_BOTH_BUTTONS);
    // no click; one error tone for each reading that found both down
    EXPECT_EQ(world.speaker.steps.find("P50 T150"), std::string::npos);
    EXPECT_NE(world.speaker.steps.find(errorTone), std::string::npos);
    std::string twice = std::string(errorTone) + errorTone;
    EXPECT_NE(world.speaker.steps.find(twice), std::string::npos);
}

TEST_F(MouseEvents, EarlierClicksAreForgottenAndAHeldButtonIsNoEvent) {
    dos::mouseReportButton(0, true, 5, 5);
    dos::mouseReportButton(0, false, 5, 5);
    // The click before it is over and this press is older than the call, so neither may count; the
    // reader reports only presses made while it waits.
    dos::mouseReportButton(0, true, 6, 6);  // held on entry, no new press
    dos::useScriptedKeys("k", 1);
    for (int i = 0; i < 5; ++i) world.onWait.push_back([] { dos::mouseReportMotion(7, 7); });
    world.onWait.push_back([] { world.keysVisible = true; });
    EXPECT_EQ(readEvent(), 'k');
}

TEST_F(MouseEvents, CursorShownOnlyWhileWaiting) {
    bool shownWhileWaiting = false;
    world.onSleep = [&](int) {
        shownWhileWaiting = mouseCursorShown == 1;
        world.keysVisible = true;
    };
    dos::useScriptedKeys("k", 1);
    readEvent();
    EXPECT_TRUE(shownWhileWaiting);
    // The reader hides the cursor again before it returns, whatever ended the wait.
    EXPECT_EQ(mouseCursorShown, 0);
}

}  // namespace
