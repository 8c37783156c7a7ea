// The idle blanker: when the event reader starts it, what it shows, and the screen it
// gives back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dos/keyboard.h"
#include "dos/mouse_driver.h"
#include "dos/screen.h"
#include "textui/setup_record.h"
#include "tests/selector/scripted_world.h"
#include "textui/blanker.h"
#include "textui/event_reader.h"
#include "textui/toolkit_state.h"

using scripted::screenText;
using scripted::world;

namespace {

// The box on a blanked screen: its top-left cell (from 1), or {0, 0}.
std::pair<int, int> findBox() {
    // A screen cell holds the character in its low byte and the attribute in its high byte, so the
    // mask leaves the character, and 0xDA is the top-left corner of a single-line frame. Real
    // cells count from 1, which lets the tests read first != 0 as "the box is on the screen now".
    for (int row = 1; row <= dos::screenRows; ++row)
        for (int column = 1; column <= dos::screenColumns; ++column)
            if ((dos::screenCell(column, row) & 0xFF) == 0xDA) return {column, row};
    return {0, 0};
}

class Blanking : public ::testing::Test {
protected:
    void SetUp() override {
        scripted::resetWorld();
        // These two bytes are the box's foreground and background: 1 * 16 + 14 = 0x1E, the
        // attribute the clock test looks for. They are set after resetWorld, and a test that
        // resets again and checks the colour has to set them again.
        setupRecord.bytes[3] = 14;  // scheme 2: the clock box
        setupRecord.bytes[4] = 1;
    }

