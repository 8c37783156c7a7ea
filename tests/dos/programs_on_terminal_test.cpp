// Each program of the suite in a real terminal: which of the terminal's modes it
// turns on while it runs (the alternate screen, mouse reporting), and that the shell
// after it finds the terminal in its own modes and colours.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/finder/finder_fixture.h"
#include "tests/support/sandbox.h"
#include "tests/support/tmux.h"

namespace {

using testing_support::programPath;
using testing_support::TempDir;
using testing_support::TmuxSession;

const char paneModes[] =
    "alt=#{alternate_on} mouse=#{mouse_any_flag}#{mouse_standard_flag}#{mouse_sgr_flag}"
    "#{mouse_button_flag} keypad=#{keypad_flag}#{keypad_cursor_flag} cursor=#{cursor_flag}";
const std::string modesGivenBack = "alt=0 mouse=0000 keypad=00 cursor=1";
const char modesInUse[] = "alt=#{alternate_on} mouse=#{mouse_any_flag}";

// The row that holds the text, as capture -e shows it, with the sequences that only
// go back to the terminal's own colours taken out.
std::string rowWithoutResets(const std::string& screen, const std::string& text) {
    std::size_t at = screen.find(text);
    if (at == std::string::npos) return "(no row with " + text + ")";
    std::size_t start = screen.rfind('\n', at);
    start = start == std::string::npos ? 0 : start + 1;
    std::size_t end = screen.find('\n', at);
    std::string row = screen.substr(start, end == std::string::npos ? std::string::npos : end - start);
    for (const char* reset : {"\033[0m", "\033[m", "\033[39m", "\033[49m", "\033[39;49m"})
        for (std::size_t p; (p = row.find(reset)) != std::string::npos;) row.erase(p, std::string(reset).size());
    return row;
}

struct ProgramCase {
    const char* name;
    const char* commandLine;  // the program and its arguments, run in the folder
    int rows;
    const char* shownWhileRunning;
    const char* modesWhileRunning;
    std::vector<std::string> keysToEnd;
    int exitStatus;
    const char* leftOnScreen;  // what stays after the program (nullptr: the shell's screen comes back)
};

class ProgramsOnTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing_support::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
        std::string record(109, '\0');
        const char colours[] = {1, 7, 0, 15, 1, 0, 7, 14, 4, 0, 1};
        for (std::size_t i = 0; i < sizeof colours; ++i) record[i] = colours[i];
        testing_support::writeFile(dir / "SELPREFS.DAT", record);
        std::string book;
        for (int i = 1; i <= 30; ++i) {
            std::string n = (i < 10 ? "0" : "") + std::to_string(i);
            book += finder_test::defaultEntry("Smith" + n, "Ann", "555-01" + n, "");
        }
        testing_support::writeFile(dir / "BOOK.PBK", book);
        testing_support::writeFile(dir / "ADRLOAD.EXE", "marks the diskette");
        // HELP's texts, from the diskette the build makes
        std::string help = testing_support::readFile(programPath("../diskette/QUILDTUP.BIN"));
        if (!help.empty()) testing_support::writeFile(dir / "QUILDTUP.BIN", help);
    }
    TempDir dir;
};

