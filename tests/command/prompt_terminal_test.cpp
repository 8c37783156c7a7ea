// COMMAND's prompt in a real terminal: the line editor's keys as a user presses them,
// Ctrl-Z as DOS's end-of-file character; and, end to end, QUILD's DOS Access after a
// plain installation finding ASKIT by the PATH that INSTALL put in AUTOEXEC.BAT.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/sandbox.h"
#include "tests/support/tmux.h"

namespace {

using testing_support::programPath;
using testing_support::RunOptions;
using testing_support::runBuilt;
using testing_support::TempDir;
using testing_support::TmuxSession;

class PromptTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing_support::tmuxAvailable()) GTEST_SKIP() << "no tmux";
    }
};

TEST_F(PromptTerminal, LineEditorKeys) {
    TempDir disk;
    TmuxSession session("'" + programPath("COMMAND") + "'", disk.path(), {{"DOS_DRIVES", "C=" + disk.path()}});
    ASSERT_TRUE(session.waitFor("C:\\>")) << session.capture();
    session.sendKeys({"-l", "echo hello"});
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("hello\n")) << session.capture();
    // F3: the last line again
    session.sendKeys({"F3"});
    session.sendKeys({"Enter"});
    // F1 twice, then F2 and "l" copies up to the first "l" after them: "echo he"
    session.sendKeys({"F1"});
    session.sendKeys({"F1"});
    session.sendKeys({"F2"});
    session.sendKeys({"-l", "l"});
    session.sendKeys({"-l", "y"});
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("C:\\>echo hey")) << session.capture();
    // Up brings back an earlier line; Left and a character write over one; Home, End
    session.sendKeys({"Up"});
    session.sendKeys({"Up"});
    session.sendKeys({"Left"});
    session.sendKeys({"Left"});
    session.sendKeys({"-l", "L"});
    session.sendKeys({"Home"});
    session.sendKeys({"-l", "E"});
    session.sendKeys({"End"});
    session.sendKeys({"-l", "!"});
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("helLo!")) << session.capture();
    // Ctrl-Z is a character here, not a suspend: the line runs and fails
    session.sendKeys({"C-z"});
    ASSERT_TRUE(session.waitFor("C:\\>^Z")) << session.capture();
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("Bad command or file name")) << session.capture();
    session.sendKeys({"-l", "exit"});
    session.sendKeys({"Enter"});
    EXPECT_EQ(session.waitExit(), 0);
    std::string screen = session.capture();
    EXPECT_NE(screen.find("C:\\>echo hello\nhello\n\nC:\\>echo hello\nhello\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("C:\\>Echo helLo!\nhelLo!"), std::string::npos) << screen;
}

// After INSTALL on the demo's sandbox, with no PATH set by hand: F8 twice in QUILD,
// ASKIT SMITH finds the entry in the installed phone book, EXIT comes back to the menu.
TEST_F(PromptTerminal, DosAccessFindsAskitAfterAPlainInstallation) {
    TempDir dir;
    std::string make = std::string(QUILD_SOURCE_DIR) + "/tools/make-sandbox.sh '" + dir.path() + "' '" +
                       QUILD_BIN_DIR + "/..' > /dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
    std::string drives = "A=" + dir / "floppy" + ";C=" + dir / "hd";
    RunOptions install;
    install.workingDir = dir / "floppy";
    install.args = {"C:"};
    install.input = "Y\r\r  ";
    install.env = {{"DOS_DRIVES", drives}, {"COMSPEC", programPath("COMMAND")}, {"DOS_SOUND", "off"}};
    install.timeoutSeconds = 60;
    ASSERT_EQ(runBuilt("INSTALL", install).status, 0);

    // the shell in the window keeps the host's PATH, as a user's shell does
    TmuxSession session("./QUILD.EXE", dir / "hd/QUILD",
                        {{"DOS_DRIVES", drives}, {"COMSPEC", programPath("COMMAND")}, {"DOS_SOUND", "off"},
                         {"DOS_MOUSE", "off"}});
    ASSERT_TRUE(session.waitFor("DOS Access")) << session.capture();
    session.sendKeys({"F8"});
    session.sendKeys({"F8"});
    ASSERT_TRUE(session.waitFor("C:\\QUILD>")) << session.capture();
    session.sendKeys({"-l", "ASKIT SMITH"});
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("Smith")) << session.capture();
    EXPECT_EQ(session.capture().find("Bad command or file name"), std::string::npos) << session.capture();
    // the matches fill one page, so the finder ends by itself: no key for it
    ASSERT_TRUE(session.waitFor("Thank you for using the RONDELLA name locator!")) << session.capture();
    ASSERT_TRUE(session.waitStable()) << session.capture();
    session.sendKeys({"-l", "EXIT"});
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("QUILD Application Selector")) << session.capture();
    session.sendKeys({"Escape"});
    EXPECT_EQ(session.waitExit(), 0);
}

}  // namespace
