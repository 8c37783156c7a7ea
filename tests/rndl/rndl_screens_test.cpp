// The manager as a user drives it: keys from a script (pipe) or typed in tmux, the
// book as it is written, and the name finder finding what was changed.
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/rndl/book_fixture.h"
#include "tests/support/sandbox.h"
#include "tests/support/screen_text.h"
#include "tests/support/tmux.h"

namespace {

using rndl_test::defaultEntry;
using testing_support::fileExists;
using testing_support::readFile;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::runBuilt;
using testing_support::textAt;
using testing_support::TempDir;
using testing_support::writeFile;

// Extended keys as a script types them: NUL and the scan code.
std::string key(int scanCode) { return std::string(1, '\0') + static_cast<char>(scanCode); }
const std::string F1 = key(59), F3 = key(61), F5 = key(63), F6 = key(64), F7 = key(65), F9 = key(67),
                  F10 = key(68), Down = key(80);
// Enter through the fields of a default-layout entry from the given one to the end.
std::string enters(int count) { return std::string(static_cast<std::size_t>(count), '\r'); }

const std::string smith = defaultEntry({"Smith", "Ann", "1 Elm St", "Oakdale", "OH", "43001", "USA", "555-0100", "555-0101", "n"});
const std::string baker = defaultEntry({"Baker", "Bert", "", "", "", "", "", "555-0200"});

class RndlScreens : public ::testing::Test {
protected:
    RunResult run(const std::string& keys, const std::vector<std::string>& args = {},
                  std::vector<std::pair<std::string, std::string>> env = {}) {
        RunOptions options;
        options.args = args;
        options.input = keys;
        options.workingDir = dir.path();
        options.env = {{"DOS_DRIVES", "C=" + dir.path()}, {"DOS_PRN", ""}, {"DOS_DIAL", ""}};
        options.env.insert(options.env.end(), env.begin(), env.end());
        return runBuilt("RNDL", options);
    }
    std::string find(const std::string& name) {
        RunOptions options;
        options.args = {name, "ADDRESS.PBK"};
        options.workingDir = dir.path();
        options.env = {{"DOS_DRIVES", "C=" + dir.path()}};
        return runBuilt("GLIMPSER", options).output;
    }
    std::string book() { return readFile(dir / "ADDRESS.PBK"); }
    TempDir dir;
};

TEST_F(RndlScreens, AddEditAndDeleteAreWrittenAndTheFinderFindsTheResult) {
    writeFile(dir / "ADDRESS.PBK", smith + baker);
    // Add Zorn, Zed with a phone number; the entry is appended.
    ASSERT_EQ(run(F3 + "Zorn\rZed\r" + enters(5) + "555-9\r\r\r").status, 0);
    EXPECT_EQ(book(), smith + baker + defaultEntry({"Zorn", "Zed", "", "", "", "", "", "555-9"}));
    // Edit: jump to "zo", F7, the second field, a new first name, F10.
    ASSERT_EQ(run("zo" + F7 + Down + "\r\b\b\bZelda\r" + F10).status, 0);
    EXPECT_EQ(book(), smith + baker + defaultEntry({"Zorn", "Zelda", "", "", "", "", "", "555-9"}));
    // Delete Baker (the first in the list) after saying yes; a no first changes nothing.
    ASSERT_EQ(run(F5 + "n" + F5 + "y").status, 0);
    EXPECT_EQ(book(), smith + defaultEntry({"Zorn", "Zelda", "", "", "", "", "", "555-9"}));

    EXPECT_NE(find("zorn").find("Zorn, Zelda"), std::string::npos);
    EXPECT_NE(find("baker").find("No entries found by this search"), std::string::npos);
}

TEST_F(RndlScreens, EscAbandonsAnAddAndAnEditAndAnEntryNeedsAName) {
    writeFile(dir / "ADDRESS.PBK", smith);
    ASSERT_EQ(run(F3 + "Half\r\x1b").status, 0);
    ASSERT_EQ(run(F3 + enters(10)).status, 0);  // no name: refused
    ASSERT_EQ(run(F7 + "\rChanged\x1b" + "\x1b").status, 0);
    EXPECT_EQ(book(), smith);
}

TEST_F(RndlScreens, AMissingBookIsOfferedForCreation) {
    RunResult declined = run("n", {"FRIENDS"});
    EXPECT_EQ(declined.status, 0);
    EXPECT_FALSE(fileExists(dir / "FRIENDS.PBK"));
    ASSERT_EQ(run("y" + F3 + "New\r" + enters(9), {"FRIENDS"}).status, 0);
    EXPECT_EQ(readFile(dir / "FRIENDS.PBK"), defaultEntry({"New"}));
}

TEST_F(RndlScreens, AnUnreadableBookEndsWithTheFindersMessage) {
    writeFile(dir / "ADDRESS.PBK", "QUILD COMPANY RONDELLA DATA FILE\r\n99\r\n");
    RunResult result = run("");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find("Could not read file."), std::string::npos) << result.output;
    // In a terminal the message stays on the shell's screen, under what was there.
    if (!testing_support::tmuxAvailable()) return;
    testing_support::TmuxSession session("echo SHELL-BEFORE; DOS_DRIVES='C=" + dir.path() + "' " +
                                             testing_support::programPath("RNDL") + "; echo status=$?",
                                         dir.path());
    ASSERT_TRUE(session.waitFor("status=")) << session.capture();
    std::string screen = session.capture();
    EXPECT_NE(screen.find("SHELL-BEFORE\n\nCould not read file.\n\nstatus=1"), std::string::npos) << screen;
}