    // Runs readEvent with no input until it returns; notes the minute at which the
    // blanker first ran (-1 when it never did before the key showed at the limit).
    int blankingMinute(int limitMinutes) {
        int blankedAt = -1;
        long long start = world.msOfDay;
        // The key is queued but stays hidden until the hook sets keysVisible, so the reader finds
        // nothing to read and goes to sleep.
        dos::useScriptedKeys("k", 1);
        world.onSleep = [&, start, limitMinutes](int) {
            // the blanker blanks the top row; the reader itself never does
            if (blankedAt < 0 && findBox().first != 0) blankedAt = world.minute();
            // The key shows as soon as the box has been seen, or once more than limitMinutes have
            // passed. The second condition makes readEvent return even when the blanker never
            // starts, and blankedAt is then still -1.
            if (blankedAt >= 0 || world.msOfDay - start > limitMinutes * 60000LL) world.keysVisible = true;
        };
        readEvent();
        return blankedAt;
    }
};

TEST_F(Blanking, StartsAtTheTargetMinuteOfTheHour) {
    struct Case {
        int startMinute, startSecond, delay, blankMinute;
    };
    // The expected minute is (start + delay) mod 60: 57 + 5 = 62 gives 2, and 55 + 5 = 60 gives 0.
    // Seconds play no part, so 10:30 into the hour with a delay of 1 blanks at minute 11, after
    // half a minute.
    const Case cases[] = {
        {57, 0, 5, 2},
        {55, 0, 5, 0},
        {55, 59, 5, 0},  // the first minute counts from the call, however late in it
        {10, 30, 1, 11},
        {0, 0, 30, 30},
    };
    for (const Case& c : cases) {
        scripted::resetWorld();
        idleBlankMinutes = static_cast<std::int16_t>(c.delay);
        world.setTime(9, c.startMinute, c.startSecond);
        // Two minutes beyond the delay leave room for a late blank to be reported with its wrong
        // minute; one later still comes back as -1.
        EXPECT_EQ(blankingMinute(c.delay + 2), c.blankMinute) << c.startMinute << " + " << c.delay;
    }
}

TEST_F(Blanking, NeverWithADelayOfZero) {
    idleBlankMinutes = 0;
    world.setTime(9, 0, 0);
    // Two hundred minutes from 9:00 pass minute 0 three more times. A delay of zero taken as
    // "blank when the start minute comes round" would therefore be caught at 10:00.
    EXPECT_EQ(blankingMinute(200), -1);
}

TEST_F(Blanking, LongDelaysCountWholeMinutesInsteadOfBlankingAtOnce) {
    struct Case {
        int delay;
    };
    // Counted as a minute of the hour, a delay of 60 would fall on the start minute itself, and
    // 61, 90 and 127 would come 1, 30 and 7 minutes after the start. These delays need a count of
    // elapsed minutes instead.
    for (int delay : {60, 61, 90, 127}) {
        scripted::resetWorld();
        idleBlankMinutes = static_cast<std::int16_t>(delay);
        world.setTime(9, 20, 30);
        long long start = world.msOfDay;
        long long blankedAfterMs = -1;
        dos::useScriptedKeys("k", 1);
        world.onSleep = [&](int) {
            if (blankedAfterMs < 0 && findBox().first != 0) blankedAfterMs = world.msOfDay - start;
            if (blankedAfterMs >= 0 || world.msOfDay - start > (delay + 5) * 60000LL) world.keysVisible = true;
        };
        EXPECT_EQ(readEvent(), EVENT_BLANKED) << delay;
        // The start is at second 30, so counting whole minutes may be off by up to one either way:
        // for 60 the blank must come between 3,540,000 and 3,660,000 ms. A run that never blanked
        // leaves -1 and fails here.
        EXPECT_GE(blankedAfterMs, (delay - 1) * 60000LL) << delay;
        EXPECT_LE(blankedAfterMs, (delay + 1) * 60000LL) << delay;
    }
}

TEST_F(Blanking, ReaderReturnsZeroWithTheScreenAndItsStateBack) {
    clockShown = 1;
    idleBlankMinutes = 1;
    // Two seconds before the minute turns, so a delay of one minute falls due at 9:31. The clock
    // has to be rewritten at the same turn, which is why 9:31 is expected on the restored screen.
    world.setTime(9, 30, 58);
    scripted::fillScreen('#', 0x4E);
    // Window, attribute and cursor all get unusual values, since both the clock and the blanker
    // draw outside this window and have to put all three back. The cursor position counts from the
    // window's corner.
    dos::setWindow(3, 4, 50, 20);
    dos::setTextAttr(0x3A);
    dos::gotoXY(5, 6);
    // Three keys instead of one show that the whole queue is thrown away when the blanker ends,
    // and not just the key that ended it.
    dos::useScriptedKeys("abc", 3);
    bool blanked = false;
    std::vector<std::uint16_t> expected;
    world.onSleep = [&](int) {
        if (findBox().first != 0) {
            blanked = true;
            world.keysVisible = true;
        }
    };
    KeyCode got = readEvent();
    EXPECT_EQ(got, EVENT_BLANKED);
    EXPECT_TRUE(blanked);
    dos::TextInfo info;
    dos::getTextInfo(&info);
    EXPECT_EQ(info.winLeft, 3);
    EXPECT_EQ(info.winTop, 4);
    EXPECT_EQ(info.winRight, 50);
    EXPECT_EQ(info.winBottom, 20);
    EXPECT_EQ(info.attribute, 0x3A);
    EXPECT_EQ(info.curX, 5);
    EXPECT_EQ(info.curY, 6);
    // the clock the reader wrote is back, the rest as filled
    EXPECT_EQ(screenText(71, 1, 9), "  9:31 AM");
    EXPECT_EQ(screenText(1, 10, 80), std::string(80, '#'));
    // the keys that ended it were discarded
    world.keysVisible = true;
    EXPECT_EQ(readEvent(), KEY_ESC);  // only the end of the keys is left
}

TEST_F(Blanking, AKeyThatComesAsTheBlankFallsDueIsReturnedNotLost) {
    idleBlankMinutes = 1;
    // The first sleep crosses into 9:31, so on the next pass the key is there and the blank is
    // due. The reader has to take the key before it considers blanking.
    world.setTime(9, 30, 30);
    dos::useScriptedKeys("k", 1);
    bool boxSeen = false;
    world.onSleep = [&](int) {
        if (findBox().first != 0) boxSeen = true;
        world.keysVisible = true;  // the sleep ran to 9:31, the minute the blank is due
    };
    EXPECT_EQ(readEvent(), 'k');
    // Proves that the due minute was really reached; without it the test would also pass if the
    // key had come in at 9:30.
    EXPECT_EQ(world.minute(), 31);
    EXPECT_FALSE(boxSeen);
}

// Same set-up under another name: these tests call blankScreen directly, so the idle delay and the
// reader's handling of keys stay out of the picture.
class Blanker : public Blanking {};

TEST_F(Blanker, RestoresTheScreenCellForCell) {
    // A uniform fill would hide cells put back in the wrong place; cells that differ do not.
    scripted::paintDistinctScreen();
    std::vector<std::uint16_t> before = scripted::screenCells();
    world.setTime(0, 7, 12);
    int boxes = 0;
    world.onSleep = [&](int) {
        if (++boxes == 4) world.keysVisible = true;  // after three moves
    };
    dos::useScriptedKeys("k", 1);
    blankScreen();
    EXPECT_EQ(scripted::screenCells(), before);
    world.keysVisible = true;
    // blankScreen notices the key without reading it. Discarding it is left to readEvent, as the
    // test of the reader's zero return shows.
    EXPECT_TRUE(dos::keyWaiting());  // the key is left for the caller
}

TEST_F(Blanker, ShowsOneFramedTwelveHourClockOnBlack) {
    struct Case {
        int hour, minute;
        const char* shown;
    };
    // Midnight and noon both show 12, and 13 becomes 01. Unlike the clock on the top row, this one
    // pads the hour with a zero and carries no AM or PM.
    const Case cases[] = {{0, 7, " 12:07 "}, {9, 5, " 09:05 "}, {13, 45, " 01:45 "}, {12, 0, " 12:00 "}};
    for (const Case& c : cases) {
        scripted::resetWorld();
        setupRecord.bytes[3] = 14;
        setupRecord.bytes[4] = 1;
        // The fill has a visible character and a background of 4, so a cell the blanker failed to
        // clear is counted below for either reason.
        scripted::fillScreen('#', 0x4E);
        world.setTime(c.hour, c.minute, 10);
        std::pair<int, int> box{0, 0};
        int frameCells = 0, otherCells = 0;
        std::string inside;
        int boxAttribute = 0;
        world.onSleep = [&](int) {
            box = findBox();
            for (int row = 1; row <= 25; ++row)
                for (int column = 1; column <= 80; ++column) {
                    std::uint16_t cell = dos::screenCell(column, row);
                    bool inBox = column >= box.first && column < box.first + 9 && row >= box.second &&
                                 row < box.second + 3;
                    // The box is 9 cells wide and 3 high. Outside it a cell must be a blank with
                    // background bits 12 to 14 zero; the foreground is not checked, as it cannot
                    // be seen on a blank.
                    if (inBox)
                        ++frameCells;
                    else if ((cell & 0xFF) != ' ' || (cell >> 12 & 7) != 0)
                        ++otherCells;
                }
            inside = screenText(box.first + 1, box.second + 1, 7);
            boxAttribute = dos::screenCell(box.first, box.second) >> 8;
            world.keysVisible = true;
        };
        dos::useScriptedKeys("k", 1);
        blankScreen();
        // Stops here if no box was found, because the values below were then read relative to cell
        // {0, 0} and mean nothing.
        ASSERT_NE(box.first, 0) << c.shown;
        EXPECT_EQ(inside, c.shown);
        EXPECT_EQ(otherCells, 0);
        EXPECT_EQ(boxAttribute, 0x1E);
    }
}

TEST_F(Blanker, BoxMovesEveryFiveSecondsAndStaysOnTheScreen) {
    world.setTime(9, 0, 1);
    std::vector<std::pair<int, int>> places;
    std::vector<long long> at;
    world.onSleep = [&](int) {
        auto box = findBox();
        // Only a change of place is noted, so a box that stayed put through a sleep would show up
        // as a gap that is too long.
        if (places.empty() || places.back() != box) {
            places.push_back(box);
            at.push_back(world.msOfDay);
        }
        if (places.size() >= 40) world.keysVisible = true;
    };
    dos::useScriptedKeys("k", 1);
    blankScreen();
    // Guards the loops below, which would pass without checking anything if few or no places had
    // been noted.
    ASSERT_GE(places.size(), 10u);
    // five seconds between moves, or less at the turn of a minute; one sleep each
    for (std::size_t i = 1; i < at.size(); ++i) {
        long long gap = at[i] - at[i - 1];
        EXPECT_LE(gap, 5100) << i;
        EXPECT_GE(gap, 900) << i;
    }
    // One sleep for each place, with two to spare; a blanker that woke more often than it moves
    // the box would go over this.
    EXPECT_LE(world.waits, static_cast<int>(places.size()) + 2);
    // Each place is the box's top-left cell. With a width of 9 and a height of 3 the furthest it
    // may go is column 71, row 23, which ends at column 79, row 25.
    for (auto [column, row] : places) {
        EXPECT_GE(column, 1);
        EXPECT_LE(column + 8, 79);  // never column 80
        EXPECT_GE(row, 1);
        EXPECT_LE(row + 2, 25);
    }
}

TEST_F(Blanker, AKeyAlreadyWaitingEndsItBeforeAnyDrawing) {
    scripted::fillScreen('#', 0x4E);
    std::vector<std::uint16_t> before = scripted::screenCells();
    scripted::typeKeys("k");
    blankScreen();
    EXPECT_EQ(scripted::screenCells(), before);
    // Equal cells alone would also be found after a blank and a restore. No waits at all shows
    // that it returned before its first sleep.
    EXPECT_EQ(world.waits, 0);
}

TEST_F(Blanker, MouseButtonsEndIt) {
    struct Case {
        const char* name;
        int button;
        // When set, press and release arrive within one wait, so the button is up again when the
        // blanker next looks. It has to notice the press itself, not just a button that is down.
        bool releaseToo;
    };
    const Case cases[] = {
        {"left click", 0, true}, {"left held", 0, false}, {"right held", 1, false}, {"middle held", 2, false}};
    for (const Case& c : cases) {
        scripted::resetWorld();
        scripted::useScriptedMouse();
        world.setTime(9, 0, 1);
        scripted::fillScreen('#', 0x4E);
        std::vector<std::uint16_t> before = scripted::screenCells();
        int button = c.button;
        bool releaseToo = c.releaseToo;
        world.onWait.push_back([=] {
            dos::mouseReportButton(button, true, 10, 10);
            if (releaseToo) dos::mouseReportButton(button, false, 10, 10);
        });
        // The hook runs once the queued waits are used up, so it is reached only if the click did
        // not end the blanker.
        world.onSleep = [](int) { world.keysVisible = true; };  // a stuck run ends
        blankScreen();
        // Still false means that the mouse ended the run and not the fallback above.
        EXPECT_FALSE(world.keysVisible) << c.name;
        EXPECT_EQ(scripted::screenCells(), before) << c.name;
    }
}

TEST_F(Blanker, WithoutAMouseOnlyAKeyEndsIt) {
    world.setTime(9, 0, 1);
    int sleeps = 0;
    world.onSleep = [&](int) {
        if (++sleeps == 30) world.keysVisible = true;
    };
    dos::useScriptedKeys("k", 1);
    blankScreen();
    // Exactly 30: nothing ended it earlier in place of the missing mouse, and it did not sleep
    // again once the key showed.
    EXPECT_EQ(sleeps, 30);
}

}  // namespace
