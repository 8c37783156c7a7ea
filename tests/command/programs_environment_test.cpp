// What the interpreter hands a program it starts: the words after the program's name,
// the environment as SET left it. And RD, which DOS pairs with MD.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "command/environment.h"
#include "command/run_line.h"
#include "dos/drives.h"
#include "dos/environment.h"
#include "tests/command/command_fixture.h"

namespace {

using namespace command_testing;

// Starts a small host shell script under a DOS name and reads back the report it writes, so the
// tests see arguments, directory and environment from the started program's side. Lines go through
// run() on one shared session; probeSaw() runs a line and returns the new report.
class StartedPrograms : public DrivesFixture {
protected:
    command::Session session{};
    std::string report;

    // The script puts "|" after each value: argument count, arguments, working directory,
    // variable. Without arguments that is "0|", the directory and "|unset|". The "-unset" form
    // without a colon applies only to a missing variable, so an empty one would show as nothing.
    void SetUp() override {
        DrivesFixture::SetUp();
        report = disk / "report.txt";
        // The probe records its arguments, its working directory and one variable.
        writeFile(disk / "QUILD/PROBE.COM", "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" \"$(pwd)\" \"${QUILD_GREETING-unset}\" > '" +
                                                report + "'\n");
        // The probe is run by the host through its "#!" line, which needs the execute permission.
        ASSERT_EQ(chmod((disk / "QUILD/PROBE.COM").c_str(), 0755), 0);
        // A value inherited from the environment the tests were started in would otherwise show up
        // in the reports.
        dos::unsetEnvironmentValue("QUILD_GREETING");
    }
    void TearDown() override {
        dos::unsetEnvironmentValue("QUILD_GREETING");
        DrivesFixture::TearDown();
    }

    int run(const char* line) { return command::runLine(line, &session); }

    static bool startsWith(const std::string& text, const std::string& start) {
        return text.compare(0, start.size(), start) == 0;
    }
    // The length check must come first: with a text shorter than the ending, the unsigned
    // subtraction would wrap round and compare() would throw.
    static bool endsWith(const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    }