TEST_F(RndlScreens, PrintAndDialReachTheHostProgramsOrSayNotInstalled) {
    writeFile(dir / "ADDRESS.PBK", smith + baker);
    writeFile(dir / "dial.sh", "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/dialled\"\n");
    ASSERT_EQ(chmod((dir / "dial.sh").c_str(), 0755), 0);
    ASSERT_EQ(run(F6 + Down + F9 + "\r" + F6, {}, {{"DOS_PRN", dir / "printed.txt"}, {"DOS_DIAL", dir / "dial.sh"}}).status, 0);
    EXPECT_EQ(readFile(dir / "printed.txt"),
              "Baker, Bert                              555-0200\r\n"
              "Smith, Ann                               555-0100        555-0101\r\n"
              "Last name     Smith\r\nFirst name    Ann\r\nStreet        1 Elm St\r\nCity          Oakdale\r\n"
              "State         OH\r\nZIP code      43001\r\nCountry       USA\r\nPhone 1       555-0100\r\n"
              "Phone 2       555-0101\r\nNote          n\r\n\r\n");
    EXPECT_EQ(readFile(dir / "dialled"), "555-0100");
}

// After another writer's change the foot line still shows, whole, what was done to
// which entry; that the book was read again comes after it.
TEST_F(RndlScreens, InATerminalTheReloadNoticeKeepsTheEntrysNameInSight) {
    if (!testing_support::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    writeFile(dir / "ADDRESS.PBK", smith);
    testing_support::TmuxSession session("DOS_DRIVES='C=" + dir.path() + "' " + testing_support::programPath("RNDL"),
                                         dir.path());
    ASSERT_TRUE(session.waitFor("Smith, Ann")) << session.capture();
    writeFile(dir / "ADDRESS.PBK", smith + baker);
    session.sendKeys({"F7"});
    ASSERT_TRUE(session.waitFor("Done/Quit - F10")) << session.capture();
    session.sendKeys({"Down"});
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("Type new text")) << session.capture();
    session.sendKeys({"-l", "abel"});
    session.sendKeys({"Enter"});
    session.sendKeys({"F10"});
    ASSERT_TRUE(session.waitFor("read again")) << session.capture();
    std::string foot = " Smith, Annabel changed; read again after another program's change";
    foot.resize(80, ' ');
    EXPECT_EQ(textAt(session.capture(), 1, 25, 80), foot);
    EXPECT_EQ(book(), defaultEntry({"Smith", "Annabel", "1 Elm St", "Oakdale", "OH", "43001", "USA", "555-0100",
                                    "555-0101", "n"}) +
                          baker);
}

