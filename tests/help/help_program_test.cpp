// HELP as a user starts it: from a pipe (its messages and exit statuses) and in a real
// terminal (the topics, a topic's pages, the way back and out).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/sandbox.h"
#include "tests/support/tmux.h"

using namespace testing_support;

namespace {

const std::string helpSource = std::string(QUILD_SOURCE_DIR) + "/diskette/help-topics.txt";

RunOptions optionsIn(const TempDir& dir, const std::string& input) {
    RunOptions options;
    options.workingDir = dir.path();
    options.input = input;
    options.env = {{"DOS_SOUND", "off"}, {"DOS_DRIVES", "C=" + dir.path()}};
    options.timeoutSeconds = 20;
    return options;
}

TEST(HelpPipe, AHelpFileItCannotUseIsAMessageAndStatusOne) {
    TempDir dir;
    auto result = runBuilt("HELP", optionsIn(dir, ""));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output,
              "\nUnable to open help file QUILDTUP.BIN\n"
              "Start HELP in the directory the suite is installed in, or name the file: "
              "HELP C:\\QUILD\\QUILDTUP.BIN\n");

    writeFile(dir / "EMPTY.BIN", "no topic marks here\r\n");
    auto options = optionsIn(dir, "");
    options.args = {"EMPTY.BIN"};
    result = runBuilt("HELP", options);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "\nThe help file EMPTY.BIN holds no topics\n");

    // a name from a shell's wildcard may hold control bytes: they are shown as "?"
    writeFile(dir / "E\x1b[31m.BIN", "no topic marks here\r\n");
    for (const char* name : {"E\x1b[31m.BIN", "N\x1b]0;x\x07.BIN"}) {
        options.args = {dir / name};
        result = runBuilt("HELP", options);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.output.find('\x1b'), std::string::npos) << result.output;
    }
    EXPECT_EQ(result.output.substr(0, result.output.find('\n', 1)),
              "\nUnable to open help file " + dir / "N?]0;x?.BIN");
}

TEST(HelpPipe, EscF10AndTheEndOfInputLeaveWithStatusZero) {
    const std::string f1("\0\x3b", 2), f10("\0\x44", 2), pgDn("\0\x51", 2);
    for (std::string input : {std::string("\x1b"), std::string(), f10, f1 + f1 + pgDn + "\x1b" + f10,
                              f1 + "\r" + "\x1b\x1b"}) {
        TempDir dir;
        writeFile(dir / "QUILDTUP.BIN", readFile(helpSource));
        auto result = runBuilt("HELP", optionsIn(dir, input));
        EXPECT_EQ(result.status, 0);
        // the screen is given back cleared
        EXPECT_EQ(result.output, "") << result.output;
    }
}

// The file named on the command line is read instead of the one in the directory.
TEST(HelpPipe, AHelpFileNamedOnTheCommandLine) {
    TempDir dir;
    makeDirs(dir / "DOCS");
    writeFile(dir / "DOCS/MINE.BIN", "@Mine\r\nmy text\r\n");
    auto options = optionsIn(dir, "\x1b");
    options.args = {"C:\\DOCS\\MINE.BIN"};
    EXPECT_EQ(runBuilt("HELP", options).status, 0);
}

// A help file named in UTF-8 on a UTF-8 host is a code page 437 name inside, found
// whatever the case of its accented letter.
TEST(HelpPipe, AHelpFileNamedInUtf8) {
    TempDir dir;
    writeFile(dir / "H\xC3\xBClfe.bin", "@Mine\r\nmy text\r\n");  // Hülfe.bin
    auto options = optionsIn(dir, "\x1b");
    options.env.push_back({"LC_ALL", "C.UTF-8"});
    options.args = {"H\xC3\x9CLFE.BIN"};  // HÜLFE.BIN
    EXPECT_EQ(runBuilt("HELP", options).status, 0);
}