    // Removes the previous report first, so a program that did not run cannot pass on the strength
    // of an old one.
    std::string probeSaw(const char* line) {
        std::remove(report.c_str());
        EXPECT_EQ(run(line), 0) << line << ": " << output;
        return readFile(report);
    }
};

struct ArgumentCase {
    const char* line;
    const char* words;  // the probe's count and arguments, "|" after each
};

// Blanks and tabs separate words in any number, and a "/" right after the program's name starts
// one too. Quotes do not group: "a b" in quotes arrives as two words, each with its own quote
// mark. "*" and "$(...)" arrive as plain text. Only the start of the report is compared, as
// directory and variable follow.
TEST_F(StartedPrograms, WordsAfterTheNameBecomeTheProgramsArguments) {
    const ArgumentCase cases[] = {
        {"C:\\QUILD\\PROBE", "0|"},
        {"C:\\QUILD\\PROBE SMITH C:\\QUILD\\ADDRESS.PBK", "2|SMITH|C:\\QUILD\\ADDRESS.PBK|"},
        {"c:\\quild\\probe.com \t*\t  x  ", "2|*|x|"},
        {"C:\\QUILD\\PROBE/X \"a b\"", "3|/X|\"a|b\"|"},
        {"C:\\QUILD\\PROBE $(touch PWNED);x", "2|$(touch|PWNED);x|"},
    };
    for (const ArgumentCase& test : cases) {
        EXPECT_TRUE(startsWith(probeSaw(test.line), test.words)) << test.line;
    }
    EXPECT_FALSE(fileExists(disk / "PWNED"));
}

TEST_F(StartedPrograms, BatchLinesPassTheirReplacedWordsOn) {
    writeFile(disk / "QUILD/ASK.BAT", "@echo off\r\nC:\\QUILD\\PROBE.COM %1 C:\\QUILD\\ADDRESS.PBK %2\r\n");
    // With no second word %2 leaves nothing behind, not even an empty argument, so the count is 2.
    // The closing "/" is the first character of the working directory and proves that no further
    // argument came before it.
    EXPECT_TRUE(startsWith(probeSaw("C:\\QUILD\\ASK JONES"), "2|JONES|C:\\QUILD\\ADDRESS.PBK|/"));
    EXPECT_TRUE(startsWith(probeSaw("C:\\QUILD\\ASK *  two"), "3|*|C:\\QUILD\\ADDRESS.PBK|two|/"));
}

TEST_F(StartedPrograms, SetReachesTheProgramsStartedAfterIt) {
    EXPECT_EQ(probeSaw("C:\\QUILD\\PROBE"), "0|" + disk.path() + "|unset|");
    // The name is upper-cased, and the value is everything after the first "=", with its blanks,
    // comma and second "=" kept.
    EXPECT_EQ(run("SET quild_greeting=Hello, World = 1"), 0);
    EXPECT_EQ(probeSaw("C:\\QUILD\\PROBE"), "0|" + disk.path() + "|Hello, World = 1|");
    EXPECT_EQ(run("SET QUILD_GREETING="), 0);
    EXPECT_EQ(probeSaw("C:\\QUILD\\PROBE"), "0|" + disk.path() + "|unset|");
    EXPECT_EQ(std::getenv("QUILD_GREETING"), nullptr);
}

TEST_F(StartedPrograms, SetListsEveryVariableAsNameEqualsValue) {
    // SET upper-cases names, so a lower-case one has to come in from the host. After the reload
    // the entry no longer depends on the host's variable, which is why that can be removed at
    // once.
    setenv("quild_host", "Lower Case", 1);
    dos::reloadEnvironment();
    unsetenv("quild_host");
    EXPECT_EQ(run("SET QUILD_GREETING=hi"), 0);
    output.clear();
    EXPECT_EQ(run("SET"), 0);
    std::string listed;
    // The expected text is built from the table in index order, so SET has to list the entries in
    // that same order.
    for (int i = 0; i < dos::environmentCount(); ++i) listed += std::string(dos::environmentEntry(i)) + "\r\n";
    EXPECT_EQ(output, listed);
    // The line end in front of the name makes sure the entry starts a line and is not the tail of
    // a longer name.
    EXPECT_NE(output.find("\r\nquild_host=Lower Case\r\n"), std::string::npos) << output;
    EXPECT_TRUE(endsWith(output, "\r\nQUILD_GREETING=hi\r\n")) << output;

    // a host variable removed by SET is gone from the list
    EXPECT_EQ(run("SET quild_host="), 0);  // the name is upper-cased: not the host's variable
    EXPECT_STREQ(command::environmentValue("quild_host"), "Lower Case");
    dos::unsetEnvironmentValue("quild_host");
    output.clear();
    EXPECT_EQ(run("SET"), 0);
    EXPECT_EQ(output.find("quild_host"), std::string::npos);
}

TEST_F(StartedPrograms, SetWithoutANameOrRoom) {
    for (const char* line : {"SET NOEQUALS", "SET =value"}) {
        output.clear();
        EXPECT_EQ(run(line), 1) << line;
        EXPECT_EQ(output, "Syntax error\r\n") << line;
    }
    // a line holds far less than the room, so it takes many to fill it
    std::string value(900, 'x');
    int set = 0;
    // The bound ends the loop even if the space never runs out. On the break, set is the number of
    // the variable that was refused, so numbers 0 to set - 1 are the ones stored and later
    // removed.
    for (; set < 2 * dos::environmentRoomBytes / 900; ++set) {
        std::string line = "SET QUILD_FILL" + std::to_string(set) + "=" + value;
        output.clear();
        if (run(line.c_str()) != 0) break;
    }
    EXPECT_EQ(output, "Out of environment space\r\n");
    // "QUILD_FILL0=" and 900 x's make 912 characters. With entries below 1000 bytes, more than a
    // thousandth of the room's size must have fitted.
    EXPECT_GT(set, dos::environmentRoomBytes / 1000);
    EXPECT_EQ(command::environmentValue(("QUILD_FILL" + std::to_string(set)).c_str()), nullptr);
    for (int i = 0; i < set; ++i) dos::unsetEnvironmentValue(("QUILD_FILL" + std::to_string(i)).c_str());
}

struct RemoveDirCase {
    const char* line;
    int status;
    const char* report;
};

TEST_F(StartedPrograms, RemoveDirectory) {
    makeDirs(disk / "EMPTY");
    makeDirs(disk / "Gone");
    makeDirs(disk / "FULL");
    writeFile(disk / "FULL/X.TXT", "x");
    writeFile(disk / "FILE.TXT", "f");
    const char* refused = "Invalid path, not directory,\r\nor directory not empty\r\n";
    // The cases run in order on the same disk: EMPTY is removed once and then refused as missing.
    // "C:\\QUILD\\.." is the root under another spelling. "rd\\gone" has no blank after the
    // command and finds "Gone" in spite of its case.
    const RemoveDirCase cases[] = {
        {"RD", 1, "Required parameter missing\r\n"},
        {"RD A B", 1, "Too many parameters\r\n"},
        {"RD C:\\FULL", 1, refused},
        {"RMDIR C:\\FILE.TXT", 1, refused},
        {"RD C:\\NONE", 1, refused},
        {"RD C:\\", 1, refused},
        {"RD C:\\QUILD\\..", 1, refused},
        {"RD C:\\EMPTY", 0, ""},
        {"rd\\gone", 0, ""},
        {"RD C:\\EMPTY", 1, refused},
    };
    for (const RemoveDirCase& test : cases) {
        output.clear();
        EXPECT_EQ(run(test.line), test.status) << test.line;
        EXPECT_EQ(output, test.report) << test.line;
    }
    EXPECT_FALSE(fileExists(disk / "EMPTY"));
    EXPECT_FALSE(fileExists(disk / "Gone"));
    EXPECT_TRUE(fileExists(disk / "FULL/X.TXT"));

    // the directory the drive stands in stays, so the prompt still has somewhere to be
    ASSERT_EQ(run("MD C:\\HERE"), 0);
    ASSERT_EQ(run("CD C:\\HERE"), 0);
    output.clear();
    EXPECT_EQ(run("RD C:\\HERE"), 1);
    EXPECT_EQ(output, refused);
    // Drives count from 0 for A, so 2 is C.
    EXPECT_EQ(dos::currentDosDir(2), "C:\\HERE");
}

}  // namespace
