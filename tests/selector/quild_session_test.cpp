// QUILD as a user runs it: in an 80 x 25 terminal, in a folder with a setup record
// and small child programs of the test's own.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/fake_time.h"
#include "tests/support/sandbox.h"
#include "tests/support/screen_text.h"
#include "tests/support/tmux.h"

using testing_support::fakeTimePrefix;
using testing_support::fileExists;
using testing_support::programPath;
using testing_support::readFile;
using testing_support::textAt;
using testing_support::waitForAt;
using testing_support::TempDir;
using testing_support::TmuxSession;
using testing_support::writeFile;

namespace {

// A setup record: colour display, clock on, no blanking, the installer's four slots
// (help, phone book, DOS access, setup) unless told otherwise.
std::string setupRecordBytes(bool clock = true, const std::vector<int>& slots = {0, 1, 7, 8}) {
    std::string bytes(109, '\0');
    bytes[0] = 1;
    bytes[1] = 7;
    bytes[2] = 0;
    bytes[3] = 15;
    bytes[4] = 1;
    bytes[5] = 0;
    bytes[6] = 7;
    bytes[7] = 14;
    bytes[8] = 4;
    bytes[10] = clock ? 1 : 0;
    for (int slot : slots) bytes[100 + slot] = 1;
    return bytes;
}

void writeScript(const std::string& path, const std::string& body) {
    writeFile(path, "#!/bin/sh\n" + body);
    chmod(path.c_str(), 0755);
}

class QuildSession : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing_support::tmuxAvailable()) GTEST_SKIP() << "no tmux";
        writeFile(dir / "SELPREFS.DAT", setupRecordBytes());
    }

    // Runs QUILD in the folder; records the terminal modes before and after it.
    std::unique_ptr<TmuxSession> start(const std::vector<std::pair<std::string, std::string>>& env = {},
                                       const std::string& prefix = "") {
        std::string line = "(stty -a > stty.before; " + prefix + "'" + programPath("QUILD") +
                           "'; status=$?; stty -a > stty.after; exit $status)";
        // libfaketime may be preloaded; a sanitizer build must be told to let it
        std::vector<std::pair<std::string, std::string>> all = {
            {"DOS_SOUND", "off"}, {"COMSPEC", ""}, {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
        for (const auto& e : env) all.push_back(e);
        auto session = std::make_unique<TmuxSession>(line, dir.path(), all);
        EXPECT_TRUE(session->waitFor("Run an application")) << session->capture();
        return session;
    }

    // A key, then waiting for the screen to settle on a text.
    static void press(TmuxSession& session, const std::string& key) { session.sendKeys({key}); }

    TempDir dir;
};

TEST_F(QuildSession, MainScreenAsDrawn) {
    auto session = start();
    ASSERT_TRUE(session->waitFor("Phone Book Manager"));
    std::string screen = waitForAt(*session, 79, 1, "M");
    EXPECT_EQ(textAt(screen, 32, 1, 15), "QUILD Main Menu");
    // four applications: the menu's frame spans rows 9-17 and columns 18-63
    EXPECT_EQ(textAt(screen, 18, 9, 1), "╔");
    EXPECT_EQ(textAt(screen, 63, 9, 1), "╗");
    EXPECT_EQ(textAt(screen, 18, 17, 1), "╚");
    EXPECT_EQ(textAt(screen, 63, 17, 1), "╝");
    EXPECT_EQ(textAt(screen, 27, 9, 28), " QUILD Application Selector ");
    EXPECT_EQ(textAt(screen, 19, 11, 44), " QUILD Help Utility  . . . . . . . . . . F1 ");
    EXPECT_EQ(textAt(screen, 19, 12, 44), " Phone Book Manager  . . . . . . . . . . F2 ");
    EXPECT_EQ(textAt(screen, 19, 13, 44), " DOS Access. . . . . . . . . . . . . . . F8 ");
    EXPECT_EQ(textAt(screen, 19, 14, 44), " QUILD Setup Utility . . . . . . . . . . F9 ");
    EXPECT_EQ(textAt(screen, 19, 15, 44), " Quit QUILD . . . . . . . . . . . . . . F10 ");
    EXPECT_EQ(textAt(screen, 33, 23, 8), "Memory: ");
    EXPECT_EQ(textAt(screen, 9, 25, 61), "Run an application by pressing the corresponding function key");
    // the clock: date at column 2, time ending at column 79
    EXPECT_EQ(textAt(screen, 4, 1, 1), "/");
    EXPECT_EQ(textAt(screen, 7, 1, 1), "/");
    EXPECT_EQ(textAt(screen, 79, 1, 1), "M");
    press(*session, "Escape");
    EXPECT_EQ(session->waitExit(), 0);
}

TEST_F(QuildSession, EscAndF10EndWithTheTerminalGivenBack) {
    // F10 first moves the highlight to Quit; pressed again it chooses it
    for (std::vector<std::string> keys : {std::vector<std::string>{"Escape"}, {"F10", "F10"}}) {
        const std::string& key = keys[0];
        auto session = start();
        for (const auto& k : keys) press(*session, k);
        EXPECT_EQ(session->waitExit(), 0) << key;
        std::string before = readFile(dir / "stty.before");
        EXPECT_FALSE(before.empty());
        EXPECT_EQ(readFile(dir / "stty.after"), before) << key;
    }
}

TEST_F(QuildSession, QuitItemChosenWithTheArrowsAndEnter) {
    auto session = start();
    // from the phone book manager: down twice to setup, once more to Quit
    for (int i = 0; i < 3; ++i) press(*session, "Down");
    press(*session, "Enter");
    EXPECT_EQ(session->waitExit(), 0);
}

TEST_F(QuildSession, CleanChildReturnsToTheMenuAndTheRecordIsReadAgain) {
    // the help utility turns the clock off, as the setup utility might
    writeFile(dir / "NEWPREFS.DAT", setupRecordBytes(false));
    writeScript(dir / "HELP.EXE", "cp NEWPREFS.DAT SELPREFS.DAT\necho ran > help.ran\nexit 0\n");
    auto session = start({}, fakeTimePrefix("@2026-12-20 09:30:00"));
    ASSERT_TRUE(session->waitFor("12/20/26"));
    press(*session, "F1");  // moves the highlight
    press(*session, "F1");  // chooses
    ASSERT_TRUE(session->waitFor("Run an application"));
    for (int i = 0; i < 50 && !fileExists(dir / "help.ran"); ++i) usleep(100000);
    EXPECT_TRUE(fileExists(dir / "help.ran"));
    ASSERT_TRUE(session->waitFor("Phone Book Manager"));
    ASSERT_TRUE(session->waitStable());
    std::string screen = session->capture();
    EXPECT_EQ(screen.find("12/20/26"), std::string::npos) << screen;
    EXPECT_EQ(textAt(screen, 71, 1, 9), "         ");
    press(*session, "Escape");
    EXPECT_EQ(session->waitExit(), 0);
}

TEST_F(QuildSession, WhileAChildRunsTheClearedHomeWindowSaysLoading) {
    // the child keeps the terminal until the test lets it go
    writeScript(dir / "HELP.EXE", "while [ ! -f go ]; do sleep 0.05; done\nexit 0\n");
    auto session = start();
    press(*session, "F1");
    press(*session, "F1");
    std::string screen = waitForAt(*session, 1, 4, "    Loading ...");
    EXPECT_EQ(textAt(screen, 1, 4, 15), "    Loading ...") << screen;
    EXPECT_EQ(textAt(screen, 32, 1, 15), "QUILD Main Menu") << "the top row is outside the home window";
    EXPECT_EQ(screen.find("Phone Book Manager"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Run an application"), std::string::npos) << screen;
    writeFile(dir / "go", "");
    ASSERT_TRUE(session->waitFor("Phone Book Manager")) << session->capture();
    press(*session, "Escape");
    EXPECT_EQ(session->waitExit(), 0);
}

TEST_F(QuildSession, FailingMissingAndEmptySlotsReportAndCarryOn) {
    struct Case {
        const char* name;
        std::vector<int> slots;
        std::vector<const char*> keys;
        const char* message;
    };
    // The phone book manager starts highlighted, so its key chooses it at once; any
    // key more would answer the message before it could be read.
    const Case cases[] = {
        {"child ends with 1", {1}, {"F2"}, "Could not start program.  Press any key"},
        {"program missing", {2}, {"F3", "Enter"}, "Could not start program.  Press any key"},
        {"slot without a program", {4}, {"F5", "Enter"}, "Program not installed.  Press any key"},
        {"DOS access without COMSPEC", {7}, {"F8", "Enter"}, "Could not start program.  Press any key"},
    };
    writeScript(dir / "RNDL.COM", "echo ran > rndl.ran\nexit 1\n");
    for (const Case& c : cases) {
        writeFile(dir / "SELPREFS.DAT", setupRecordBytes(true, c.slots));
        auto session = start();
        for (const char* key : c.keys) press(*session, key);
        ASSERT_TRUE(session->waitFor(c.message)) << c.name << "\n" << session->capture();
        std::string screen = session->capture();
        EXPECT_EQ(textAt(screen, 2, 3, static_cast<int>(std::string(c.message).size())), c.message) << c.name;
        press(*session, "x");
        ASSERT_TRUE(session->waitFor("QUILD Application Selector")) << c.name;
        press(*session, "Escape");
        EXPECT_EQ(session->waitExit(), 0) << c.name;
    }
    EXPECT_TRUE(fileExists(dir / "rndl.ran"));
}

TEST_F(QuildSession, FailedChildLeavesTheRecordAlone) {
    writeFile(dir / "NEWPREFS.DAT", setupRecordBytes(false));
    writeScript(dir / "RNDL.COM", "cp NEWPREFS.DAT SELPREFS.DAT\nexit 1\n");
    auto session = start({}, fakeTimePrefix("@2026-12-20 09:30:00"));
    press(*session, "Enter");  // the phone book manager is highlighted first
    ASSERT_TRUE(session->waitFor("Could not start program.  Press any key"));
    press(*session, "x");
    ASSERT_TRUE(session->waitFor("Phone Book Manager"));
    ASSERT_TRUE(session->waitStable());
    EXPECT_NE(session->capture().find("12/20/26"), std::string::npos);
    press(*session, "Escape");
    EXPECT_EQ(session->waitExit(), 0);
}

// The Esc typed right after the key that starts the setup utility is the setup
// utility's, which ends on it; the selector stays at its menu.
TEST_F(QuildSession, KeysTypedAfterTheLaunchKeyGoToTheChild) {
    writeScript(dir / "KNOBS.EXE", "'" + programPath("KNOBS") + "'\necho $? > knobs.status\n");
    auto session = start();
    session->sendKeys({"F9", "F9", "Escape"});  // one write: the three arrive together
    for (int i = 0; i < 50 && !fileExists(dir / "knobs.status"); ++i) usleep(100000);
    EXPECT_EQ(readFile(dir / "knobs.status"), "0\n") << session->capture();
    ASSERT_TRUE(session->waitFor("QUILD Application Selector")) << session->capture();
    ASSERT_TRUE(session->waitStable());
    EXPECT_NE(session->capture().find("Run an application"), std::string::npos) << session->capture();
    press(*session, "Escape");
    EXPECT_EQ(session->waitExit(), 0);
}

TEST_F(QuildSession, DosAccessRunsTheInterpreterUntilExit) {
    auto session = start({{"COMSPEC", programPath("COMMAND")}});
    press(*session, "F8");
    press(*session, "F8");
    ASSERT_TRUE(session->waitFor("Type 'EXIT' to return to QUILD")) << session->capture();
    // the banner starts a line below the cleared home window's top, the menu gone
    std::string screen = session->capture();
    EXPECT_EQ(textAt(screen, 1, 3, 22), "QUILD->DOS Access.... ") << screen;
    EXPECT_EQ(textAt(screen, 1, 4, 31), "Type 'EXIT' to return to QUILD ") << screen;
    EXPECT_EQ(screen.find("Loading"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Phone Book Manager"), std::string::npos) << screen;
    session->sendKeys({"-l", "exit"});
    press(*session, "Enter");
    ASSERT_TRUE(session->waitFor("QUILD Application Selector")) << session->capture();
    EXPECT_EQ(session->capture().find("Could not start"), std::string::npos);
    press(*session, "Escape");
    EXPECT_EQ(session->waitExit(), 0);
    EXPECT_EQ(readFile(dir / "stty.after"), readFile(dir / "stty.before"));
}

TEST_F(QuildSession, ClockUnderAGivenTime) {
    struct Case {
        const char* when;
        const char* date;
        const char* time;
    };
    const Case cases[] = {
        {"2026-12-20 09:30:00", "12/20/26", "  9:30 AM"},
        {"1999-02-03 00:05:00", "02/03/99", " 12:05 AM"},
        {"2000-02-03 13:00:00", "02/03/00", "  1:00 PM"},
    };
    for (const Case& c : cases) {
        auto session = start({}, fakeTimePrefix(std::string("@") + c.when));
        ASSERT_TRUE(session->waitFor(c.date)) << c.when << "\n" << session->capture();
        std::string screen = waitForAt(*session, 71, 1, c.time);
        EXPECT_EQ(textAt(screen, 2, 1, 8), c.date);
        EXPECT_EQ(textAt(screen, 71, 1, 9), c.time);
        press(*session, "Escape");
        EXPECT_EQ(session->waitExit(), 0);
    }
}

TEST_F(QuildSession, MouseClicksMoveAndChoose) {
    writeScript(dir / "RNDL.COM", "echo ran > rndl.ran\nexit 1\n");
    auto session = start();
    // the help utility's row, screen row 11: one click moves there, a second chooses;
    // the help program is missing, so the choice reports it
    const std::string pressAt = "\033[<0;40;11M";
    const std::string releaseAt = "\033[<0;40;11m";
    session->sendKeys({"-l", pressAt});
    session->sendKeys({"-l", releaseAt});
    ASSERT_TRUE(session->waitStable());
    session->sendKeys({"-l", pressAt});
    session->sendKeys({"-l", releaseAt});
    ASSERT_TRUE(session->waitFor("Could not start program.  Press any key")) << session->capture();
    EXPECT_FALSE(fileExists(dir / "rndl.ran"));
    // any click goes on
    session->sendKeys({"-l", "\033[<0;1;1M"});
    session->sendKeys({"-l", "\033[<0;1;1m"});
    ASSERT_TRUE(session->waitFor("QUILD Application Selector"));
    // both buttons together are Esc
    session->sendKeys({"-l", "\033[<0;5;5M"});
    session->sendKeys({"-l", "\033[<2;5;5M"});
    usleep(300000);  // held together for a moment, as a hand does
    session->sendKeys({"-l", "\033[<0;5;5m"});
    session->sendKeys({"-l", "\033[<2;5;5m"});
    EXPECT_EQ(session->waitExit(), 0) << session->capture();
}

TEST_F(QuildSession, StartedInADirectoryTooDeepForTheFullPath) {
    // DOS_DRIVES makes the temp folder C:\, so the start directory is known exactly
    std::string deep = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    testing_support::makeDirs(dir / deep);
    writeFile(dir / (deep + "/SELPREFS.DAT"), setupRecordBytes());
    writeScript(dir / (deep + "/HELP.EXE"), "echo ran > help.ran\nexit 0\n");
    std::string line = "cd '" + deep + "' && '" + programPath("QUILD") + "'";
    TmuxSession session(line, dir.path(), {{"DOS_SOUND", "off"}, {"DOS_DRIVES", "C=" + dir.path()}});
    ASSERT_TRUE(session.waitFor("QUILD Application Selector")) << session.capture();
    session.sendKeys({"F1"});
    session.sendKeys({"F1"});
    for (int i = 0; i < 50 && !fileExists(dir / (deep + "/help.ran")); ++i) usleep(100000);
    EXPECT_TRUE(fileExists(dir / (deep + "/help.ran")));
    ASSERT_TRUE(session.waitFor("QUILD Application Selector"));
    EXPECT_EQ(session.capture().find("Could not start"), std::string::npos);
    session.sendKeys({"Escape"});
    EXPECT_EQ(session.waitExit(), 0);
}

TEST_F(QuildSession, BlankerStartsAfterTheDelayAndAKeyBringsTheMenuBack) {
    std::string record = setupRecordBytes();
    record[11] = 1;  // one minute
    writeFile(dir / "SELPREFS.DAT", record);
    // ten times as fast: the minute turns a second after the start
    auto session = start({}, fakeTimePrefix("@2026-12-20 09:30:50 x10"));
    std::string screen;
    bool blanked = false;
    for (int i = 0; i < 100 && !blanked; ++i) {
        usleep(100000);
        screen = session->capture();
        blanked = screen.find("QUILD Main Menu") == std::string::npos && screen.find("┌───────┐") != std::string::npos;
    }
    ASSERT_TRUE(blanked) << screen;
    EXPECT_NE(screen.find("│ 09:31 │"), std::string::npos) << screen;
    // F10 ends the blanker and is discarded: it neither moves nor chooses
    press(*session, "F10");
    ASSERT_TRUE(session->waitFor("QUILD Main Menu")) << session->capture();
    press(*session, "F10");
    ASSERT_TRUE(session->waitStable());
    EXPECT_EQ(session->waitExit(300), -1) << "one F10 after the blanker only moves the highlight";
    press(*session, "F10");
    EXPECT_EQ(session->waitExit(), 0);
}

}  // namespace
