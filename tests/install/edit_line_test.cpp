// The one-line field editor driven by scripted keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "dos/console.h"
#include "dos/keyboard.h"
#include "install/console_kit.h"
#include "tests/support/case_names.h"

namespace {

// Keys in the pipe's form; {NAME} stands for a control or extended key.
std::string keys(const std::string& notation) {
    // Extended keys are two bytes, a zero and a scan code, so their strings need an explicit
    // length.
    static const struct {
        const char* name;
        std::string bytes;
    } named[] = {
        {"CR", "\r"},
        {"ESC", "\033"},
        {"BS", "\b"},
        {"TAB", "\t"},
        {"H", std::string("\0\x47", 2)},
        {"E", std::string("\0\x4f", 2)},
        {"L", std::string("\0\x4b", 2)},
        {"R", std::string("\0\x4d", 2)},
        {"UP", std::string("\0\x48", 2)},
        {"INS", std::string("\0\x52", 2)},
        {"DEL", std::string("\0\x53", 2)},
        {"F1", std::string("\0\x3b", 2)},
    };
    std::string out;
    for (std::size_t i = 0; i < notation.size(); ++i) {
        std::size_t close = notation.find('}', i);
        // A brace that is never closed is taken as an ordinary character.
        if (notation[i] != '{' || close == std::string::npos) {
            out += notation[i];
            continue;
        }
        std::string name = notation.substr(i + 1, close - i - 1);
        bool known = false;
        for (const auto& key : named)
            if (name == key.name) {
                out += key.bytes;
                known = true;
            }
        // A misspelt key name fails the test here instead of silently dropping the key.
        EXPECT_TRUE(known) << name;
        // Leaves i on the closing brace; the loop's own step then moves past it.
        i = close;
    }
    return out;
}

// The field does not start in column 1, so a cursor that strays to its left shows up as a negative
// offset.
constexpr int originColumn = 10;
constexpr int originRow = 5;

// The result is the length of the text after Enter, or -1 after Esc; the text is filled in either
// way.
struct Edit {
    int result;
    std::string text;
    int cursor;  // screen column after the edit, from the field's origin
};

// Runs one edit from the fixed origin. The script and the buffer are locals that live until
// editLine has returned, and the limit must stay below 64 so that the text and its end mark fit
// the buffer.
Edit runEdit(const std::string& initial, int limit, const std::string& notation) {
    std::string script = keys(notation);
    dos::useScriptedKeys(script.data(), static_cast<int>(script.size()));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s", initial.c_str());
    dos::consoleGotoXY(originColumn, originRow);
    int result = editLine(limit, buffer, static_cast<std::size_t>(limit) + 1);
    // Editing moves the cursor only along its own row.
    EXPECT_EQ(dos::consoleWhereY(), originRow);
    return {result, buffer, dos::consoleWhereX() - originColumn};
}

struct EditCase {
    const char* title;
    const char* initial;
    const char* keys;
    int result;
    const char* text;
    int cursor;
};

// A failure names its case rather than dumping the record.
void PrintTo(const EditCase& c, std::ostream* out) { *out << testing::PrintToString(std::string(c.title)); }

class EditLine : public testing::TestWithParam<EditCase> {};

TEST_P(EditLine, KeysGiveTextLengthAndCursor) {
    const EditCase& c = GetParam();
    Edit edit = runEdit(c.initial, 40, c.keys);
    EXPECT_EQ(edit.result, c.result) << c.title;
    EXPECT_EQ(edit.text, c.text) << c.title;
    EXPECT_EQ(edit.cursor, c.cursor) << c.title;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EditLine,
    testing::Values(
        EditCase{"Enter accepts the default", "\\QUILD", "{CR}", 6, "\\QUILD", 6},
        EditCase{"Enter on an empty field", "", "{CR}", 0, "", 0},
        EditCase{"Backspace at the end", "\\QUILD", "{BS}{BS}{CR}", 4, "\\QUI", 4},
        EditCase{"Backspace at the start does nothing", "\\QUILD", "{H}{BS}{CR}", 6, "\\QUILD", 0},
        EditCase{"Backspace in the middle closes the gap", "\\QUILD", "{L}{L}{BS}{CR}", 5, "\\QULD", 3},
        EditCase{"Backspace to empty", "\\Q", "{BS}{BS}{BS}{CR}", 0, "", 0},
        EditCase{"a letter after Left replaces", "\\QUILD", "{L}x{CR}", 6, "\\QUILx", 6},
        EditCase{"a letter at the end lengthens", "\\QUILD", "2{CR}", 7, "\\QUILD2", 7},
        EditCase{"colon and backslash replace after Home", "\\QUILD", "{H}D:\\{CR}", 6, "D:\\ILD", 3},
        EditCase{"colon and backslash lengthen at the end", "C", ":\\{CR}", 3, "C:\\", 3},
        EditCase{"Home then typing replaces from the start", "\\QUILD", "{H}AB{CR}", 6, "ABUILD", 2},
        EditCase{"End goes after the last character", "\\QUILD", "{H}{E}X{CR}", 7, "\\QUILDX", 7},
        EditCase{"Right stops at the end", "\\QUILD", "{H}{R}{R}{R}{R}{R}{R}{R}{R}Z{CR}", 7, "\\QUILDZ", 7},
        EditCase{"Left stops at the start", "\\QUILD", "{H}{L}{L}Z{CR}", 6, "ZQUILD", 1},
        EditCase{"Right moves over the text", "\\QUILD", "{H}{R}{R}Z{CR}", 6, "\\QZILD", 3},
        EditCase{"punctuation, blanks and other keys are ignored", "\\QUILD",
                 ". _-*?/{TAB}{DEL}{INS}{F1}{UP}{CR}", 6, "\\QUILD", 6},
        EditCase{"Esc returns -1 and keeps what was typed", "\\QUILD", "AB{ESC}", -1, "\\QUILDAB", 8},
        EditCase{"Esc keeps the text shortened", "\\QUILD", "{BS}{BS}{ESC}", -1, "\\QUI", 4}),
    [](const testing::TestParamInfo<EditCase>& c) { return testing_support::caseName(c.index, c.param.title); });

TEST(EditLineLimit, FortyFirstCharacterReplacesTheFortieth) {
    std::string almostFull = "\\" + std::string(38, 'A');  // 39 characters
    // B becomes the fortieth character and fills the field. The cursor then stays on offset 39, so
    // C replaces B instead of being added.
    Edit edit = runEdit(almostFull, 40, "BC{CR}");
    EXPECT_EQ(edit.result, 40);
    EXPECT_EQ(edit.text, almostFull + "C");
    EXPECT_EQ(edit.cursor, 39);  // the last column of the field, never past it
}

TEST(EditLineLimit, FullFieldKeepsTheCursorOnItsLastColumn) {
    std::string full(40, 'F');
    // End would normally go to offset 40, but in a full field it stops at 39, so Z replaces the
    // last F.
    Edit edit = runEdit(full, 40, "{E}Z{CR}");
    EXPECT_EQ(edit.result, 40);
    EXPECT_EQ(edit.text, std::string(39, 'F') + "Z");
    EXPECT_EQ(edit.cursor, 39);

    // A default that fills the field from the start is edited the same way.
    edit = runEdit(full, 40, "Z{CR}");
    EXPECT_EQ(edit.result, 40);
    EXPECT_EQ(edit.text, std::string(39, 'F') + "Z");
    EXPECT_EQ(edit.cursor, 39);
}

TEST(EditLineLimit, TextLongerThanTheLimitIsRefusedWithoutDrawing) {
    std::string script = keys("{CR}");
    dos::useScriptedKeys(script.data(), static_cast<int>(script.size()));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s", "\\TOOLONG");
    dos::consoleGotoXY(originColumn, originRow);
    // The text has eight characters against a limit of five. The call gives up before it reads a
    // key, so the text, the cursor and the queue all stay as they were.
    EXPECT_EQ(editLine(5, buffer, sizeof buffer), -1);
    EXPECT_STREQ(buffer, "\\TOOLONG");
    EXPECT_EQ(dos::consoleWhereX(), originColumn);
    // The key is still there for the next reader.
    EXPECT_EQ(dos::readKey(), KEY_ENTER);
}

TEST(EditLineLimit, LimitIsKeptWithinTheBuffer) {
    std::string script = keys("ABCDEFGH{CR}");
    dos::useScriptedKeys(script.data(), static_cast<int>(script.size()));
    // The x bytes from index 4 on lie outside the size passed below and would reveal a write past
    // it.
    char buffer[8] = {'\0', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
    // The size of 4 overrides the limit of 40. A, B and C fill the field, then D to H each replace
    // the third character, which leaves ABH.
    EXPECT_EQ(editLine(40, buffer, 4), 3);  // room for three characters and the end mark
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string("ABH\0xxxx", 8));
}

// F1 has scan code 0x3b, which is 59, so it reads as 256 + 59 = 315. waitKey and dos::readKey take
// keys from one queue and number them alike.
TEST(Keys, ExtendedKeysAreTwoHundredFiftySixPlusTheScanCode) {
    std::string script = keys("a{H}{E}{F1}{CR}");
    dos::useScriptedKeys(script.data(), static_cast<int>(script.size()));
    EXPECT_EQ(waitKey(), 'a');
    EXPECT_EQ(waitKey(), KEY_HOME);
    EXPECT_EQ(dos::readKey(), KEY_END);
    EXPECT_EQ(dos::readKey(), 315);
    EXPECT_EQ(waitKey(), KEY_ENTER);
}

}  // namespace

