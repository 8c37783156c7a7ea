// The installed launcher, quild, as a new user meets it: the first run makes the hard
// disk and installs the suite, later runs start QUILD at once, the user's own drive map
// wins, and an installation that did not complete is tried again.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/suite/installed_suite.h"
#include "tests/support/tmux.h"

using namespace testing_support;
using suite_test::InstalledSuite;
using suite_test::runShell;
using suite_test::shellQuoted;
using suite_test::ShellResult;

namespace {

class Launcher : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(suite.installed()) << suite.installLog(); }
    // The launcher with a fresh data home and no drive map of the user's.
    std::string launch(const std::string& args, const std::string& extraEnv = "") {
        return "env -u DOS_DRIVES -u COMSPEC XDG_DATA_HOME=" + shellQuoted(xdg) + " DOS_SOUND=off " + extraEnv + " " +
               shellQuoted(suite.path("bin/quild")) + " " + args;
    }
    std::string hd() const { return xdg + "/quild/C"; }

    InstalledSuite suite;
    std::string xdg = suite.scratch("xdg");
};

TEST_F(Launcher, HelpSaysWhatItDoesAndWhereTheFilesAre) {
    ShellResult help = runShell(launch("--help"));
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("Usage: quild [--yes]"), std::string::npos) << help.output;
    EXPECT_NE(help.output.find(hd()), std::string::npos) << help.output;
    EXPECT_NE(help.output.find(suite.path("share/quild/diskette")), std::string::npos) << help.output;
    EXPECT_FALSE(fileExists(xdg)) << "--help made nothing";

    ShellResult wrong = runShell(launch("--bogus"));
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.output.find("quild: unknown argument \"--bogus\""), std::string::npos) << wrong.output;
}

// From a pipe: --yes answers INSTALL, QUILD then takes the end of its input as Esc.
TEST_F(Launcher, TheFirstRunInstallsLaterRunsStartAtOnce) {
    ShellResult first = runShell(launch("--yes"));
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("quild: making the DOS hard disk " + hd()), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("File installation is complete"), std::string::npos) << first.output;
    EXPECT_EQ(readFile(hd() + "/AUTOEXEC.BAT"), "@ECHO OFF\r\nPATH C:\\DOS\r\n");
    for (const char* name : {"QUILD.EXE", "HELP.EXE", "GLIMPSER.EXE", "RNDL.COM", "ADDRESS.PBK", "QUILDTUP.BIN"})
        EXPECT_TRUE(fileExists(hd() + "/QUILD/" + name)) << name;
    EXPECT_TRUE(fileExists(hd() + "/DOS/ASKIT.BAT"));
    EXPECT_TRUE(fileExists(hd() + "/COMMAND.COM"));
    std::string record = readFile(hd() + "/QUILD/SELPREFS.DAT");
    ASSERT_EQ(record.size(), 109u);
    EXPECT_EQ(record.substr(100), std::string("\1\1\0\0\0\0\0\1\1", 9));

    // the user's own phone book stays as it is at a later run
    writeFile(hd() + "/QUILD/ADDRESS.PBK", "Mine\r\n");
    ShellResult later = runShell(launch(""));
    EXPECT_EQ(later.status, 0) << later.output;
    EXPECT_EQ(later.output.find("quild:"), std::string::npos) << later.output;
    EXPECT_EQ(readFile(hd() + "/QUILD/ADDRESS.PBK"), "Mine\r\n");
}

TEST_F(Launcher, AnInstallationThatDidNotCompleteIsTriedAgain) {
    // N at INSTALL's drive question
    ShellResult refused = runShell("printf N | " + launch(""));
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("quild: INSTALL did not complete the installation (status 1); run quild again"),
              std::string::npos)
        << refused.output;
    ShellResult again = runShell(launch("--yes"));
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_NE(again.output.find("File installation is complete"), std::string::npos) << again.output;
}

// A first run on a disk that fills up (here a file size limit) leaves no torn file that
// the next run would take as made: the command interpreter is whole after the retry.
TEST_F(Launcher, AFirstRunOnAFullDiskLeavesNothingTornForTheNext) {
    ShellResult full = runShell("trap '' XFSZ; ulimit -f 64; " + launch("--yes"));
    EXPECT_NE(full.status, 0) << full.output;
    ShellResult again = runShell(launch("--yes"));
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_TRUE(readFile(hd() + "/COMMAND.COM") == readFile(suite.path("share/quild/diskette/COMMAND.COM")))
        << "the interpreter is the diskette's, whole";
    EXPECT_EQ(readFile(hd() + "/AUTOEXEC.BAT"), "@ECHO OFF\r\nPATH C:\\DOS\r\n");
}

