// Splitting lines into command names, arguments and switches, and the name helpers
// that COPY, REN and the program search build paths with.
#include <gtest/gtest.h>

#include <string>

#include "command/command_line.h"

namespace {

// One input line and the exact strings expected from it. Blanks inside the arguments count, as the
// comparison is byte for byte.
struct SplitCase {
    const char* line;
    const char* name;
    const char* arguments;
};

TEST(SplitCommandLine, NameEndsAtBlankTabOrSwitch) {
    // A slash or backslash can end the name and then stays with the arguments: DIR/W gives DIR and
    // /W. The dot depends on the command: cd.. leaves both dots to the arguments, while echo.text
    // keeps one dot in the name and passes on text. A path such as A:\TOOLS\PROBE stays whole.
    const SplitCase cases[] = {
        {"COPY A:\\RNDL.COM C:\\QUILD", "COPY", "A:\\RNDL.COM C:\\QUILD"},
        {"  copy\tA:\\X   C:\\  ", "copy", "A:\\X   C:\\"},
        {"COPY A:\\RNDL.COM             C:\\QUILD", "COPY", "A:\\RNDL.COM             C:\\QUILD"},
        {"DIR/W", "DIR", "/W"},
        {"CD\\", "CD", "\\"},
        {"cd..", "cd", ".."},
        {"CHDIR\\QUILD", "CHDIR", "\\QUILD"},
        {"ECHO.", "ECHO.", ""},
        {"echo.text", "echo.", "text"},
        {"md\\new", "md", "\\new"},
        {"COMMAND.COM", "COMMAND.COM", ""},
        {"RNDL.COM %1", "RNDL.COM", "%1"},
        {"C:", "C:", ""},
        {"A:\\TOOLS\\PROBE arg", "A:\\TOOLS\\PROBE", "arg"},
        {"", "", ""},
        {" \t ", "", ""},
    };
    for (const SplitCase& c : cases) {
        command::CommandLine parts{};
        command::splitCommandLine(c.line, &parts);
        EXPECT_STREQ(parts.name, c.name) << c.line;
        EXPECT_STREQ(parts.arguments, c.arguments) << c.line;
    }
}

TEST(SplitArguments, WordsAndSwitchesApart) {
    command::Arguments words{};
    command::splitArguments("A:\\*.PDV /Y\tC:\\QUILD /-Y /b", &words);
    ASSERT_EQ(words.count, 2);
    EXPECT_STREQ(words.words[0], "A:\\*.PDV");
    EXPECT_STREQ(words.words[1], "C:\\QUILD");
    ASSERT_EQ(words.switchCount, 3);
    EXPECT_STREQ(words.switches[0], "/Y");
    EXPECT_STREQ(words.switches[1], "/-Y");
    EXPECT_STREQ(words.switches[2], "/b");
    EXPECT_FALSE(words.tooMany);
}

TEST(SplitArguments, HostPathIsAWordNotASwitch) {
    command::Arguments words{};
    // A leading slash alone does not make a switch: this word begins as /Y does but has more
    // slashes inside, and must land in words.
    command::splitArguments("/tmp/disk/ONE.PDV C:\\", &words);
    ASSERT_EQ(words.count, 2);
    EXPECT_STREQ(words.words[0], "/tmp/disk/ONE.PDV");
    EXPECT_EQ(words.switchCount, 0);
}

TEST(SplitArguments, MoreWordsThanTheTableHoldsAreFlagged) {
    std::string many;
    // Three words more than the table holds, so count must stop at maxArguments and tooMany has to
    // tell that words were dropped.
    for (int i = 0; i < command::maxArguments + 3; ++i) {
        many += "W" + std::to_string(i) + " ";
    }
    command::Arguments words{};
    command::splitArguments(many.c_str(), &words);
    EXPECT_EQ(words.count, command::maxArguments);
    EXPECT_TRUE(words.tooMany);
}

TEST(SplitArguments, OverlongWordIsCutToItsField) {
    std::string longWord(3000, 'X');
    command::Arguments words{};
    command::splitArguments(longWord.c_str(), &words);
    ASSERT_EQ(words.count, 1);
    // One byte of the field goes to the terminating null, so wordSize - 1 of the 3000 characters
    // remain.
    EXPECT_EQ(std::string(words.words[0]).size(), command::wordSize - 1);
}

TEST(TrimLine, DropsBlanksTabsAndLineEnds) {
    // trimLine shortens the text in place, so it needs a writable array and not a string literal.
    char line[] = " \t COPY A B \t\r\n";
    command::trimLine(line);
    EXPECT_STREQ(line, "COPY A B");
    char blank[] = "   ";
    command::trimLine(blank);
    EXPECT_STREQ(blank, "");
}

}  // namespace
