// The two batch files the installer writes, run through the built COMMAND the way a
// user types them: ASKIT starts the name finder on the installed phone book with the
// name given, RONDELLA changes to the installation directory and starts the phone book
// manager with its argument.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/sandbox.h"
#include "tests/support/tmux.h"

namespace {

using testing_support::makeDirs;
using testing_support::readFile;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::runBuilt;
using testing_support::TempDir;
using testing_support::TmuxSession;
using testing_support::writeFile;

// Byte for byte as the installer writes them for drive C: and \QUILD: CR LF between
// the lines, none after the last.
const char* const askitBat =
    "echo off\r\n"
    "if .%1 == . goto noname\r\n"
    "C:\\QUILD\\GLIMPSER.EXE %1 C:\\QUILD\\ADDRESS.PBK\r\n"
    "goto end\r\n"
    ":noname\r\n"
    "C:\\QUILD\\GLIMPSER.EXE * C:\\QUILD\\ADDRESS.PBK\r\n"
    ":end\r\n"
    "echo on";
const char* const rondellaBat = "C:\r\ncd \\QUILD\r\nRNDL.COM %1";

struct Person {
    const char* last;
    const char* first;
    const char* phone;  // list column 1
    const char* fax;    // list column 2
};

// The default layout, no descriptor: ten lines an entry, last name, first name, two
// street lines, city, state, postal code, two telephone numbers and a note.
std::string phoneBook(const std::vector<Person>& people) {
    std::string bytes;
    for (const Person& p : people) {
        for (const char* field : {p.last, p.first, "1 Main Street", "Suite 2", "Springfield", "IL", "62701", p.phone,
                                  p.fax, "met at the fair"}) {
            bytes += std::string(field) + "\r\n";
        }
    }
    return bytes;
}

class InstalledBatchFiles : public ::testing::Test {
protected:
    TempDir diskette;
    TempDir disk;

    void SetUp() override {
        // Tests before may have left this process in a drive directory since removed;
        // the shells that tmux and popen start must not begin there.
        ASSERT_EQ(chdir("/"), 0);
        makeDirs(disk / "QUILD");
        makeDirs(disk / "BAT");
        writeFile(disk / "BAT/ASKIT.BAT", askitBat);
        writeFile(disk / "BAT/RONDELLA.BAT", rondellaBat);
        writeFile(disk / "QUILD/GLIMPSER.EXE", readFile(testing_support::programPath("GLIMPSER")));
        ASSERT_EQ(chmod((disk / "QUILD/GLIMPSER.EXE").c_str(), 0755), 0);
        writeFile(disk / "QUILD/ADDRESS.PBK", phoneBook({
                                                   {"Smith", "John", "555-0101", "555-0191"},
                                                   {"Jones", "Mary", "555-0102", "555-0192"},
                                                   {"Goldsmith", "Anna", "555-0103", "555-0193"},
                                                   {"Brown", "Smithy", "555-0104", "555-0194"},
                                               }));
    }

    // COMMAND /C line, started on the diskette drive with the batch directory on PATH;
    // standard input and output are pipes.
    RunResult command(const std::string& line, const std::string& keys = "") {
        RunOptions options;
        options.args = {"/C", line};
        options.input = keys;
        options.workingDir = diskette.path();
        options.env = {{"DOS_DRIVES", "A=" + diskette.path() + ";C=" + disk.path()},
                       {"PATH", "C:\\BAT"},
                       {"TERM", "xterm"}};
        options.timeoutSeconds = 20;
        return runBuilt("COMMAND", options);
    }
};

// The result lines of the name finder's screen dump: those that carry a number.
std::vector<std::string> resultLines(const std::string& dump) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < dump.size()) {
        std::size_t end = dump.find('\n', start);
        if (end == std::string::npos) end = dump.size();
        std::string line = dump.substr(start, end - start);
        if (line.find("555-01") != std::string::npos) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

TEST_F(InstalledBatchFiles, AskitWithANameListsItsEntries) {
    RunResult result = command("ASKIT smith");
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(resultLines(result.output),
              (std::vector<std::string>{
                  "  1  Smith, John                              555-0101        555-0191",
                  "  2  Goldsmith, Anna                          555-0103        555-0193",
                  "  3  Brown, Smithy                            555-0104        555-0194",
              }))
        << result.output;
    EXPECT_NE(result.output.find("Thank you for using the RONDELLA name locator!"), std::string::npos)
        << result.output;
    EXPECT_EQ(result.output.find("Jones"), std::string::npos) << result.output;
}

// In a terminal, as a person answers the finder's prompt once it shows.
TEST_F(InstalledBatchFiles, AskitWithoutANameLetsTheFinderAskForIt) {
    if (!testing_support::tmuxAvailable()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    // PATH for COMMAND alone: the shell around it still needs the host's
    TmuxSession session("PATH='C:\\BAT' " + testing_support::programPath("COMMAND") + " /C ASKIT", diskette.path(),
                        {{"DOS_DRIVES", "A=" + diskette.path() + ";C=" + disk.path()}, {"DOS_MOUSE", "off"}});
    ASSERT_TRUE(session.waitFor("Enter name for search:")) << session.capture();
    session.sendKeys({"-l", "jones"});
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("Thank you for using the RONDELLA name locator!")) << session.capture();
    EXPECT_EQ(session.waitExit(), 0);
    EXPECT_EQ(resultLines(session.capture()),
              (std::vector<std::string>{
                  "  1  Jones, Mary                              555-0102        555-0192",
              }))
        << session.capture();
}

TEST_F(InstalledBatchFiles, RondellaStartsThePhoneBookManagerInItsDirectory) {
    std::string report = disk / "rndl-report.txt";
    writeFile(disk / "QUILD/RNDL.COM",
              "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" \"$(pwd)\" > '" + report + "'\n");
    ASSERT_EQ(chmod((disk / "QUILD/RNDL.COM").c_str(), 0755), 0);
    struct Case {
        const char* line;
        std::string seen;
    };
    const Case cases[] = {
        {"RONDELLA FRIENDS.PBK", "1|FRIENDS.PBK|" + disk.path() + "/QUILD|"},
        {"rondella", "0|" + disk.path() + "/QUILD|"},
    };
    for (const Case& c : cases) {
        std::remove(report.c_str());
        RunResult result = command(c.line);
        EXPECT_EQ(result.status, 0) << c.line << ": " << result.output << result.errors;
        EXPECT_EQ(readFile(report), c.seen) << c.line;
    }
}

}  // namespace
