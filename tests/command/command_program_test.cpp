// The built COMMAND run as INSTALL and QUILD run it: one line after /C, and the
// interactive prompt with keys on a pipe.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "tests/support/sandbox.h"

namespace {

using testing_support::fileExists;
using testing_support::makeDirs;
using testing_support::readFile;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::runBuilt;
using testing_support::TempDir;
using testing_support::writeFile;

// Each test gets two fresh host directories, which run() maps to drives A: and C:. Unless a test
// names another working directory, COMMAND starts in the root of C:, which is why most prompts
// below read C:\>.
class CommandProgram : public ::testing::Test {
protected:
    TempDir diskette;
    TempDir disk;

    void SetUp() override {
        makeDirs(disk / "QUILD");
        // The length 6 is needed because the literal holds a zero byte: without it the string
        // would end after MZ CR LF. The zero and the 0x1A, DOS's end-of-text mark, show up a copy
        // that treats the file as text.
        writeFile(diskette / "RNDL.COM", std::string("MZ\r\n\0\x1a", 6) + "phone");
        writeFile(diskette / "ONE.PDV", "one");
        writeFile(diskette / "TWO.PDV", "two");
    }

    RunResult run(std::vector<std::string> args, const std::string& input = "",
                  const std::string& workingDir = "") {
        RunOptions options;
        options.args = std::move(args);
        options.input = input;
        options.workingDir = workingDir.empty() ? disk.path() : workingDir;
        // An empty PATH keeps host programs out of the search, so an unknown name has to end in
        // "Bad command or file name".
        options.env = {{"DOS_DRIVES", "A=" + diskette.path() + ";C=" + disk.path()}, {"PATH", ""}};
        options.timeoutSeconds = 20;
        return runBuilt("COMMAND", options);
    }
};

TEST_F(CommandProgram, CopyAsTheInstallerRunsIt) {
    RunResult result = run({"/C", "COPY A:\\RNDL.COM             C:\\QUILD"});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output, "        1 file(s) copied\r\n");
    EXPECT_EQ(readFile(disk / "QUILD/RNDL.COM"), readFile(diskette / "RNDL.COM"));
}

TEST_F(CommandProgram, CopyWithWildcardAndLowerCaseSwitch) {
    RunResult result = run({"/c", "copy", "A:\\*.PDV", "C:\\QUILD"});
    EXPECT_EQ(result.status, 0) << result.errors;
    // The order in which a directory yields its entries is not fixed, so both orders of the two
    // names are accepted; the count must come last.
    EXPECT_TRUE(result.output == "A:\\ONE.PDV\r\nA:\\TWO.PDV\r\n        2 file(s) copied\r\n" ||
                result.output == "A:\\TWO.PDV\r\nA:\\ONE.PDV\r\n        2 file(s) copied\r\n")
        << result.output;
    EXPECT_EQ(readFile(disk / "QUILD/TWO.PDV"), "two");
}

TEST_F(CommandProgram, FailuresEndWithStatusOne) {
    struct FailureCase {
        const char* line;
        const char* output;
    };
    // A failed COPY still prints its count, here 0, while an unknown command prints one line only.
    // The blanks around frob must not change the result.
    const FailureCase cases[] = {
        {"COPY A:\\NONE.COM C:\\QUILD", "File not found - A:\\NONE.COM\r\n        0 file(s) copied\r\n"},
        {"NOSUCHCOMMAND", "Bad command or file name\r\n"},
        {"   frob   ", "Bad command or file name\r\n"},
    };
    for (const FailureCase& c : cases) {
        RunResult result = run({"/C", c.line});
        EXPECT_EQ(result.status, 1) << c.line;
        EXPECT_EQ(result.output, c.output) << c.line;
    }
}

