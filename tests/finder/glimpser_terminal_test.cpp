// GLIMPSER in a real pseudo-terminal: the prompt, the pager's keys as a terminal
// sends them, the last screen left standing, and the terminal's modes given back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/finder/finder_fixture.h"
#include "tests/support/sandbox.h"
#include "tests/support/tmux.h"

using namespace testing_support;

namespace {

class GlimpserTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
        ASSERT_TRUE(fileExists(programPath("GLIMPSER")));
        std::string bytes;
        for (int i = 1; i <= 30; ++i) {
            std::string n = (i < 10 ? "0" : "") + std::to_string(i);
            bytes += finder_test::defaultEntry("Smith" + n, "Ann", "555-01" + n, "");
        }
        bytes += finder_test::defaultEntry("Jones", "Bob", "555-0999", "");
        writeFile(dir / "BOOK.PBK", bytes);
    }
    // The shell notes the terminal's modes, then runs GLIMPSER with these arguments.
    std::string commandLine(const std::string& args) {
        return "stty -a > " + dir / "before" + "; " + programPath("GLIMPSER") + " " + args;
    }
    TempDir dir;
};

TEST_F(GlimpserTerminal, PromptPagerAndFarewell) {
    TmuxSession session(commandLine("'*' book"), dir.path(), {{"DOS_DRIVES", "C=" + dir.path()}});
    ASSERT_TRUE(session.waitFor("Enter name for search:")) << session.capture();
    EXPECT_NE(session.capture().find("QUILD RONDELLA Name Finder - "), std::string::npos);
    session.sendKeys({"-l", "smith"});
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("Press the Esc key to exit")) << session.capture();
    // The live list ends on the page of matches 22 to 30.
    EXPECT_NE(session.capture().find(" 30  Smith30, Ann"), std::string::npos);
    EXPECT_EQ(session.capture().find("  1  Smith01"), std::string::npos);

    session.sendKeys({"Home"});
    ASSERT_TRUE(session.waitFor("  1  Smith01, Ann")) << session.capture();
    session.sendKeys({"PageDown"});
    ASSERT_TRUE(session.waitFor(" 30  Smith30, Ann")) << session.capture();
    EXPECT_NE(session.capture().find(" 10  Smith10, Ann"), std::string::npos);
    session.sendKeys({"End"});  // already there: nothing changes
    session.sendKeys({"PageUp"});
    ASSERT_TRUE(session.waitFor("  1  Smith01, Ann")) << session.capture();

    session.sendKeys({"Escape"});
    EXPECT_EQ(session.waitExit(), 0);
    // The last screen and the farewell stay; the modes are as they were.
    std::string screen = session.capture();
    EXPECT_NE(screen.find("Thank you for using the RONDELLA name locator!"), std::string::npos) << screen;
    EXPECT_NE(screen.find(" 21  Smith21, Ann"), std::string::npos) << screen;
    EXPECT_EQ(session.sttySettings(), readFile(dir / "before"));
}

TEST_F(GlimpserTerminal, KeysTypedBeforeThePromptAreDropped) {
    // Typed while the shell still sleeps, so they wait in the terminal before the
    // field is there.
    TmuxSession session("sleep 1; " + programPath("GLIMPSER") + " '*' book", dir.path(),
                        {{"DOS_DRIVES", "C=" + dir.path()}});
    session.sendKeys({"-l", "jones"});
    ASSERT_TRUE(session.waitFor("Enter name for search:")) << session.capture();
    session.sendKeys({"-l", "smith01"});
    session.sendKeys({"Enter"});
    EXPECT_TRUE(session.waitFor("  1  Smith01, Ann")) << session.capture();
    EXPECT_EQ(session.waitExit(), 0);
}

TEST_F(GlimpserTerminal, CtrlCEndsTheRunAndGivesTheTerminalBack) {
    const struct {
        const char* args;
        const char* waitingFor;
    } cases[] = {
        {"smith book", "Press the Esc key to exit"},
        {"'*' book", "Enter name for search:"},
        // A scan that never ends and never finds: the screen is shown while it runs
        // and the break is noticed though no key is read.
        {"smith zero", "QUILD RONDELLA Name Finder - "},
    };
    // 64 GiB of zeros that take no room: a scan that outlasts the test.
    writeFile(dir / "ZERO.PBK", "");
    std::filesystem::resize_file(dir / "ZERO.PBK", 64ULL << 30);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        TmuxSession session(commandLine(c.args), dir.path(), {{"DOS_DRIVES", "C=" + dir.path()}});
        ASSERT_TRUE(session.waitFor(c.waitingFor)) << session.capture();
        session.sendKeys({"C-c"});
        EXPECT_EQ(session.waitExit(), 0);
        EXPECT_EQ(session.sttySettings(), readFile(dir / "before"));
        EXPECT_NE(session.capture().find(c.waitingFor), std::string::npos);
    }
}

TEST_F(GlimpserTerminal, FailureMessageStaysAfterTheEnd) {
    TmuxSession session(commandLine("smith c:nothing"), dir.path(), {{"DOS_DRIVES", "C=" + dir.path()}});
    EXPECT_EQ(session.waitExit(), 0);
    EXPECT_TRUE(session.waitFor("Search file C:NOTHING not found")) << session.capture();
    EXPECT_EQ(session.sttySettings(), readFile(dir / "before"));
}

}  // namespace
