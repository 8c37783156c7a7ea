// The one-line editor behind the prompt, driven by scripted keys and read back from
// the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dos/keyboard.h"
#include "dos/screen_host.h"
#include "finder/results.h"
#include "finder/search.h"
#include "tests/finder/finder_fixture.h"

using finder_test::screenRow;

namespace {

// The extended keys arrive as two bytes, a zero and then a scan code. The explicit length 2 is
// needed: built from the bare literal, the string would end at the zero and be empty.
const std::string home = std::string("\0\x47", 2), end = std::string("\0\x4f", 2),
                  left = std::string("\0\x4b", 2), right = std::string("\0\x4d", 2),
                  ins = std::string("\0\x52", 2), del = std::string("\0\x53", 2),
                  f1 = std::string("\0\x3b", 2);

// The script is static because the keyboard is handed a pointer into it and reads it after this
// function has returned; the next call overwrites it. The size goes along because the zero bytes
// of extended keys rule out a terminator.
void typeKeys(const std::string& keys) {
    static std::string script;
    script = keys;
    dos::useScriptedKeys(script.data(), static_cast<int>(script.size()));
}

class Editor : public ::testing::Test {
protected:
    // Tests also call this directly to start afresh between cases. The buffer is filled with 'q'
    // behind an empty string, so an edit that forgot its terminator would show up as extra
    // letters. Taking the bell last clears one left by an earlier case.
    void SetUp() override {
        dos::screenReset();
        drawTitle();
        dos::gotoXY(25, 3);  // where the prompt leaves it: screen row 4
        std::memset(text, 'q', sizeof text);
        text[0] = '\0';
        dos::screenTakeBell();
    }
    // Gives back what editField returns: 0 for Enter, 27 for Esc, which is in the exit list here.
    // The list ends with 0.
    int edit(const std::string& keys) {
        typeKeys(keys);
        static const KeyCode exitKeys[] = {KEY_ESC, 0};
        return editField(typedNameWidth, text, FieldClass::printable, exitKeys);
    }
    // Column 25 is index 24 of the row. An empty field leaves the row shorter than that, and
    // substr would throw past its end, hence the min.
    std::string field() { return screenRow(4).substr(std::min<std::size_t>(24, screenRow(4).size())); }
    char text[typedNameSize];
};

TEST_F(Editor, KeysEditTheTextAndTheScreenAlike) {
    const std::string a38(38, 'a');
    const struct {
        const char* what;
        std::string keys;
        std::string text;
        // Column 25 plus the cursor's offset in the text: 28 after "abc". In a full field it stays
        // on the 38th place, 25 + 37 = 62, instead of moving on to 63.
        int cursorColumn;  // where the screen cursor ends, window column
    } cases[] = {
        {"typing", "abc\r", "abc", 28},
        {"Home, then overtype", "abc" + home + "x\r", "xbc", 26},
        {"Ins opens a blank at the cursor", "abc" + left + left + ins + "x\r", "axbc", 27},
        {"Ins at the end does nothing", "abc" + ins + "d\r", "abcd", 29},
        {"Del at the end does nothing", "abc" + del + "\r", "abc", 28},
        {"Del takes the character under the cursor", "abc" + home + del + "\r", "bc", 25},
        {"Backspace at the start does nothing", "abc" + home + "\b\r", "abc", 25},
        {"Backspace at the end", "abc\b\r", "ab", 27},
        {"Backspace inside", "abc" + left + "\b\r", "ac", 26},
        {"Right stops at the end", "a" + right + right + "b\r", "ab", 27},
        {"Left stops at the start", "ab" + home + left + "x\r", "xb", 26},
        {"End after Home", "abc" + home + end + "d\r", "abcd", 29},
        {"a 39th character replaces the 38th", a38 + "b\r", a38.substr(0, 37) + "b", 62},
        {"End on a full field stands on its last place", a38 + home + end + "c\r", a38.substr(0, 37) + "c", 62},
        {"Ins on a full field does nothing", a38 + home + ins + "\r", a38, 25},
        {"colon and backslash", "C:\\X\r", "C:\\X", 29},
        {"blanks inside", "de la cruz\r", "de la cruz", 35},
        {"nothing typed", "\r", "", 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        EXPECT_EQ(edit(c.keys), 0);
        EXPECT_EQ(std::string(text), c.text);
        EXPECT_EQ(field(), c.text);
        EXPECT_EQ(dos::whereX(), c.cursorColumn);
        EXPECT_EQ(dos::whereY(), 3);
        // Keys that have nothing to do, such as Del at the end, are silent; the bell is for
        // refused keys.
        EXPECT_FALSE(dos::screenTakeBell());
    }
}

TEST_F(Editor, EscInTheExitListEndsWithItsCode) {
    EXPECT_EQ(edit("ab\x1b"), 27);
    EXPECT_STREQ(text, "ab");
    SetUp();
    EXPECT_EQ(edit(""), 27);  // the input has ended: Esc
    EXPECT_STREQ(text, "");
}

// An Esc that is not listed still ends the edit, and the text typed so far is kept.
TEST_F(Editor, EscOutsideTheExitListGivesMinusOne) {
    typeKeys("ab\x1b");
    static const KeyCode noExitKeys[] = {0};
    EXPECT_EQ(editField(typedNameWidth, text, FieldClass::printable, noExitKeys), -1);
    EXPECT_STREQ(text, "ab");
}

// Four characters do not fit a width of 3: the call fails with the text untouched and nothing
// drawn.
TEST_F(Editor, StartingTextLongerThanTheWidthIsRefused) {
    std::strcpy(text, "abcd");
    typeKeys("x\r");
    static const KeyCode exitKeys[] = {KEY_ESC, 0};
    EXPECT_EQ(editField(3, text, FieldClass::printable, exitKeys), -1);
    EXPECT_STREQ(text, "abcd");
    EXPECT_EQ(screenRow(4), "");
}

TEST_F(Editor, StartingTextIsShownAndEditedAtItsEnd) {
    std::strcpy(text, "Smi");
    typeKeys("th\r");
    static const KeyCode exitKeys[] = {KEY_ESC, 0};
    EXPECT_EQ(editField(typedNameWidth, text, FieldClass::printable, exitKeys), 0);
    EXPECT_STREQ(text, "Smith");
    EXPECT_EQ(field(), "Smith");
}

// The "b" after the refused key shows that editing goes on.
TEST_F(Editor, RefusedKeysBeepAndChangeNothing) {
    for (const std::string& key : {std::string("\t"), f1, std::string("\x02"), std::string("\x01")}) {
        SetUp();
        EXPECT_EQ(edit("a" + key + "b\r"), 0);
        EXPECT_STREQ(text, "ab");
        EXPECT_TRUE(dos::screenTakeBell());
    }
}

// A script's keys all wait from the start, yet none of them is typed ahead of the
// field: dropping them would leave a script no way to answer the prompt.
TEST_F(Editor, ScriptedKeysAreNotDroppedAsTypedAhead) {
    // Home goes back to the first place, where "ab" overtypes "xy" and leaves "zw" standing.
    static const std::string script = "xyzw" + home + "ab\r";
    dos::useScriptedKeys(script.data(), static_cast<int>(script.size()));
    static const KeyCode exitKeys[] = {KEY_ESC, 0};
    EXPECT_EQ(editField(typedNameWidth, text, FieldClass::printable, exitKeys), 0);
    EXPECT_STREQ(text, "abzw");
}

TEST_F(Editor, FieldIsDrawnInTheCurrentColoursOverOldText) {
    dos::writeText("zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz");
    // Writing the old text moved the cursor, and the field is drawn from where the cursor stands.
    dos::gotoXY(25, 3);
    EXPECT_EQ(edit("ab\r"), 0);
    // The field's 38 places are blanked; what lies beyond stays.
    EXPECT_EQ(screenRow(4), std::string(24, ' ') + "ab" + std::string(36, ' ') + "zzzzzzzzz");
    // Column 30 lies past "ab" but inside the field, so this checks the colour of a blanked place.
    EXPECT_EQ(finder_test::screenAttribute(30, 4), normalAttribute);
}

// The argument's own pointer comes back, so there is nothing to free here, and no prompt is drawn.
TEST(Prompt, LetterInitialArgumentIsTheSearchText) {
    dos::screenReset();
    drawTitle();
    char argument[] = "smith";
    EXPECT_EQ(takeSearchText(argument), argument);
    EXPECT_EQ(screenRow(4), "");
}

TEST(Prompt, OtherArgumentsBringThePrompt) {
    // The byte 0x82 is an accented letter in code page 437, yet it does not count as a letter
    // here.
    for (const char* first : {"*", "1smith", "#", "\x82smith", "-x"}) {
        SCOPED_TRACE(first);
        dos::screenReset();
        drawTitle();
        typeKeys("de Vries\r");
        char argument[16];
        std::snprintf(argument, sizeof argument, "%s", first);
        char* typed = takeSearchText(argument);
        ASSERT_NE(typed, nullptr);
        EXPECT_NE(typed, argument);
        EXPECT_STREQ(typed, "de Vries");
        EXPECT_EQ(screenRow(3), "");
        EXPECT_EQ(screenRow(4), "Enter name for search: de Vries");
        // Text typed at the prompt comes in a new array that the caller must free, unlike an
        // argument handed straight back.
        delete[] typed;
    }
}

}  // namespace