// The foot line says what became of a print, in a sentence of its own.
TEST_F(RndlScreens, InATerminalThePrintNoticeSaysWhatWasPrintedOrNot) {
    if (!testing_support::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    writeFile(dir / "ADDRESS.PBK", smith);
    struct Case {
        std::string printer;
        std::vector<std::string> keys;
        const char* notice;
    };
    const Case cases[] = {
        {dir / "printed.txt", {"F6"}, " The list printed"},
        {"|/nonexistent/lp", {"F6"}, " The printer did not take the list"},
        {"|/nonexistent/lp", {"Enter", "F6"}, " The printer did not take the entry"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.notice);
        testing_support::TmuxSession session("DOS_PRN='" + test.printer + "' DOS_DRIVES='C=" + dir.path() + "' " +
                                                  testing_support::programPath("RNDL"),
                                              dir.path());
        ASSERT_TRUE(session.waitFor("Smith, Ann")) << session.capture();
        for (const std::string& key : test.keys) session.sendKeys({key});
        ASSERT_TRUE(session.waitFor(test.notice)) << session.capture();
        EXPECT_EQ(textAt(session.capture(), 1, 25, 80).find(test.notice), 0u) << session.capture();
    }
}

// The list shows its columns whole, as the name finder does, with the name beside
// them taking what room is left; nothing of a row runs into the panel at column 58.
TEST_F(RndlScreens, InATerminalTheListShowsUsualNumbersWholeAndTheNameInTheRoomLeft) {
    if (!testing_support::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    struct Row {
        std::string name;    // the shown name in full
        std::size_t shown;   // how much of it at least stays in sight
        std::vector<std::string> numbers;
    };
    struct Case {
        const char* what;
        std::string book;
        std::vector<std::string> labels;
        std::vector<Row> rows;  // in list order
    };
    const std::string longName = "Featherstonehaugh-Smythe";
    const std::string fortyLong = "Abercrombie-Fitzwilliam of Wolverhampton";
    const std::vector<Case> cases = {
        {"the default layout: two phone columns of 20",
         defaultEntry({"Smith", "Ann", "", "", "", "", "", "(879) 555-0104", "(879) 555-0105"}) +
             defaultEntry({longName, "Annabelle", "", "", "", "", "", "(212) 555-0199", "+1 212 555 0198"}),
         {"Phone 1", "Phone 2"},
         {{longName + ", Annabelle", 20, {"(212) 555-0199", "+1 212 555 0198"}},
          {"Smith, Ann", 10, {"(879) 555-0104", "(879) 555-0105"}}}},
        {"an own layout with one column of 10: a name of 40 stays whole",
         "QUILD COMPANY RONDELLA DATA FILE\r\n2\r\n40 Name\r\n10 Phone\r\n5\r\n"
         "0 , -1 , 0\r\n0 , 0 , 0\r\n0 , 0 , 0\r\n0 , 0 , 0\r\n0 , 0 , 0\r\n"
         "5\r\n41\r\n-1\r\n0\r\n0\r\n0\r\n1\r\nPeople\r\n0\r\n" +
             fortyLong + "\r\n555-0104-9\r\n",
         {"Phone"},
         {{fortyLong, fortyLong.size(), {"555-0104-9"}}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        writeFile(dir / "ADDRESS.PBK", test.book);
        testing_support::TmuxSession session("DOS_DRIVES='C=" + dir.path() + "' " + testing_support::programPath("RNDL"),
                                             dir.path());
        ASSERT_TRUE(session.waitFor("F3 ........ Add")) << session.capture();
        std::string screen = session.capture();
        std::string heading = textAt(screen, 1, 3, 57);
        ASSERT_EQ(heading.rfind(" Name ", 0), 0u) << heading;
        std::vector<std::size_t> labelAt;
        for (const std::string& label : test.labels) {
            labelAt.push_back(heading.find(label));
            ASSERT_NE(labelAt.back(), std::string::npos) << heading;
        }
        for (std::size_t i = 0; i < test.rows.size(); ++i) {
            const Row& row = test.rows[i];
            std::string line = textAt(screen, 1, 4 + static_cast<int>(i), 57);
            SCOPED_TRACE(line);
            // each number whole, under its label
            for (std::size_t c = 0; c < row.numbers.size(); ++c)
                EXPECT_EQ(line.substr(labelAt[c], row.numbers[c].size() + 1), row.numbers[c] + " ");
            // the name from column 2, cut only where the first column begins
            std::string name = line.substr(1, labelAt[0] - 1);
            name.erase(name.find_last_not_of(' ') + 1);
            EXPECT_GE(name.size(), row.shown);
            EXPECT_EQ(row.name.substr(0, name.size()), name);
            EXPECT_EQ(line.substr(56, 1), " ");
        }
        EXPECT_EQ(textAt(screen, 58, 3, 1), "┌");
        session.sendKeys({"F10"});
        EXPECT_EQ(session.waitExit(), 0);
    }
}

// The foot row speaks for the screen on show: Browse's jump hint never stays on the
// screens where typing does something else.
TEST_F(RndlScreens, InATerminalEachScreensFootSaysItsOwnKeys) {
    if (!testing_support::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    writeFile(dir / "ADDRESS.PBK", smith);
    testing_support::TmuxSession session("DOS_DRIVES='C=" + dir.path() + "' " + testing_support::programPath("RNDL"),
                                         dir.path());
    struct Step {
        const char* screen;
        std::vector<std::vector<std::string>> keys;  // sendKeys calls, one after another
        const char* panelLine;  // shows once the screen is drawn
        const char* foot;
    };
    const std::vector<Step> steps = {
        {"Browse", {}, "F3 ........ Add", "Type a name to find it"},
        {"Browse, typing", {{"-l", "sm"}}, "F3 ........ Add", "Find: sm"},
        {"View", {{"Enter"}}, "F10 ...... Done", "F10 or Esc goes back to the list"},
        {"Edit, choosing", {{"F7"}}, "Done/Quit - F10", "Enter edits the chosen field; F10 writes the entry, Esc leaves it as it was"},
        {"Edit, typing", {{"Enter"}}, "Type new text", "Enter keeps the new text; Esc leaves the field as it was"},
        {"back in View", {{"Escape"}, {"Escape"}}, "F10 ...... Done", "The entry is as it was"},
        {"back in Browse", {{"F10"}}, "F3 ........ Add", "Type a name to find it"},
        {"Add", {{"F3"}}, "information in", "Enter goes to the next field, on the last adds the entry; Esc adds nothing"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.screen);
        for (const std::vector<std::string>& keys : step.keys) session.sendKeys(keys);
        ASSERT_TRUE(session.waitFor(step.panelLine)) << session.capture();
        std::string foot = std::string(" ") + step.foot;
        foot.resize(79, ' ');
        std::string screen = testing_support::waitForAt(session, 1, 25, foot);
        EXPECT_EQ(textAt(screen, 1, 25, 79), foot) << screen;
    }
    session.sendKeys({"Escape"});
    ASSERT_TRUE(session.waitFor("Nothing was added")) << session.capture();
    session.sendKeys({"F10"});
    EXPECT_EQ(session.waitExit(), 0);
    EXPECT_EQ(book(), smith);
}

TEST_F(RndlScreens, InATerminalHelpViewAddEditDeleteAndASecondWritersChangeAllWork) {
    if (!testing_support::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    writeFile(dir / "ADDRESS.PBK", smith);
    // The help text as the diskette has it, here in the directory RNDL starts in.
    writeFile(dir / "RNDLHLP.BIN", readFile(std::string(QUILD_SOURCE_DIR) + "/diskette/rndl-help.txt"));
    testing_support::TmuxSession session("DOS_PRN= DOS_DRIVES='C=" + dir.path() + "' " + testing_support::programPath("RNDL"),
                                         dir.path());
    ASSERT_TRUE(session.waitFor("Smith, Ann")) << session.capture();
    // F1: the manager's help topics; Esc comes back to the list.
    session.sendKeys({"F1"});
    ASSERT_TRUE(session.waitFor("Browsing the book")) << session.capture();
    session.sendKeys({"Escape"});
    ASSERT_TRUE(session.waitFor("F3 ........ Add")) << session.capture();
    // Without DOS_PRN there is no printer.
    session.sendKeys({"F6"});
    ASSERT_TRUE(session.waitFor("The option selected is not installed")) << session.capture();
    session.sendKeys({"Enter"});
    // View: every field with its label; F10 goes back.
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("ZIP code      43001")) << session.capture();
    session.sendKeys({"F10"});
    ASSERT_TRUE(session.waitFor("F3 ........ Add")) << session.capture();
    // An editor adds Baker while the manager has the book open.
    writeFile(dir / "ADDRESS.PBK", smith + baker);
    session.sendKeys({"F3"});
    ASSERT_TRUE(session.waitFor("Last name")) << session.capture();
    session.sendKeys({"-l", "Zorn"});
    for (int i = 0; i < 10; ++i) session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("read again")) << session.capture();
    EXPECT_NE(session.capture().find("Baker, Bert"), std::string::npos) << session.capture();
    EXPECT_EQ(book(), smith + baker + defaultEntry({"Zorn"}));

    // Edit Zorn's first name, then delete Baker after the question that names him.
    session.sendKeys({"-l", "zo"});
    session.sendKeys({"F7"});
    ASSERT_TRUE(session.waitFor("Done/Quit - F10")) << session.capture();
    session.sendKeys({"Down"});
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("Type new text")) << session.capture();
    session.sendKeys({"-l", "Zed"});
    session.sendKeys({"Enter"});
    session.sendKeys({"F10"});
    ASSERT_TRUE(session.waitFor("Zorn, Zed changed")) << session.capture();
    session.sendKeys({"-l", "ba"});
    session.sendKeys({"F5"});
    ASSERT_TRUE(session.waitFor("Delete Baker, Bert? (Y/N)")) << session.capture();
    session.sendKeys({"-l", "y"});
    ASSERT_TRUE(session.waitFor("Baker, Bert deleted")) << session.capture();
    session.sendKeys({"F10"});
    EXPECT_EQ(session.waitExit(), 0);
    EXPECT_EQ(book(), smith + defaultEntry({"Zorn", "Zed"}));
    EXPECT_NE(find("zorn").find("Zorn, Zed"), std::string::npos);
    EXPECT_NE(find("baker").find("No entries found by this search"), std::string::npos);
}

}  // namespace