TEST_F(Launcher, TheUsersDriveMapWins) {
    std::string disk = suite.scratch("mydisk");
    makeDirs(disk);
    ShellResult run = runShell(launch("--yes", "DOS_DRIVES=" + shellQuoted("C=" + disk)));
    // no -u: the variable given after env's unset wins
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fileExists(disk + "/QUILD/GLIMPSER.EXE")) << run.output;
    EXPECT_FALSE(fileExists(xdg + "/quild"));

    ShellResult noC = runShell(launch("--yes", "DOS_DRIVES=" + shellQuoted("D=" + disk)));
    EXPECT_EQ(noC.status, 1);
    EXPECT_NE(noC.output.find("quild: DOS_DRIVES maps no drive C:"), std::string::npos) << noC.output;
}

// In a real terminal: quild --yes reaches the menu, and every entry INSTALL enabled
// starts its program and comes back.
TEST_F(Launcher, TheMenuThatTheFirstRunReachesStartsEveryProgram) {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    TmuxSession session(launch("--yes"), suite.scratch(""));
    ASSERT_TRUE(session.waitFor("Quit QUILD . . .", 30000)) << session.capture();
    for (const char* row : {"QUILD Help Utility", "Phone Book Manager", "DOS Access", "QUILD Setup Utility"})
        EXPECT_NE(session.capture().find(row), std::string::npos) << row;

    // the interpreter's prompt on the last line that holds anything
    auto atThePrompt = [&] {
        for (int i = 0; i < 200; ++i) {
            std::string screen = session.capture();
            std::size_t end = screen.find_last_not_of(" \n");
            std::size_t start = screen.rfind('\n', end);
            start = start == std::string::npos ? 0 : start + 1;
            if (end != std::string::npos && screen.substr(start, end + 1 - start) == "C:\\QUILD>") {
                // the interpreter drops what was typed before it reads its line
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    };
    auto backAtTheMenu = [&] {
        EXPECT_TRUE(session.waitFor("QUILD Application Selector", 10000)) << session.capture();
        EXPECT_EQ(session.capture().find("Could not start program"), std::string::npos) << session.capture();
    };
    // Runs a menu entry whose program draws a screen of its own and ends with leaveKey;
    // a program that ends by itself before its screen is seen is fine too.
    auto runEntry = [&](const std::vector<std::string>& keys, const std::string& leaveKey) {
        for (const std::string& key : keys) session.sendKeys({key});
        for (int i = 0; i < 100; ++i) {
            std::string screen = session.capture();
            if (screen.find("Could not start program") != std::string::npos) break;
            if (screen.find("QUILD Application Selector") == std::string::npos) {
                session.sendKeys({leaveKey});
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        backAtTheMenu();
    };
    // F1: the help utility on the installed help file
    session.sendKeys({"F1"});
    session.sendKeys({"F1"});
    ASSERT_TRUE(session.waitFor("QUILD Help Topics")) << session.capture();
    session.sendKeys({"Escape"});
    backAtTheMenu();
    // F8: DOS Access, the interpreter copied to C:\COMMAND.COM
    session.sendKeys({"F8"});
    session.sendKeys({"F8"});
    ASSERT_TRUE(atThePrompt()) << session.capture();
    // ASKIT is found along the PATH of the AUTOEXEC.BAT the first run wrote
    session.sendKeys({"-l", "ASKIT SMITH"});
    session.sendKeys({"Enter"});
    // the sample book has 20 of them, one page: the finder ends by itself
    ASSERT_TRUE(session.waitFor("Thank you for using the RONDELLA name locator!")) << session.capture();
    EXPECT_NE(session.capture().find(" 20  "), std::string::npos) << session.capture();
    // keys typed before the prompt is back would be dropped
    ASSERT_TRUE(atThePrompt()) << session.capture();
    session.sendKeys({"-l", "EXIT"});
    session.sendKeys({"Enter"});
    backAtTheMenu();
    // F9 and F2, once their programs are built: each ends with Esc or F10
    if (fileExists(programPath("KNOBS"))) runEntry({"F9", "F9"}, "Escape");
    if (fileExists(programPath("RNDL"))) runEntry({"F2"}, "F10");  // highlighted first: one press runs it
    session.sendKeys({"Escape"});
    EXPECT_EQ(session.waitExit(10000), 0);
}

}  // namespace
