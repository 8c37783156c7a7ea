// QUILD started from a stick that is pulled while a child runs: coming back it asks
// about the drive instead of failing in silence, and goes on once the stick is back.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/support/sandbox.h"
#include "tests/support/tmux.h"

using testing_support::programPath;
using testing_support::TempDir;
using testing_support::TmuxSession;
using testing_support::writeFile;

namespace {

TEST(DrivePromptSession, StartDriveThatWentAwayIsAskedForAndUsedOnceBack) {
    if (!testing_support::tmuxAvailable()) GTEST_SKIP() << "no tmux";
    TempDir dir;
    const std::string stick = dir / "stick";
    const std::string pulled = dir / "pulled";
    testing_support::makeDirs(stick);
    // colour display, clock off, the help utility's slot alone
    std::string record(109, '\0');
    record[0] = 1;
    record[3] = 15;
    record[4] = 1;
    record[6] = 7;
    record[100] = 1;
    writeFile(stick + "/SELPREFS.DAT", record);
    // the child takes the stick out from under the selector
    writeFile(stick + "/HELP.EXE", "#!/bin/sh\nmv '" + stick + "' '" + pulled + "'\n");
    chmod((stick + "/HELP.EXE").c_str(), 0755);

    TmuxSession session("'" + programPath("QUILD") + "'", stick,
                        {{"DOS_DRIVES", "A=" + stick}, {"DOS_SOUND", "off"}, {"COMSPEC", ""},
                         {"ASAN_OPTIONS", "verify_asan_link_order=0"}});
    ASSERT_TRUE(session.waitFor("Run an application")) << session.capture();
    session.sendKeys({"F1"});
    session.sendKeys({"F1"});
    ASSERT_TRUE(session.waitFor("Press Enter to retry, ESC to abort")) << session.capture();
    std::string screen = session.capture();
    EXPECT_NE(screen.find("    Loading ...Drive A not ready\n"), std::string::npos) << screen;

    // a key other than Enter or Esc leaves the prompt standing
    session.sendKeys({"x"});
    ASSERT_EQ(std::rename(pulled.c_str(), stick.c_str()), 0);
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("Run an application")) << session.capture();
    screen = session.capture();
    EXPECT_EQ(screen.find("not ready"), std::string::npos) << screen;
    session.sendKeys({"Escape"});
    EXPECT_EQ(session.waitExit(), 0);
}

}  // namespace
