// INSTALL in a real terminal with a shell's job control: Ctrl-Z at its question stops
// it with the terminal given back, and fg brings it back to take the answer.
#include <gtest/gtest.h>

#include <string>

#include "tests/install/install_sandbox.h"
#include "tests/support/tmux.h"

namespace {

using namespace install_tests;
using testing_support::programPath;
using testing_support::TempDir;
using testing_support::TmuxSession;

TEST(InstallSuspend, CtrlZStopsItAndFgResumesIt) {
    if (!testing_support::tmuxAvailable()) GTEST_SKIP() << "no tmux";
    InstallSandbox sandbox;
    TempDir dir;
    TmuxSession session("env PS1='PROMPT$ ' bash --norc --noprofile -i", sandbox.floppy());
    ASSERT_TRUE(session.waitFor("PROMPT$"));
    session.sendKeys({"-l", "stty -a > " + dir / "before" + "; DOS_DRIVES='A=" + sandbox.floppy() + ";C=" +
                                sandbox.hd() + "' DOS_SOUND=off " + programPath("INSTALL") + " C:"});
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("[Y/N]?")) << session.capture();
    session.sendKeys({"C-z"});
    ASSERT_TRUE(session.waitFor("Stopped")) << session.capture();
    session.sendKeys({"-l", "stty -a > " + dir / "stopped" + "; fg"});
    session.sendKeys({"Enter"});
    // the keys typed after fg are the installer's again: "N" ends it
    ASSERT_TRUE(session.waitFor("INSTALL")) << session.capture();
    session.sendKeys({"-l", "N"});
    ASSERT_TRUE(session.waitFor("Restart installation with correct drive designation.")) << session.capture();
    EXPECT_EQ(testing_support::readFile(dir / "stopped"), testing_support::readFile(dir / "before"))
        << "the terminal was given back while the installer was stopped";
    EXPECT_EQ(session.capture().find("fgN"), std::string::npos) << session.capture();
}

}  // namespace
