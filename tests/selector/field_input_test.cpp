// The two field editors: overtyping, the full field, the characters each takes, the
// number's low 16 bits, mouse codes, and the cursor kept on the field while the clock
// and the blanker run.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "dos/keyboard.h"
#include "dos/mouse_driver.h"
#include "dos/screen.h"
#include "tests/selector/scripted_world.h"
#include "textui/field_input.h"
#include "textui/hot_spots.h"
#include "textui/toolkit_state.h"

using scripted::screenText;
using scripted::world;

namespace {

const std::string left("\0\x4b", 2);
const std::string right("\0\x4d", 2);

// The field starts at screen column 11, row 6.
constexpr int fieldColumn = 11;
// These count from 1, as gotoXY does, while the mouse cells in the tests below count from 0.
constexpr int fieldRow = 6;

class FieldInput : public ::testing::Test {
protected:
    // The window is the whole screen, so window and screen positions are the same. Tests with
    // several cases call this again themselves to give each one a fresh world and the cursor back
    // at the field's start.
    void SetUp() override {
        scripted::resetWorld();
        dos::setWindow(1, 1, dos::screenColumns, dos::screenRows);
        dos::gotoXY(fieldColumn, fieldRow);
    }

    // A left click on the 0-based cell, before the keys show.
    static void clickThenKeys(int column, int row) {
        // Press, release and keys take one wait each, so the editor has dealt with the whole click
        // before it can read a key. The caller must queue the keys hidden, with useScriptedKeys.
        world.onWait.push_back([=] { dos::mouseReportButton(0, true, column, row); });
        world.onWait.push_back([=] { dos::mouseReportButton(0, false, column, row); });
        world.onWait.push_back([] { world.keysVisible = true; });
    }

