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

class LineInput : public DrivesFixture {
protected:
    void type(const std::string& keys) {
        dos::StartOptions options;
        options.kind = dos::ProgramKind::console;
        options.endOfInput = dos::EndOfInput::escape;
        options.ctrlCIsBreak = true;
        dos::keyboardSetup(options);
        dos::useScriptedKeys(keys.data(), static_cast<int>(keys.size()));
    }
    void TearDown() override {
        type("");
        DrivesFixture::TearDown();
    }
};

struct TypedCase {
    std::string keys;
    const char* line;
    std::string echo;
};

TEST_F(LineInput, EditingKeys) {
    const TypedCase cases[] = {
        {"dir\r", "dir", "dir\r\n"},
        {"cdx\b\r", "cd", "cdx\b \b\r\n"},
        {"\b\bcd\r", "cd", "cd\r\n"},
        {"cdx\x7f\r", "cd", "cdx\b \b\r\n"},
        {"copy\033dir\r", "dir", "copy\\\r\ndir\r\n"},
        {"\033dir\r", "dir", "\\\r\ndir\r\n"},
        {std::string("c\0\x4b" "d\r", 5), "cd", "cd\r\n"},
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

TEST_F(LineInput, CrLfIsOneLineEnd) {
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
    type(std::string(140, 'x') + "\by\r");
    char line[256];
    ASSERT_TRUE(command::readTypedLine(line, sizeof line));
    EXPECT_EQ(std::string(line), std::string(126, 'x') + "y");
}

TEST_F(LineInput, NeverPastASmallBuffer) {
    type("abcdefgh\r");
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
    type("half a line");
    EXPECT_FALSE(command::readTypedLine(line, sizeof line));
    EXPECT_EQ(output, "half a line\\\r\n");
}

TEST_F(LineInput, ControlCAbandonsTheLine) {
    type("cd\x03" "dir\r");
    char line[128];
    EXPECT_THROW(command::readTypedLine(line, sizeof line), command::CommandAbandoned);
    ASSERT_TRUE(command::readTypedLine(line, sizeof line));
    EXPECT_STREQ(line, "dir");
}

TEST_F(LineInput, ControlCDuringACopyAbandonsItAndRemovesThePartCopied) {
    writeFile(diskette / "BIG.DAT", std::string(300000, 'b'));
    type("\x03");
    EXPECT_THROW(command::copyFiles("A:\\BIG.DAT", "C:\\QUILD"), command::CommandAbandoned);
    EXPECT_FALSE(fileExists(disk / "QUILD/BIG.DAT"));
    EXPECT_EQ(readFile(diskette / "BIG.DAT").size(), 300000u);
}

TEST_F(LineInput, DeletingEveryFileAsksFirst) {
    writeFile(disk / "QUILD/ONE.PDV", "1");
    writeFile(disk / "QUILD/TWO.PDV", "2");
    const char* prompt = "All files in directory will be deleted!\r\nAre you sure (Y/N)?";
    const char* refusals[] = {"n\r", "\r", ""};
    for (const char* keys : refusals) {
        output.clear();
        type(keys);
        command::Session session{};
        EXPECT_EQ(command::runLine("DEL C:\\QUILD\\*.*", &session), 1);
        EXPECT_EQ(output.rfind(prompt, 0), 0u) << output;
        EXPECT_TRUE(fileExists(disk / "QUILD/ONE.PDV"));
    }
    type("y\r");
    command::Session session{};
    EXPECT_EQ(command::runLine("DEL C:\\QUILD", &session), 0);
    EXPECT_FALSE(fileExists(disk / "QUILD/ONE.PDV"));
    EXPECT_FALSE(fileExists(disk / "QUILD/TWO.PDV"));
    EXPECT_TRUE(fileExists(disk / "QUILD"));
}

}  // namespace