namespace {

// Any key sequence keeps the field's invariants: the text within the limit and the
// buffer, only characters that can be typed or were there, the cursor inside the field.
TEST(EditLineLimit, AnyKeysKeepTheFieldWithinItsBounds) {
    const std::string pool[] = {"a", "Z", "7", ":", "\\", ".", " ", "_", "\b", "\t", keys("{H}"), keys("{E}"),
                                keys("{L}"), keys("{R}"), keys("{DEL}"), keys("{F1}"),
                                std::string("\0\x1c", 2)};  // an extended key whose scan code is a control code
    // A fixed seed repeats the same 300 rounds on every run, so the round number in a failure is
    // enough to find it again.
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // Takes 15 bits from the upper half, because the low bits of such a generator repeat after
        // short periods.
        return (seed >> 16) & 0x7fff;
    };
    for (int round = 0; round < 300; ++round) {
        int limit = 1 + static_cast<int>(next() % 12);
        // The starting text has 0 to limit characters, so both empty and full fields occur.
        std::string initial(next() % static_cast<unsigned>(limit + 1), 'Q');
        std::string script;
        int count = static_cast<int>(next() % 40);
        for (int i = 0; i < count; ++i) script += pool[next() % (sizeof pool / sizeof pool[0])];
        // The pool has no Esc and the script ends with Enter, so a result of -1 would be an error.
        script += "\r";
        dos::useScriptedKeys(script.data(), static_cast<int>(script.size()));

        char buffer[32];
        // Marks the whole buffer first, so that a byte written beyond the text and its end mark
        // can be noticed.
        std::memset(buffer, '#', sizeof buffer);
        std::snprintf(buffer, sizeof buffer, "%s", initial.c_str());
        dos::consoleGotoXY(originColumn, originRow);
        int result = editLine(limit, buffer, static_cast<std::size_t>(limit) + 1);

        ASSERT_GE(result, 0) << "round " << round;
        ASSERT_LE(result, limit) << "round " << round;
        ASSERT_EQ(static_cast<int>(std::strlen(buffer)), result) << "round " << round;
        // Q comes from the starting text and the other five are the characters in the pool that
        // the field accepts; a dot, a blank or an underscore must not get in.
        for (int i = 0; i < result; ++i)
            ASSERT_NE(std::string("QaZ7:\\").find(buffer[i]), std::string::npos) << "round " << round;
        // The end mark may stand at index limit at the latest, so the check starts one further on.
        for (std::size_t i = static_cast<std::size_t>(limit) + 1; i < sizeof buffer; ++i)
            ASSERT_EQ(buffer[i], '#') << "round " << round;
        int cursor = dos::consoleWhereX() - originColumn;
        ASSERT_GE(cursor, 0) << "round " << round;
        // Even in a full field the cursor stays on the last column, offset limit - 1.
        ASSERT_LT(cursor, limit) << "round " << round;
    }
}

}  // namespace
