// COMMAND on a UTF-8 host: a host file with a UTF-8 name is listed by DIR and opened by
// TYPE under its code page 437 name, and what the interpreter hands its children goes
// out in UTF-8, so that a chain of interpreters passes a name on unchanged.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/sandbox.h"
#include "tests/support/tmux.h"

namespace {

using testing_support::makeDirs;
using testing_support::programPath;
using testing_support::readFile;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::runBuilt;
using testing_support::TempDir;
using testing_support::TmuxSession;
using testing_support::writeFile;

const std::string muellerHost = "M\xC3\xBCller.txt";      // the host's name, UTF-8
const std::string muellerListed = "M\xC3\xBCLLER   TXT";  // DIR's line on a UTF-8 terminal

class Utf8Host : public ::testing::Test {
protected:
    TempDir disk;

    void SetUp() override {
        makeDirs(disk / "BIN");
        // the file's text is code page 437, as a DOS editor wrote it
        writeFile(disk / muellerHost, "Gr\x81\xE1" "e aus K\x94ln\r\n");
    }
    std::vector<std::pair<std::string, std::string>> env(const std::string& lang = "C.UTF-8") {
        return {{"DOS_DRIVES", "C=" + disk.path()}, {"PATH", "C:\\BIN"},
                {"LC_ALL", ""}, {"LC_CTYPE", ""}, {"LANG", lang}};
    }
    RunResult run(const std::string& line, const std::string& lang = "C.UTF-8") {
        RunOptions options;
        options.args = {"/C", line};
        options.workingDir = disk.path();
        options.env = env(lang);
        options.env.push_back({"QUILD_FAR", "\xE6\x97\xA5\xE6\x9C\xAC"});
        options.timeoutSeconds = 20;
        return runBuilt("COMMAND", options);
    }
    void script(const std::string& name, const std::string& body) {
        writeFile(disk / ("BIN/" + name), "#!/bin/sh\n" + body);
        ASSERT_EQ(chmod((disk / ("BIN/" + name)).c_str(), 0755), 0);
    }
};

TEST_F(Utf8Host, DirListsAndTypeOpensAUtf8NameInATerminal) {
    if (!testing_support::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    TmuxSession session(programPath("COMMAND"), disk.path(), env());
    ASSERT_TRUE(session.waitFor("C:\\>"));
    session.sendKeys({"-l", "dir *.txt"});
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor(muellerListed)) << session.capture();
    session.sendKeys({"-l", "type m\xC3\xBCller.txt"});  // typed in UTF-8, as the terminal sends it
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("\nGr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln\n")) << session.capture();
    session.sendKeys({"-l", "exit"});
    session.sendKeys({"Enter"});
    EXPECT_EQ(session.waitExit(), 0);
}

TEST_F(Utf8Host, NamesOnTheCommandLineAreCodePage437Inside) {
    RunResult listing = run("DIR *.TXT");
    EXPECT_NE(listing.output.find("M\x81LLER   TXT"), std::string::npos) << listing.output;
    RunResult typed = run("TYPE M\xC3\x9CLLER.TXT");  // letter case aside: Ü finds ü
    EXPECT_EQ(typed.status, 0) << typed.output;
    EXPECT_EQ(typed.output, "Gr\x81\xE1" "e aus K\x94ln\r\n");
    RunResult copied = run("COPY m\xC3\xBCller.txt \xC3\x85SA.TXT");
    EXPECT_EQ(copied.status, 0) << copied.output;
    EXPECT_EQ(readFile(disk / "\xC3\x85SA.TXT"), "Gr\x81\xE1" "e aus K\x94ln\r\n");
}

TEST_F(Utf8Host, ANameWithoutACodePageFormIsListedButNotOpened) {
    writeFile(disk / "\xE6\x97\xA5\xE6\x9C\xAC.txt", "far east");
    RunResult listing = run("DIR *.TXT");
    EXPECT_NE(listing.output.find("??       TXT"), std::string::npos) << listing.output;
    RunResult typed = run("TYPE \xE6\x97\xA5\xE6\x9C\xAC.txt");
    EXPECT_NE(typed.status, 0);
    EXPECT_EQ(typed.output.find("far east"), std::string::npos) << typed.output;
    RunResult deleted = run("DEL ??.TXT");
    EXPECT_EQ(readFile(disk / "\xE6\x97\xA5\xE6\x9C\xAC.txt"), "far east") << deleted.output;
}

// A host program gets UTF-8; another interpreter in between turns it into code page 437
// and back, and the environment the user gave arrives with its own bytes.
TEST_F(Utf8Host, ChildrenGetArgumentsAndEnvironmentInUtf8) {
    std::string report = disk / "report.txt";
    script("SHOW", "printf '%s|' \"$@\" \"$GREETING\" \"$QUILD_FAR\" > '" + report + "'\n");
    script("INNER", "exec '" + programPath("COMMAND") + "' \"$@\"\n");
    writeFile(disk / "GREET.BAT", "SET GREETING=Gr\x81\xE1" "e\r\nINNER /C SHOW m\x81ller \xC9\xCD\r\n");

    EXPECT_EQ(run("SHOW m\xC3\xBCller").status, 0);
    EXPECT_EQ(readFile(report), "m\xC3\xBCller||\xE6\x97\xA5\xE6\x9C\xAC|");
    EXPECT_EQ(run("GREET").status, 0);
    EXPECT_EQ(readFile(report), "m\xC3\xBCller|\xE2\x95\x94\xE2\x95\x90|Gr\xC3\xBC\xC3\x9F" "e|\xE6\x97\xA5\xE6\x9C\xAC|");

    // with no locale the bytes go as they are
    EXPECT_EQ(run("GREET", "").status, 0);
    EXPECT_EQ(readFile(report), "m\x81ller|\xC9\xCD|Gr\x81\xE1" "e|\xE6\x97\xA5\xE6\x9C\xAC|");
}

}  // namespace