TEST_F(ProgramsOnTerminal, ModesWhileRunningAndTheTerminalsOwnAfter) {
    const ProgramCase cases[] = {
        {"QUILD", "QUILD", 25, "Run an application", "alt=1 mouse=1", {"Escape"}, 0,
         nullptr},
        {"QUILD on 24 rows", "QUILD", 24, "Run an application", "alt=1 mouse=1",
         {"Escape"}, 0, nullptr},
        // 30 matches: the pager, with the title, the last page and the key bar all shown
        {"GLIMPSER on 24 rows", "GLIMPSER smith BOOK", 24, "Press the Esc key to exit",
         "alt=0 mouse=0", {"Escape"}, 0, " 30  Smith30, Ann"},
        {"GLIMPSER", "GLIMPSER smith BOOK", 25, "Press the Esc key to exit", "alt=0 mouse=0",
         {"Escape"}, 0, " 30  Smith30, Ann"},
        {"INSTALL", "INSTALL C:", 25, "Is this OK", "alt=0 mouse=0", {"N"}, 1,
         "Restart installation"},
        {"COMMAND", "COMMAND", 25, ">", "alt=0 mouse=0", {"-l", "EXIT\r"}, 0, nullptr},
        {"KNOBS", "KNOBS", 25, "QUILD Setup Utility", "alt=1 mouse=1", {"Escape"}, 0, nullptr},
        {"RNDL", "RNDL", 25, "QUILD Phone Book Manager", "alt=1 mouse=1", {"Escape"}, 0, nullptr},
        {"HELP", "HELP", 25, "QUILD Help Topics", "alt=1 mouse=1", {"Escape"}, 0, nullptr},
    };
    for (const ProgramCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string program = c.commandLine;
        std::size_t blank = program.find(' ');
        std::string arguments = blank == std::string::npos ? "" : program.substr(blank);
        program = program.substr(0, blank);
        if (!testing_support::fileExists(programPath(program))) continue;  // not built in this tree
        std::string line = "echo SHELL-BEFORE; '" + programPath(program) + "'" + arguments +
                           "; status=$?; echo SHELL-AFTER; (exit $status)";
        TmuxSession session(line, dir.path(),
                            {{"DOS_DRIVES", "C=" + dir.path()}, {"DOS_SOUND", "off"}, {"COMSPEC", ""}}, 80,
                            c.rows);
        ASSERT_TRUE(session.waitFor(c.shownWhileRunning)) << session.capture();
        if (std::string(c.name).rfind("GLIMPSER", 0) == 0) {
            std::string screen = session.capture();
            EXPECT_NE(screen.find("QUILD RONDELLA Name Finder"), std::string::npos) << screen;
            EXPECT_NE(screen.find(" 30  Smith30, Ann"), std::string::npos) << screen;
            EXPECT_NE(screen.find(" 22  Smith22, Ann"), std::string::npos) << screen;
        }
        EXPECT_EQ(session.paneState(modesInUse), c.modesWhileRunning);
        session.sendKeys(c.keysToEnd);
        EXPECT_EQ(session.waitExit(), c.exitStatus);
        ASSERT_TRUE(session.waitFor("SHELL-AFTER"));
        EXPECT_EQ(session.paneState(paneModes), modesGivenBack);
        std::string screen = session.capture(true);
        EXPECT_EQ(rowWithoutResets(screen, "SHELL-AFTER"), "SHELL-AFTER") << "no colour of the program's";
        if (c.leftOnScreen == nullptr) {
            EXPECT_NE(screen.find("SHELL-BEFORE"), std::string::npos) << "the shell's screen is back: " << screen;
        } else {
            EXPECT_NE(session.capture().find(c.leftOnScreen), std::string::npos) << "the result stays";
        }
    }
}

}  // namespace

namespace {

// A menu program started inside QUILD's DOS Access draws on the screen QUILD has taken
// and leaves it there: the rest of the DOS session stays on QUILD's screen, and the
// shell's own screen comes back untouched when QUILD ends.
TEST_F(ProgramsOnTerminal, AMenuProgramRunFromDosAccessStaysOnTheSelectorsScreen) {
    for (const char* program : {"QUILD", "KNOBS", "COMMAND"})
        if (!testing_support::fileExists(programPath(program))) GTEST_SKIP() << program << " is not built";
    std::string record(109, '\0');
    const char colours[] = {1, 7, 0, 15, 1, 0, 7, 14, 4, 0, 1};
    for (std::size_t i = 0; i < sizeof colours; ++i) record[i] = colours[i];
    record[107] = 1;  // DOS Access
    testing_support::writeFile(dir / "SELPREFS.DAT", record);
    std::string line = "echo SHELL-BEFORE; '" + programPath("QUILD") + "'; echo SHELL-AFTER";
    TmuxSession session(line, dir.path(),
                        {{"DOS_DRIVES", "C=" + dir.path()}, {"DOS_SOUND", "off"}, {"COMSPEC", programPath("COMMAND")}});
    ASSERT_TRUE(session.waitFor("Run an application")) << session.capture();
    session.sendKeys({"F8"});
    session.sendKeys({"F8"});
    ASSERT_TRUE(session.waitFor("Type 'EXIT' to return to QUILD")) << session.capture();
    session.sendKeys({"-l", programPath("KNOBS") + "\r"});
    ASSERT_TRUE(session.waitFor("QUILD Setup Utility")) << session.capture();
    session.sendKeys({"Escape"});
    ASSERT_TRUE(session.waitFor("C:\\>")) << session.capture();
    EXPECT_EQ(session.paneState("alt=#{alternate_on}"), "alt=1") << "KNOBS put QUILD's screen away";
    session.sendKeys({"-l", "VER\r"});
    ASSERT_TRUE(session.waitFor("version")) << session.capture();
    session.sendKeys({"-l", "EXIT\r"});
    ASSERT_TRUE(session.waitFor("Run an application")) << session.capture();
    session.sendKeys({"Escape"});
    ASSERT_TRUE(session.waitFor("SHELL-AFTER")) << session.capture();
    std::string screen = session.capture();
    EXPECT_NE(screen.find("SHELL-BEFORE"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("version"), std::string::npos) << "the DOS session was written on the shell's screen: "
                                                         << screen;
    EXPECT_EQ(session.paneState(paneModes), modesGivenBack);
}

}  // namespace