// Installed beside HELP.EXE, the help file is found from any current directory.
TEST(HelpPipe, TheHelpFileBesideTheProgram) {
    TempDir dir;
    makeDirs(dir / "QUILD");
    std::string copy = "cp '" + programPath("HELP") + "' '" + dir / "QUILD/HELP.EXE" + "'";
    ASSERT_EQ(std::system(copy.c_str()), 0);
    std::string run = "cd '" + dir.path() + "' && DOS_DRIVES='C=" + dir.path() +
                      "' DOS_SOUND=off ./QUILD/HELP.EXE </dev/null >/dev/null 2>&1";
    EXPECT_NE(std::system(run.c_str()), 0) << "no help file anywhere yet";
    writeFile(dir / "QUILD/QUILDTUP.BIN", "@Mine\r\nmy text\r\n");
    EXPECT_EQ(std::system(run.c_str()), 0);
}

TEST(HelpTerminal, TopicsPagesAndBack) {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    writeFile(dir / "QUILDTUP.BIN", readFile(helpSource));
    TmuxSession session(programPath("HELP"), dir.path(), {{"DOS_DRIVES", "C=" + dir.path()}, {"DOS_SOUND", "off"}});
    ASSERT_TRUE(session.waitFor("The phone-book file . . .")) << session.capture();
    EXPECT_NE(session.capture().find("QUILD Help Utility"), std::string::npos);

    // F2 highlights the phone book manager's topic, Enter opens it: two pages
    session.sendKeys({"F2"});
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("Page  1 of  2")) << session.capture();
    EXPECT_NE(session.capture().find(" The phone book manager "), std::string::npos);
    session.sendKeys({"PageDown"});
    ASSERT_TRUE(session.waitFor("RNDL /EXPORT=BOOK.CSV")) << session.capture();
    EXPECT_NE(session.capture().find("Page  2 of  2"), std::string::npos) << session.capture();
    session.sendKeys({"Home"});
    ASSERT_TRUE(session.waitFor("Page  1 of  2")) << session.capture();
    session.sendKeys({"End"});
    ASSERT_TRUE(session.waitFor("Page  2 of  2")) << session.capture();

    // Esc goes back to the topics, another topic opens, F10 at the topics ends
    session.sendKeys({"Escape"});
    ASSERT_TRUE(session.waitFor("Choose a topic by pressing")) << session.capture();
    session.sendKeys({"F6"});
    session.sendKeys({"F6"});
    ASSERT_TRUE(session.waitFor("  INSTALL C:")) << session.capture();
    EXPECT_NE(session.capture().find(" Installing "), std::string::npos);
    session.sendKeys({"Escape"});
    ASSERT_TRUE(session.waitFor("Choose a topic by pressing")) << session.capture();
    session.sendKeys({"F10"});
    EXPECT_EQ(session.waitExit(), 0);
}

// The mouse: a click on a topic's row highlights it, a second opens it; a click on a key's
// name at the foot of a page is that key.
TEST(HelpTerminal, TheMouseChoosesTopicsAndPages) {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    TempDir dir;
    writeFile(dir / "QUILDTUP.BIN", readFile(helpSource));
    TmuxSession session(programPath("HELP"), dir.path(), {{"DOS_DRIVES", "C=" + dir.path()}, {"DOS_SOUND", "off"}});
    ASSERT_TRUE(session.waitFor("The phone-book file . . .")) << session.capture();
    auto click = [&](int column, int row) {
        std::string at = std::to_string(column) + ";" + std::to_string(row);
        session.sendKeys({"-l", "\033[<0;" + at + "M"});
        session.sendKeys({"-l", "\033[<0;" + at + "m"});
    };
    // the phone book manager's topic is the menu's second row, screen row 12
    click(30, 12);
    click(30, 12);
    ASSERT_TRUE(session.waitFor("Page  1 of  2")) << session.capture();
    click(9, 25);  // PgDn
    ASSERT_TRUE(session.waitFor("Page  2 of  2")) << session.capture();
    click(16, 25);  // Home
    ASSERT_TRUE(session.waitFor("Page  1 of  2")) << session.capture();
    click(28, 25);  // Esc
    ASSERT_TRUE(session.waitFor("Choose a topic by pressing")) << session.capture();
    session.sendKeys({"Escape"});
    EXPECT_EQ(session.waitExit(), 0);
}

}  // namespace