    static std::pair<int, int> screenCursor() {
        dos::TextInfo info;
        dos::getTextInfo(&info);
        return {info.winLeft + info.curX - 1, info.winTop + info.curY - 1};
    }
};

struct TextCase {
    const char* name;
    const char* start;
    int maxLength;
    int alphanumeric;
    // Bytes as they reach the keyboard layer. A letter above 127 comes as two bytes of UTF-8 and
    // counts as one character: C3 B6 becomes 0x94, so "J\xC3\xB6rg" has length 4.
    std::string keys;
    int result;
    const char* text;   // the buffer afterwards (when result is not -1)
    const char* shown;  // the screen from the field's first cell
};

TEST_F(FieldInput, TextEditorOvertypesDeletesAndStaysWithinTheField) {
    // Editing starts behind the last character. From "abc" two steps left reach b, and X replaces
    // it. In a full "abcde" the Z is drawn in the sixth cell and dropped, the cursor goes back to
    // e, and a following Y replaces that: "abcdY" is kept and "abcdYZ" is on the screen.
    const TextCase cases[] = {
        {"overtype in the middle", "abc", 10, 0, left + left + "X\r", 3, "aXc", "aXc "},
        {"typing at the end appends", "abc", 10, 0, "de\r", 5, "abcde", "abcde "},
        {"a full field keeps its length; typing past the end is shown but not kept", "abcde", 5, 0, "Z\r", 5, "abcde",
         "abcdeZ"},
        {"then typing overwrites the last character", "abcde", 5, 0, "ZY\r", 5, "abcdY", "abcdYZ"},
        {"backspace pulls the tail left", "abcd", 10, 0, left + left + "\b\r", 3, "acd", "acd  "},
        {"backspace at the start does nothing", "ab", 10, 0, left + left + "\b\r", 2, "ab", "ab "},
        {"right stops at the end, left at the start", "ab", 10, 0, right + left + left + left + "Q\r", 2, "Qb", "Qb "},
        {"alphanumeric: full stop and hyphen refused, colon and backslash taken", "", 10, 1, ".-:\\a1 \r", 4, ":\\a1",
         ":\\a1 "},
        {"printable: all of them taken", "", 10, 0, ".-:\\a1 ~\r", 8, ".-:\\a1 ~", ".-:\\a1 ~"},
        {"the code page's letters above 127 are text, not alphanumerics", "", 10, 0, "J\xC3\xB6rg\r", 4, "J\x94rg",
         "J\x94rg "},
        {"alphanumeric: a letter above 127 is refused", "", 10, 1, "J\xC3\xB6rg\r", 3, "Jrg", "Jrg "},
        {"control characters and extended keys do nothing", "", 10, 0, std::string("\x01\t\0\x3b" "k\r", 6), 1, "k",
         "k "},
        {"Esc cancels", "abc", 10, 0, "xy\x1b", -1, nullptr, "abcxy"},
    };
    for (const TextCase& c : cases) {
        SetUp();
        char buffer[32];
        // Fills the buffer with characters that are not zero, so an editor that lengthens the text
        // without writing a new end gives a longer string and fails the comparison.
        std::memset(buffer, '#', sizeof buffer);
        std::snprintf(buffer, sizeof buffer, "%s", c.start);
        scripted::typeKeys(c.keys);
        EXPECT_EQ(editTextField(static_cast<std::int16_t>(c.maxLength), buffer, static_cast<std::int16_t>(c.alphanumeric)),
                  c.result)
            << c.name;
        // After Esc the result is -1 and the buffer's content is left unchecked.
        if (c.text != nullptr) {
            EXPECT_STREQ(buffer, c.text) << c.name;
        }
        // The trailing blanks in the expected text matter: they show that cells freed by backspace
        // were wiped.
        EXPECT_EQ(screenText(fieldColumn, fieldRow, static_cast<int>(std::strlen(c.shown))), c.shown) << c.name;
        // The flag must be cleared on each way out, Esc included, or later calls of the reader
        // would go on treating the screen as a field.
        EXPECT_EQ(fieldInputActive, 0) << c.name;
    }
}

TEST_F(FieldInput, AFullFieldPutsTheCursorBackOnItsLastCell) {
    char buffer[8] = "abcde";
    scripted::typeKeys("Z");  // then the end of input reads as Esc
    EXPECT_EQ(editTextField(5, buffer, 0), -1);
    EXPECT_EQ(screenText(fieldColumn + 5, fieldRow, 1), "Z");
    // The Z went to column 16, one past the field, and the cursor returned to column 15, the fifth
    // and last cell.
    EXPECT_EQ(screenCursor(), std::make_pair(fieldColumn + 4, fieldRow));
}

TEST_F(FieldInput, TextLongerThanTheFieldIsRefusedWithoutDrawing) {
    // Six characters for a field of five. The refusal gives -1, the same as Esc, and comes before
    // anything is drawn or read.
    char buffer[8] = "abcdef";
    scripted::typeKeys("\r");
    EXPECT_EQ(editTextField(5, buffer, 0), -1);
    EXPECT_EQ(screenText(fieldColumn, fieldRow, 6), "      ");
    EXPECT_EQ(fieldInputActive, 0);
    EXPECT_TRUE(dos::keyWaiting()) << "no key was read";
}

TEST_F(FieldInput, AnEmptyTextClearsTheFieldsBytesAndNoMore) {
    char buffer[8];
    // No zero byte beyond the first, so any further zero found later was written by the editor.
    std::memset(buffer, 'x', sizeof buffer);
    buffer[0] = '\0';
    scripted::typeKeys("\x1b");
    EXPECT_EQ(editTextField(4, buffer, 0), -1);
    EXPECT_EQ(std::string(buffer, 4), std::string(4, '\0'));
    // For a field of four, bytes 0 to 3 are cleared and the fifth, where the end of a full text
    // would go, is not touched.
    EXPECT_EQ(buffer[4], 'x');
}

TEST_F(FieldInput, AFieldOfNoCharactersTakesNone) {
    char buffer[4] = "";
    scripted::typeKeys("ab\r");
    // With no room, both letters are dropped and Enter still ends the edit normally: 0 for an
    // empty text, not the -1 of a cancel.
    EXPECT_EQ(editTextField(0, buffer, 0), 0);
    EXPECT_STREQ(buffer, "");
}

TEST_F(FieldInput, NumberReaderTakesDigitsAndKeepsTheLowSixteenBits) {
    struct Case {
        const char* name;
        int maxLength;
        std::string keys;
        int result;
    };
    // The result is the low 16 bits read as a signed number: 65535 is 0xFFFF and gives -1, 32768
    // is 0x8000 and gives -32768, and 65536 leaves 0. So -1 can mean Esc, an empty entry or a
    // typed 65535, and the caller cannot tell which.
    const Case cases[] = {
        {"a number", 5, "123\r", 123},
        {"65535 reads as -1, the same as Esc", 5, "65535\r", -1},
        {"32768 is negative", 5, "32768\r", -32768},
        {"65536 wraps to 0", 5, "65536\r", 0},
        {"many digits keep the low bits of the whole number", 12, "123456789012\r",
         static_cast<std::int16_t>(123456789012LL & 0xFFFF)},
        {"an empty entry", 5, "\r", -1},
        {"Esc", 5, "12\x1b", -1},
        {"letters and signs are refused", 5, "1a-2.\r", 12},
        {"backspace and the arrows edit as in the text field", 5, "12\b3" + left + "9\r", 19},
        {"a full field overwrites its last digit", 2, "123\r", 13},
    };
    for (const Case& c : cases) {
        SetUp();
        scripted::typeKeys(c.keys);
        EXPECT_EQ(readNumberField(static_cast<std::int16_t>(c.maxLength)), c.result) << c.name;
        EXPECT_EQ(fieldInputActive, 0) << c.name;
    }
}

TEST_F(FieldInput, NumberReaderTakesNoMoreThanThirtyNineDigits) {
    // Once 39 digits are in, 2, 3, 4 and 5 each replace the last one, which leaves 38 ones and a
    // 5. Unlike the text editor, this one draws nothing past the field.
    scripted::typeKeys(std::string(39, '1') + "2345\r");
    unsigned value = 0;
    // Masking at each step gives the same low 16 bits as masking the full number, which is far too
    // long for an unsigned.
    for (int i = 0; i < 38; ++i) value = (value * 10 + 1) & 0xFFFF;
    value = (value * 10 + 5) & 0xFFFF;
    // The caller asks for 50, but the reader stops at its own limit of 39.
    EXPECT_EQ(readNumberField(50), static_cast<std::int16_t>(value));
    EXPECT_EQ(screenText(fieldColumn + 38, fieldRow, 2), "5 ") << "the digits past the field overwrite its last cell";
}

TEST_F(FieldInput, ClickWithoutAHotSpotIsIgnoredByBothEditors) {
    scripted::useScriptedMouse();
    // No hot spot is set, so the click gives the code of its cell, which both editors have to pass
    // over without ending or changing the field.
    clickThenKeys(30, 12);
    dos::useScriptedKeys("7\r", 2);
    EXPECT_EQ(readNumberField(3), 7);

    // Starts over for the second editor; the mouse has to be installed again after the reset.
    SetUp();
    scripted::useScriptedMouse();
    clickThenKeys(30, 12);
    dos::useScriptedKeys("q\r", 2);
    char buffer[8] = "";
    EXPECT_EQ(editTextField(5, buffer, 0), 1);
    EXPECT_STREQ(buffer, "q");
}

TEST_F(FieldInput, AHotSpotOfTheClickBaseChoosesItsValue) {
    scripted::useScriptedMouse();
    // A code of numberClickBase + n stands for the number n, so a click anywhere on these five
    // cells answers 7.
    setHotSpotRow(40, 44, 10, static_cast<std::int16_t>(numberClickBase + 7));
    clickThenKeys(42, 10);
    dos::useScriptedKeys("5\r", 2);  // never read: the click decides
    // The click ends the entry at once, without Enter and whatever the field holds.
    EXPECT_EQ(readNumberField(3), 7);
    EXPECT_EQ(fieldInputActive, 0);

    // The text editor takes such a code for no key at all.
    SetUp();
    scripted::useScriptedMouse();
    setHotSpotRow(40, 44, 10, static_cast<std::int16_t>(numberClickBase + 7));
    clickThenKeys(42, 10);
    dos::useScriptedKeys("\r", 1);
    char buffer[8] = "ab";
    // The click neither ends the edit nor adds a character; Enter then returns the length of the
    // untouched "ab".
    EXPECT_EQ(editTextField(5, buffer, 0), 2);
    EXPECT_STREQ(buffer, "ab");
}

TEST_F(FieldInput, TheCursorStaysOnTheFieldWhileTheClockRuns) {
    clockShown = 1;
    // Two seconds before the hour, so the first sleep crosses into 10:00 and the clock is
    // rewritten while the field is open.
    world.setTime(9, 59, 58);
    std::vector<std::pair<int, int>> cursorAsleep;
    int sleeps = 0;
    world.onSleep = [&](int) {
        cursorAsleep.push_back(screenCursor());
        if (++sleeps == 1) world.keysVisible = true;  // the clock turns a minute meanwhile
    };
    char buffer[8] = "abc";
    dos::useScriptedKeys("\r", 1);
    EXPECT_EQ(editTextField(5, buffer, 0), 3);
    ASSERT_EQ(cursorAsleep.size(), 1u);
    // The cursor belongs behind the three characters of the text, at column 11 + 3 = 14, although
    // the clock was written at column 71 just before the sleep.
    EXPECT_EQ(cursorAsleep[0], std::make_pair(fieldColumn + 3, fieldRow)) << "asleep just after writing the clock";
    EXPECT_EQ(screenText(71, 1, 9), " 10:00 AM");
}

TEST_F(FieldInput, AfterTheBlankerTheFieldAndTheCursorAreBack) {
    clockShown = 1;
    idleBlankMinutes = 2;
    world.setTime(10, 0, 30);
    scripted::useScriptedMouse();
    bool blanked = false;
    std::pair<int, int> cursorAfter;
    world.onSleep = [&](int) {
        // The text on the screen tells the hook which stage it is in: gone means that the blanker
        // is running, and back again means that the screen was restored.
        bool fieldShown = screenText(fieldColumn, fieldRow, 3) == "abc";
        if (!fieldShown && !blanked) {
            blanked = true;  // a click ends the blanker, and no key is lost to it
            dos::mouseReportButton(0, true, 5, 5);
            dos::mouseReportButton(0, false, 5, 5);
        } else if (fieldShown && blanked && !world.keysVisible) {
            cursorAfter = screenCursor();
            scripted::typeKeys("d\r");
        }
    };
    char buffer[8] = "abc";
    // Only "d" was added to "abc". The click that ended the blanker left no trace in the field,
    // and the edit went on where it stood.
    EXPECT_EQ(editTextField(5, buffer, 0), 4);
    EXPECT_TRUE(blanked);
    EXPECT_EQ(cursorAfter, std::make_pair(fieldColumn + 3, fieldRow));
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(screenText(fieldColumn, fieldRow, 4), "abcd");
}

}  // namespace
