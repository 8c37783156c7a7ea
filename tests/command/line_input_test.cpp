// DOS's buffered input at the prompt, on scripted keys: echo, Backspace, Esc, the
// 127-character limit, extended keys, line ends from pipes, Ctrl-C and end of input.
#include <gtest/gtest.h>

#include <string>

#include "command/abandon.h"
#include "command/copy_command.h"
#include "command/line_input.h"
#include "command/run_line.h"
#include "dos/keyboard.h"
#include "dos/startup.h"
#include "tests/command/command_fixture.h"

namespace {

using namespace command_testing;

// Plays a byte string into the keyboard layer as if it were typed, then reads it back with
// command::readTypedLine. Tests check the finished line and, through the fixture's output string,
// what reached the screen. One script can feed several reads, so a test may type once and read
// line after line.
class LineInput : public DrivesFixture {
protected:
    // Sets the keyboard up afresh and then hands over the script. The length goes along with the
    // pointer because extended keys contain NUL bytes. Once the script is used up the keyboard
    // delivers Esc, and byte 3 counts as a break instead of arriving as a character.
    void type(const std::string& keys) {
        dos::StartOptions options;
        options.kind = dos::ProgramKind::console;
        options.endOfInput = dos::EndOfInput::escape;
        options.ctrlCIsBreak = true;
        dos::keyboardSetup(options);
        dos::useScriptedKeys(keys.data(), static_cast<int>(keys.size()));
    }
    // An empty script replaces whatever keys a test left unread, so none of them reach a later
    // test.
    void TearDown() override {
        type("");
        DrivesFixture::TearDown();
    }
};

// keys is a std::string because a NUL inside it must count; line can be a plain C string, as no
// expected result holds one.
struct TypedCase {
    std::string keys;
    const char* line;
    std::string echo;
};

// Backspace wipes a character on the screen with "\b \b" (back, blank, back) and echoes nothing on
// an empty line. Esc drops the line, shows a backslash and goes on in a new row. Control
// characters 1 and 2 are neither stored nor echoed, while a tab is both.
TEST_F(LineInput, EditingKeys) {
    // Literals are split after a hex escape, or a following "b" or "d" would be read as one more
    // hex digit. The Left case passes its length, 5, because the NUL would otherwise end the
    // string after "c".
    const TypedCase cases[] = {
        {"dir\r", "dir", "dir\r\n"},
        {"cdx\b\r", "cd", "cdx\b \b\r\n"},
        {"\b\bcd\r", "cd", "cd\r\n"},
        {"cdx\x7f\r", "cd", "cdx\b \b\r\n"},
        {"copy\033dir\r", "dir", "copy\\\r\ndir\r\n"},
        {"\033dir\r", "dir", "\\\r\ndir\r\n"},
        // Left, then a character written over the one there
        {std::string("c\0\x4b" "d\r", 5), "d", "c\bd\r\n"},
        {"a\tb\r", "a\tb", "a\tb\r\n"},
        {"a\x01\x02" "b\r", "ab", "ab\r\n"},
        {"cd\n", "cd", "cd\r\n"},
    };
    for (const TypedCase& c : cases) {
        output.clear();
        type(c.keys);
        char line[128];
        ASSERT_TRUE(command::readTypedLine(line, sizeof line));
        EXPECT_STREQ(line, c.line);
        EXPECT_EQ(output, c.echo);
    }
}

// Extended keys in pipe form: NUL and the scan code.
std::string key(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }
// Left, for example, is NUL and 75, the same two bytes that EditingKeys writes as "\0\x4b".
const std::string F1 = key(59), F2 = key(60), F3 = key(61), F6 = key(64), Home = key(71), Up = key(72),
                  Left = key(75), Right = key(77), End = key(79), Down = key(80), Ins = key(82), Del = key(83);

// Each line typed in turn: the previous one is the template, and all of them the history.
TEST_F(LineInput, TemplateHistoryAndCursorKeys) {
    // The template and the history outlive a single read, so lines typed by an earlier test could
    // otherwise turn up under F3 or Up.
    command::forgetTypedLines();
    struct Step {
        std::string keys;
        std::string line;
    };
    // The order matters, as each result is the next step's template. With "dir /w" as template, F1
    // twice gives "di", "x" passes over the "r", and F3 adds " /w". From "dix ", two Dels skip
    // "di" and F3 copies "x ". In the step with Right, Backspace removes "a" and "z" then
    // overwrites "b".
    const Step steps[] = {
        {"dir /w\r", "dir /w"},
        {F3 + "\r", "dir /w"},                       // F3: the whole template
        {F1 + F1 + "x" + F3 + "\r", "dix /w"},       // typing writes over the template too
        {F2 + "/" + "\r", "dix "},                   // F2 /: up to the "/"
        {Del + Del + F3 + "\r", "x "},               // Del skips template characters
        {Up + Up + "\r", "dix "},                    // Up: the lines before, newest first
        {Up + Up + Down + "\r", "dix "},
        {"ab" + Home + "c" + End + "d\r", "cbd"},
        {"ab" + Left + Ins + "X\r", "aXb"},           // Ins puts characters in between
        {"abc" + Left + Left + Del + "\r", "ac"},     // Del in the line takes one out
        {"ab" + Left + Left + Right + "\bz\r", "z"},
        {"a\x1a\r", "a\x1a"},                         // Ctrl-Z is DOS's end-of-file character
        {"b" + F6 + "\r", "b\x1a"},
    };
    for (const Step& step : steps) {
        type(step.keys);
        char line[128];
        ASSERT_TRUE(command::readTypedLine(line, sizeof line)) << step.line;
        EXPECT_EQ(std::string(line), step.line);
    }
}

TEST_F(LineInput, EditingRedrawsWhatIsOnTheScreen) {
    command::forgetTypedLines();
    struct EchoCase {
        std::string keys;
        std::string echo;
    };
    // Inserting X before "b" prints "Xb" and steps back once. Deleting "b" from "abc" prints "c",
    // a blank over the old last column, and two steps back. Ctrl-Z is one character but takes two
    // columns, so replacing "long" with "a^Z" leaves one column to blank. That last case needs the
    // line typed by the case before it.
    const EchoCase cases[] = {
        {"ab" + Left + Ins + "X\r", "ab\bXb\b\r\n"},
        {"abc" + Left + Left + Del + "\r", "abc\b\bc \b\b\r\n"},
        {"a\x1a\r", "a^Z\r\n"},
        {"long" + Up + "\r", "long\b\b\b\ba^Z \b\r\n"},  // the line before replaces the one typed
    };
    for (const EchoCase& c : cases) {
        output.clear();
        type(c.keys);
        char line[128];
        ASSERT_TRUE(command::readTypedLine(line, sizeof line));
        EXPECT_EQ(output, c.echo) << line;
    }
}

TEST_F(LineInput, CrLfIsOneLineEnd) {
    // If the LF after "one\r" counted as a line end of its own, the second read would return an
    // empty line instead of "two".
    type("one\r\ntwo\r\n\r\n");
    char line[128];
    ASSERT_TRUE(command::readTypedLine(line, sizeof line));
    EXPECT_STREQ(line, "one");
    ASSERT_TRUE(command::readTypedLine(line, sizeof line));
    EXPECT_STREQ(line, "two");
    ASSERT_TRUE(command::readTypedLine(line, sizeof line));
    EXPECT_STREQ(line, "");
    EXPECT_FALSE(command::readTypedLine(line, sizeof line));
}

TEST_F(LineInput, AtMost127Characters) {
    // The 13 characters past the limit are dropped, so Backspace removes the 127th x and "y" takes
    // its place: 126 x's and a "y". The 256-byte buffer shows that the limit does not come from
    // the buffer.
    type(std::string(140, 'x') + "\by\r");
    char line[256];
    ASSERT_TRUE(command::readTypedLine(line, sizeof line));
    EXPECT_EQ(std::string(line), std::string(126, 'x') + "y");
}

TEST_F(LineInput, NeverPastASmallBuffer) {
    type("abcdefgh\r");
    // Four bytes hold three characters and the terminating NUL; the remaining letters are dropped,
    // yet Enter still ends the line.
    char line[4];
    ASSERT_TRUE(command::readTypedLine(line, sizeof line));
    EXPECT_STREQ(line, "abc");
}

TEST_F(LineInput, EndOfInputIsNoLine) {
    type("");
    char line[128];
    EXPECT_FALSE(command::readTypedLine(line, sizeof line));
    EXPECT_FALSE(command::readTypedLine(line, sizeof line));
    output.clear();
    // Without Enter the text is not returned as a line. The backslash in the echo comes from the
    // Esc that the keyboard delivers when the script ends.
    type("half a line");
    EXPECT_FALSE(command::readTypedLine(line, sizeof line));
    EXPECT_EQ(output, "half a line\\\r\n");
}

TEST_F(LineInput, ControlCAbandonsTheLine) {
    type("cd\x03" "dir\r");
    char line[128];
    EXPECT_THROW(command::readTypedLine(line, sizeof line), command::CommandAbandoned);
    // Only the line being typed is lost: the keys after Ctrl-C stay in the script and form the
    // next line.
    ASSERT_TRUE(command::readTypedLine(line, sizeof line));
    EXPECT_STREQ(line, "dir");
}

TEST_F(LineInput, ControlCDuringACopyAbandonsItAndRemovesThePartCopied) {
    writeFile(diskette / "BIG.DAT", std::string(300000, 'b'));
    // The key is already waiting when the copy begins. The target must be gone afterwards and the
    // source must keep its full length.
    type("\x03");
    EXPECT_THROW(command::copyFiles("A:\\BIG.DAT", "C:\\QUILD"), command::CommandAbandoned);
    EXPECT_FALSE(fileExists(disk / "QUILD/BIG.DAT"));
    EXPECT_EQ(readFile(diskette / "BIG.DAT").size(), 300000u);
}

TEST_F(LineInput, DeletingEveryFileAsksFirst) {
    writeFile(disk / "QUILD/ONE.PDV", "1");
    writeFile(disk / "QUILD/TWO.PDV", "2");
    const char* prompt = "All files in directory will be deleted!\r\nAre you sure (Y/N)?";
    // "N", a bare Enter and the end of input all count as a refusal.
    const char* refusals[] = {"n\r", "\r", ""};
    for (const char* keys : refusals) {
        output.clear();
        type(keys);
        command::Session session{};
        EXPECT_EQ(command::runLine("DEL C:\\QUILD\\*.*", &session), 1);
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test; the echoed answer may follow the prompt.
        EXPECT_EQ(output.rfind(prompt, 0), 0u) << output;
        EXPECT_TRUE(fileExists(disk / "QUILD/ONE.PDV"));
    }
    type("y\r");
    command::Session session{};
    // A directory name alone stands for all the files in it. The files go and the directory itself
    // stays.
    EXPECT_EQ(command::runLine("DEL C:\\QUILD", &session), 0);
    EXPECT_FALSE(fileExists(disk / "QUILD/ONE.PDV"));
    EXPECT_FALSE(fileExists(disk / "QUILD/TWO.PDV"));
    EXPECT_TRUE(fileExists(disk / "QUILD"));
}

}  // namespace