TEST_F(CommandProgram, NoLineAfterTheSwitchDoesNothing) {
    RunResult result = run({"/C"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, "");
}

TEST_F(CommandProgram, LinesNeverReachAHostShell) {
    // Each line would create PWNED in the working directory if a host shell read its semicolon, $(
    // ) or &&. The results of the runs are ignored, as only the missing file matters.
    const char* lines[] = {"touch PWNED", "echo x; touch PWNED", "echo $(touch PWNED)", "x && touch PWNED"};
    for (const char* line : lines) {
        run({"/C", line});
    }
    EXPECT_FALSE(fileExists(disk / "PWNED"));
    EXPECT_FALSE(fileExists(disk / "QUILD/PWNED"));
}

TEST_F(CommandProgram, ProgramFoundAlongPathGivesItsExitStatus) {
    makeDirs(disk / "BIN");
    // The typed name probe has neither the extension nor the case of PROBE.COM, so the search
    // along PATH must supply both. The script prints its directory and ends with 3, which COMMAND
    // has to pass on as its own status.
    writeFile(disk / "BIN/PROBE.COM", "#!/bin/sh\necho probe ran in \"$PWD\"\nexit 3\n");
    ASSERT_EQ(::system(("chmod +x " + disk / "BIN/PROBE.COM").c_str()), 0);
    RunOptions options;
    options.args = {"/C", "probe"};
    // Starting in QUILD while the program lies in BIN shows that a program runs in the current
    // directory, not in the one it was found in.
    options.workingDir = disk / "QUILD";
    options.env = {{"DOS_DRIVES", "C=" + disk.path()}, {"PATH", "C:\\BIN"}};
    RunResult result = runBuilt("COMMAND", options);
    EXPECT_EQ(result.status, 3) << result.errors;
    EXPECT_NE(result.output.find("probe ran in"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("/QUILD"), std::string::npos) << result.output;
}

TEST_F(CommandProgram, ExitCodeOfAProgramSteersABatchFile) {
    makeDirs(disk / "BIN");
    writeFile(disk / "BIN/PROBE", "#!/bin/sh\nexit 3\n");
    ASSERT_EQ(::system(("chmod +x " + disk / "BIN/PROBE").c_str()), 0);
    // IF ERRORLEVEL n holds when the exit code is n or more. With code 3 the test for 3 prints and
    // the test for 4 does not. The @ signs keep the lines themselves from being echoed, so the
    // output is exactly "three".
    writeFile(disk / "BIN/CHECK.BAT", "@PROBE\r\n@IF ERRORLEVEL 3 ECHO three\r\n@IF ERRORLEVEL 4 ECHO four\r\n");
    RunOptions options;
    options.args = {"/C", "CHECK"};
    options.workingDir = disk.path();
    options.env = {{"DOS_DRIVES", "C=" + disk.path()}, {"PATH", "C:\\BIN"}};
    RunResult result = runBuilt("COMMAND", options);
    EXPECT_EQ(result.output, "three\r\n") << result.errors;
}

TEST_F(CommandProgram, NameWithoutExtensionAsTheInstallerWritesIt) {
    writeFile(diskette / "RNDL", "bare");
    // The dot at the end of RNDL. stands for an empty extension, so it must find the host file
    // RNDL, and the copy must not carry the dot.
    RunResult result = run({"/C", "COPY A:\\RNDL.                C:\\QUILD"});
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output, "        1 file(s) copied\r\n");
    EXPECT_EQ(readFile(disk / "QUILD/RNDL"), "bare");
}

TEST_F(CommandProgram, InteractiveSessionOnAPipe) {
    RunResult result = run({}, "cd\r\nexit\r\n", disk / "QUILD");
    EXPECT_EQ(result.status, 0) << result.errors;
    // A pipe does not echo, so the typed keys in the output come from COMMAND itself. After a
    // command an empty line precedes the next prompt; after exit nothing follows.
    EXPECT_EQ(result.output, "C:\\QUILD>cd\r\nC:\\QUILD\r\n\r\nC:\\QUILD>exit\r\n");
}

TEST_F(CommandProgram, InteractiveEditingKeys) {
    // Backspace takes one back, Esc cancels the line, a LF alone ends one too
    RunResult result = run({}, "cdx\b\r\nechq\033echo hi\nexit\n", disk / "QUILD");
    EXPECT_EQ(result.status, 0) << result.errors;
    // Backspace is echoed as back, blank, back, which wipes the x from the screen. Esc prints a
    // backslash and starts a new line without a new prompt, so echq is dropped and echo hi runs.
    EXPECT_EQ(result.output,
              "C:\\QUILD>cdx\b \b\r\nC:\\QUILD\r\n\r\nC:\\QUILD>echq\\\r\necho hi\r\nhi\r\n\r\nC:\\QUILD>exit\r\n");
}

TEST_F(CommandProgram, EndOfInputEndsTheSession) {
    RunResult result = run({}, "cd\r\ncd \\", disk / "QUILD");
    EXPECT_EQ(result.status, 0) << result.errors;
    // The second line has no line end, so input stops in the middle of it. Searching backwards
    // from position 0 makes this a test of the beginning only; what follows the unfinished line is
    // left open.
    EXPECT_EQ(result.output.rfind("C:\\QUILD>cd\r\nC:\\QUILD\r\n\r\nC:\\QUILD>cd \\", 0), 0u) << result.output;
    RunResult empty = run({}, "", disk / "QUILD");
    EXPECT_EQ(empty.status, 0);
}

TEST_F(CommandProgram, NestedInterpreterReturnsOnExit) {
    // as QUILD's DOS access runs it: COMSPEC /C command, then EXIT
    RunResult result = run({"/C", "command"}, "c:\r\ncd \\quild\r\nexit\r\n");
    EXPECT_EQ(result.status, 0) << result.errors;
    // Changing to the drive already in use prints nothing but the empty line. After exit the outer
    // COMMAND has done its one /C line and ends without a prompt of its own.
    EXPECT_EQ(result.output, "C:\\>c:\r\n\r\nC:\\>cd \\quild\r\n\r\nC:\\QUILD>exit\r\n");
}

TEST_F(CommandProgram, ExitLeavesOnlyTheInnerInterpreter) {
    RunResult result = run({}, "COMMAND.COM\r\nexit\r\necho outer\r\nexit\r\n");
    EXPECT_EQ(result.status, 0) << result.errors;
    // The first exit ends the inner interpreter, and the outer one then prints its empty line and
    // prompts again. That echo outer still runs proves that only one level was left.
    EXPECT_EQ(result.output, "C:\\>COMMAND.COM\r\nC:\\>exit\r\n\r\nC:\\>echo outer\r\nouter\r\n\r\nC:\\>exit\r\n");
}

TEST_F(CommandProgram, ControlCAtThePromptAbandonsTheLine) {
    // The literal is split after \x03 because a hex escape takes in all hex digits that follow,
    // and the e and c of echo are such digits.
    RunResult result = run({}, "echo never\x03" "echo after\r\nexit\r\n");
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.output.find("never\r\n"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("^C\r\n"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("after\r\n"), std::string::npos) << result.output;
}

// Keys typed after a line belong to the program that line starts: the interpreter
// reads none of them ahead, except the LF of a CR LF line end.
TEST_F(CommandProgram, ProgramGetsEveryKeyAfterTheLineThatStartsIt) {
    // Clearing IFS and using -r make read keep blanks and backslashes, and the brackets show
    // exactly which bytes reached the program.
    writeFile(disk / "PROBE.COM", "#!/bin/sh\nIFS= read -r line\nprintf '[%s]' \"$line\"\n");
    ASSERT_EQ(chmod((disk / "PROBE.COM").c_str(), 0755), 0);
    struct Case {
        const char* input;
        const char* output;
    };
    // In the first case a CR ends the line and Z follows at once: an interpreter looking for an LF
    // must not swallow the Z. The program takes Zabc up to its LF, and exit is left for the next
    // prompt.
    const Case cases[] = {
        {"probe\rZabc\nexit\r", "C:\\>probe\r\n[Zabc]\r\nC:\\>exit\r\n"},
        {"probe\nZabc\nexit\r", "C:\\>probe\r\n[Zabc]\r\nC:\\>exit\r\n"},
        // an escape sequence right after the line end is the program's, not a key here
        {"probe\r\033[Aq\nexit\r", "C:\\>probe\r\n[\033[Aq]\r\nC:\\>exit\r\n"},
    };
    for (const Case& c : cases) {
        RunResult result = run({}, c.input);
        EXPECT_EQ(result.status, 0) << result.errors;
        EXPECT_EQ(result.output, c.output) << c.input;
    }
}

}  // namespace
