// Lines run as the prompt runs them: internal commands, drive changes, program files
// found in the current directory and along PATH, batch files, and unknown names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "command/batch.h"
#include "command/command_line.h"
#include "command/environment.h"
#include "command/program_search.h"
#include "command/run_line.h"
#include "dos/drives.h"
#include "dos/environment.h"
#include "tests/command/command_fixture.h"

namespace {

using namespace command_testing;

// Runs single lines through command::runLine and judges them by status, by the text in output and
// by the files left on the sandbox drives. One Session serves a whole test, so what a line
// changes, such as ECHO's state, is there for the next one.
class RunLine : public DrivesFixture {
protected:
    command::Session session{};

    // PATH is kept outside the session, so one set by a test would still steer program searches in
    // the next.
    void TearDown() override {
        command::setEnvironment("PATH=");
        DrivesFixture::TearDown();
    }

    int run(const char* line) { return command::runLine(line, &session); }
};

TEST_F(RunLine, UnknownCommand) {
    // a line that starts with a switch has no command name, which is no command either
    const char* lines[] = {"FROBNICATE", "frobnicate /x", "NOSUCH.EXE", "*.COM", "C:\\QUILD\\NONE",
                           "/x",         "  /nonexistent/echo hi"};
    for (const char* line : lines) {
        output.clear();
        EXPECT_EQ(run(line), 1) << line;
        EXPECT_EQ(output, "Bad command or file name\r\n") << line;
    }
}

TEST_F(RunLine, NothingReachesAHostShell) {
    const char* lines[] = {"touch PWNED", "$(touch PWNED)", "`touch PWNED`", "x;touch PWNED"};
    for (const char* line : lines) {
        output.clear();
        EXPECT_EQ(run(line), 1) << line;
        EXPECT_EQ(output, "Bad command or file name\r\n") << line;
    }
    // a pipe runs each side as a DOS command of its own; the first one's report goes
    // into the pipe, as everything it writes does
    output.clear();
    EXPECT_EQ(run("x|touch PWNED"), 1);
    EXPECT_EQ(output, "Bad command or file name\r\n");
    // Two places are checked: the root of drive C, where the DOS side stands, and the test
    // process's own directory, where a host shell started from it would have made the file.
    EXPECT_FALSE(fileExists(disk / "PWNED"));
    EXPECT_FALSE(fileExists("PWNED"));
}

TEST_F(RunLine, BlankLineDoesNothing) {
    EXPECT_EQ(run("   \t"), 0);
    EXPECT_EQ(output, "");
}

TEST_F(RunLine, CommandNamesInAnyCase) {
    writeFile(diskette / "ONE.PDV", "1");
    // A tab separates the name from its arguments just as a blank does.
    EXPECT_EQ(run("CoPy\tA:\\ONE.PDV C:\\QUILD"), 0);
    EXPECT_EQ(readFile(disk / "QUILD/ONE.PDV"), "1");
    output.clear();
    EXPECT_EQ(run("eChO hello"), 0);
    EXPECT_EQ(output, "hello\r\n");
}

// ".." and "\\" may follow the command without a blank. A successful change prints nothing: text
// from it would still be in output and spoil the next take().
TEST_F(RunLine, ChangeDirectoryAndShowIt) {
    EXPECT_EQ(run("cd"), 0);
    EXPECT_EQ(take(), "C:\\\r\n");
    EXPECT_EQ(run("CD \\quild"), 0);
    EXPECT_EQ(run("CD"), 0);
    EXPECT_EQ(take(), "C:\\QUILD\r\n");
    EXPECT_EQ(run("cd.."), 0);
    EXPECT_EQ(run("chdir"), 0);
    EXPECT_EQ(take(), "C:\\\r\n");
    EXPECT_EQ(run("CD QUILD"), 0);
    EXPECT_EQ(run("CD\\"), 0);
    EXPECT_EQ(run("CD"), 0);
    EXPECT_EQ(take(), "C:\\\r\n");
}

TEST_F(RunLine, ChangeDirectoryFailures) {
    EXPECT_EQ(run("CD \\NOWHERE"), 1);
    EXPECT_EQ(take(), "Invalid directory\r\n");
    EXPECT_EQ(run("CD Q:\\"), 1);
    EXPECT_EQ(take(), "Invalid drive\r\n");
    // Neither failure moved the current directory.
    EXPECT_EQ(run("CD"), 0);
    EXPECT_EQ(take(), "C:\\\r\n");
}

// Each drive has a current directory of its own. Changing A's does not make A the current drive,
// so a bare CD still answers for C.
TEST_F(RunLine, OtherDrivesDirectoryShownAndKept) {
    makeDirs(diskette / "SUB");
    EXPECT_EQ(run("CD A:\\SUB"), 0);
    EXPECT_EQ(run("CD A:"), 0);
    EXPECT_EQ(take(), "A:\\SUB\r\n");
    EXPECT_EQ(run("CD"), 0);
    EXPECT_EQ(take(), "C:\\\r\n");
}

TEST_F(RunLine, DriveChange) {
    EXPECT_EQ(run("a:"), 0);
    EXPECT_EQ(dos::getDrive(), 0);
    EXPECT_EQ(run("Q:"), 1);
    EXPECT_EQ(take(), "Invalid drive\r\n");
    // The refused change leaves A, drive 0, current.
    EXPECT_EQ(dos::getDrive(), 0);
    EXPECT_EQ(run("C:"), 0);
    EXPECT_EQ(dos::getDrive(), 2);
}

TEST_F(RunLine, Echo) {
    struct EchoCase {
        const char* line;
        const char* report;
    };
    // The order counts, since "ECHO off" and "ECHO ON" set the state that the next bare ECHO
    // reports. Blanks inside the text are kept as typed, and "ECHO.ON" prints "ON" instead of
    // switching anything.
    const EchoCase cases[] = {
        {"ECHO", "ECHO is on\r\n"},     {"ECHO Hello,  world", "Hello,  world\r\n"},
        {"ECHO.", "\r\n"},              {"ECHO off", ""},
        {"ECHO", "ECHO is off\r\n"},    {"ECHO ON", ""},
        {"ECHO", "ECHO is on\r\n"},
        // only a dot right after ECHO stands in for the blank; after the blank it is text
        {"ECHO.text", "text\r\n"},    {"ECHO.ON", "ON\r\n"},
        {"ECHO .", ".\r\n"},          {"ECHO ..\\A.TXT", "..\\A.TXT\r\n"},
        {"ECHO ...", "...\r\n"},
    };
    for (const EchoCase& c : cases) {
        output.clear();
        EXPECT_EQ(run(c.line), 0) << c.line;
        EXPECT_EQ(output, c.report) << c.line;
    }
}

TEST_F(RunLine, MakeDirectory) {
    EXPECT_EQ(run("MD C:\\NEW"), 0);
    EXPECT_TRUE(fileExists(disk / "NEW"));
    // The leading backslash means the root of the current drive, C, so this names the directory
    // just made.
    EXPECT_EQ(run("mkdir \\NEW"), 1);
    EXPECT_EQ(take(), "Unable to create directory\r\n");
    EXPECT_EQ(run("MD"), 1);
    EXPECT_EQ(take(), "Required parameter missing\r\n");
}

TEST_F(RunLine, TypeShowsBytesUpToTheEndMark) {
    std::string text = "line one\r\nline two\r\n";
    // Byte 0x1A is DOS's end-of-file character: TYPE stops in front of it and shows neither the
    // mark nor what follows.
    writeFile(disk / "QUILD/README.TXT", text + "\x1a" + "after the mark");
    EXPECT_EQ(run("TYPE C:\\QUILD\\readme.txt"), 0);
    EXPECT_EQ(take(), text);
    EXPECT_EQ(run("TYPE C:\\QUILD\\NONE.TXT"), 1);
    EXPECT_EQ(take(), "File not found - C:\\QUILD\\NONE.TXT\r\n");
}

TEST_F(RunLine, DeleteAndRename) {
    writeFile(disk / "QUILD/ONE.PDV", "1");
    writeFile(disk / "QUILD/TWO.PDV", "2");
    writeFile(disk / "QUILD/KEEP.TXT", "k");
    // The "*" in the new name takes over each file's own stem, so ONE.PDV becomes ONE.BAK and
    // TWO.PDV becomes TWO.BAK.
    EXPECT_EQ(run("REN C:\\QUILD\\*.PDV *.BAK"), 0);
    EXPECT_EQ(readFile(disk / "QUILD/ONE.BAK"), "1");
    EXPECT_FALSE(fileExists(disk / "QUILD/ONE.PDV"));
    // A plain host rename would replace an existing target, so the refusal has to come from REN;
    // TWO.BAK keeping its "2" proves it.
    EXPECT_EQ(run("REN C:\\QUILD\\ONE.BAK TWO.BAK"), 1);
    EXPECT_EQ(take(), "Duplicate file name or file not found\r\n");
    EXPECT_EQ(readFile(disk / "QUILD/TWO.BAK"), "2");
    EXPECT_EQ(run("DEL C:\\QUILD\\*.BAK"), 0);
    EXPECT_FALSE(fileExists(disk / "QUILD/ONE.BAK"));
    EXPECT_FALSE(fileExists(disk / "QUILD/TWO.BAK"));
    EXPECT_TRUE(fileExists(disk / "QUILD/KEEP.TXT"));
    EXPECT_EQ(run("ERASE C:\\QUILD\\NONE.TXT"), 1);
    EXPECT_EQ(take(), "File not found\r\n");
}

TEST_F(RunLine, DirectoryListing) {
    writeFile(disk / "QUILD/RNDL.COM", std::string(1234, 'x'));
    makeDirs(disk / "QUILD/DATA");
    EXPECT_EQ(run("DIR C:\\QUILD"), 0);
    EXPECT_NE(output.find(" Directory of C:\\QUILD\r\n"), std::string::npos) << output;
    // The name is padded to eight columns, then come a blank and the extension; the size is
    // aligned to the right.
    EXPECT_NE(output.find("RNDL     COM      1234\r\n"), std::string::npos) << output;
    EXPECT_NE(output.find("DATA         <DIR>\r\n"), std::string::npos) << output;
    // Free space depends on the host's disk, so only the fixed words of the closing line are
    // compared.
    EXPECT_NE(output.find(" file(s)  "), std::string::npos) << output;
    EXPECT_NE(output.find(" bytes free\r\n"), std::string::npos) << output;
    output.clear();
    EXPECT_EQ(run("DIR C:\\QUILD\\*.XYZ"), 1);
    // the heading is the same whether anything matches or not
    EXPECT_EQ(output, "\r\n Volume in drive C has no label\r\n Directory of C:\\QUILD\r\n\r\nFile not found\r\n");
}

TEST_F(RunLine, SetShowsWhatItWasGiven) {
    EXPECT_EQ(run("SET QUILDTEST=one two"), 0);
    EXPECT_STREQ(command::environmentValue("QUILDTEST"), "one two");
    EXPECT_EQ(run("SET"), 0);
    EXPECT_NE(output.find("QUILDTEST=one two\r\n"), std::string::npos);
    EXPECT_EQ(run("SET QUILDTEST="), 0);
    EXPECT_EQ(command::environmentValue("QUILDTEST"), nullptr);
    // Without an "=" there is nothing to assign, and the line fails.
    EXPECT_EQ(run("SET NOEQUALS"), 1);
}

TEST_F(RunLine, ExitEndsTheSession) {
    EXPECT_EQ(run("EXIT"), 0);
    // EXIT itself only raises this flag and returns 0; ending the session is left to the caller.
    EXPECT_TRUE(session.exitRequested);
}

// Built on RunLine for its TearDown, which clears the PATH these tests set.
class ProgramSearch : public RunLine {};

// Files are added from weaker to stronger match, so each new one has to win over those already
// there: .EXE beats .BAT, .COM beats .EXE, and the name exactly as typed beats them all. The
// directory part of the result stays as typed.
TEST_F(ProgramSearch, ExtensionsTriedInDosOrder) {
    makeDirs(diskette / "TOOLS");
    writeFile(diskette / "TOOLS/PROBE.EXE", "e");
    writeFile(diskette / "TOOLS/PROBE.BAT", "b");
    char found[512];
    ASSERT_TRUE(command::findProgram("A:\\TOOLS\\PROBE", found, sizeof found));
    EXPECT_STREQ(found, "A:\\TOOLS\\PROBE.EXE");
    writeFile(diskette / "TOOLS/probe.com", "c");
    ASSERT_TRUE(command::findProgram("a:\\tools\\probe", found, sizeof found));
    EXPECT_STREQ(found, "a:\\tools\\probe.com");
    writeFile(diskette / "TOOLS/PROBE", "bare");
    ASSERT_TRUE(command::findProgram("A:\\TOOLS\\PROBE", found, sizeof found));
    EXPECT_STREQ(found, "A:\\TOOLS\\PROBE");
    ASSERT_TRUE(command::findProgram("A:\\TOOLS\\PROBE.BAT", found, sizeof found));
    EXPECT_STREQ(found, "A:\\TOOLS\\PROBE.BAT");
    EXPECT_FALSE(command::findProgram("A:\\TOOLS\\PROBE.TXT", found, sizeof found));
}

TEST_F(ProgramSearch, CurrentDirectoryThenPathInOrder) {
    makeDirs(diskette / "FIRST");
    makeDirs(diskette / "SECOND");
    writeFile(diskette / "SECOND/TOOL.COM", "2");
    writeFile(disk / "QUILD/OTHER.COM", "o");
    char found[512];
    EXPECT_FALSE(command::findProgram("TOOL", found, sizeof found));
    // The empty entry between the two semicolons is passed over and the search goes on to the next
    // directory.
    ASSERT_TRUE(command::setEnvironment("PATH=A:\\FIRST;;A:\\SECOND"));
    ASSERT_TRUE(command::findProgram("TOOL", found, sizeof found));
    EXPECT_STREQ(found, "A:\\SECOND\\TOOL.COM");
    // The order of directories counts before the order of extensions: FIRST's .EXE wins over
    // SECOND's .COM.
    writeFile(diskette / "FIRST/TOOL.EXE", "1");
    ASSERT_TRUE(command::findProgram("tool", found, sizeof found));
    EXPECT_STREQ(found, "A:\\FIRST\\TOOL.EXE");
    // The current directory comes before PATH, so even a .BAT there wins over the .EXE and .COM
    // found along it. The result then carries no directory.
    writeFile(disk / "TOOL.BAT", "here");
    ASSERT_TRUE(command::findProgram("TOOL", found, sizeof found));
    EXPECT_STREQ(found, "TOOL.BAT");
    // a name with a directory is looked for there only
    EXPECT_FALSE(command::findProgram("C:\\QUILD\\TOOL", found, sizeof found));
}

TEST_F(ProgramSearch, DirectoryIsNotAProgram) {
    // The bare name is one of the spellings tried, so it would match here if directories were not
    // ruled out.
    makeDirs(disk / "PROBE");
    char found[512];
    EXPECT_FALSE(command::findProgram("PROBE", found, sizeof found));
}

TEST_F(ProgramSearch, HostDirectoriesOnPathAreNotSearched) {
    makeDirs(disk / "hostbin");
    // The file has exactly the name asked for, so it would be found if the host path were
    // searched.
    writeFile(disk / "hostbin/TOOL", "t");
    std::string path = "PATH=" + disk.path() + "/hostbin";
    ASSERT_TRUE(command::setEnvironment(path.c_str()));
    char found[512];
    EXPECT_FALSE(command::findProgram("TOOL", found, sizeof found));
}

TEST_F(RunLine, BatchFileRunsItsLinesWithItsWords) {
    // "%2%%" is the second word followed by a doubled percent sign, which gives "bob%". "%0" is
    // the name as typed, with its path and without the extension.
    writeFile(disk / "QUILD/GREET.BAT", "@ECHO OFF\r\nECHO hello %1 and %2%%\r\nCD \\QUILD\r\nECHO done %0\r\n");
    EXPECT_EQ(run("C:\\QUILD\\GREET ann bob"), 0);
    EXPECT_EQ(output, "hello ann and bob%\r\ndone C:\\QUILD\\GREET\r\n");
    // Unlike the echo state, a directory change made in the batch file stays after it ends.
    EXPECT_EQ(dos::currentDosDir(2), "C:\\QUILD");
    // the batch file's ECHO OFF ends with it
    EXPECT_TRUE(session.echoOn);
}

TEST_F(RunLine, RemarksDoNothing) {
    // Were the third remark run as a command, it would delete KEEP.TXT, which lies in the current
    // directory.
    writeFile(disk / "NOTED.BAT", "@ECHO OFF\r\nREM sets nothing up\r\nrem\r\nREM del *.*\r\nECHO done\r\n");
    writeFile(disk / "KEEP.TXT", "kept");
    EXPECT_EQ(run("NOTED"), 0);
    EXPECT_EQ(take(), "done\r\n");
    EXPECT_TRUE(fileExists(disk / "KEEP.TXT"));
    EXPECT_EQ(run("rem at the prompt"), 0);
    EXPECT_EQ(take(), "");
}

TEST_F(RunLine, BatchFileEchoesItsLinesWithThePrompt) {
    writeFile(disk / "QUILD/TWO.BAT", "ECHO one\r\n@ECHO two\r\n");
    EXPECT_EQ(run("C:\\QUILD\\TWO.BAT"), 0);
    // An echoed line is preceded by an empty line and the prompt, which shows the current
    // directory, not the batch file's. The "@" hides its line but not what the command prints.
    EXPECT_EQ(output, "\r\nC:\\>ECHO one\r\none\r\ntwo\r\n");
}

TEST_F(RunLine, BatchFileThatStartsItselfStops) {
    // Each run starts another, so only the nesting limit ends the chain, with a message and status
    // 1.
    writeFile(disk / "LOOP.BAT", "@LOOP\r\n");
    EXPECT_EQ(run("LOOP"), 1);
    EXPECT_NE(output.find("Interpreters and batch files nested too deeply\r\n"), std::string::npos);
}

TEST_F(RunLine, BatchFileSteersWithIfAndGoto) {
    // the shape of the name finder's front end
    writeFile(disk / "ASK.BAT",
              "echo off\r\nif .%1 == . goto noname\r\necho name %1\r\ngoto end\r\n:noname\r\n"
              "echo no name\r\n:END\r\necho on");
    EXPECT_EQ(run("ASK smith"), 0);
    EXPECT_EQ(take(), "\r\nC:\\>echo off\r\nname smith\r\n");
    EXPECT_EQ(run("ASK"), 0);
    EXPECT_EQ(take(), "\r\nC:\\>echo off\r\nno name\r\n");
}

TEST_F(RunLine, IfForms) {
    writeFile(disk / "QUILD/THERE.TXT", "x");
    struct IfCase {
        const char* line;
        const char* report;
    };
    // "==" compares letters by case, while EXIST takes file names in any case and accepts
    // wildcards. ERRORLEVEL n holds when the last status is n or higher, so 0 always holds. A
    // condition with no command after it is a syntax error.
    const IfCase cases[] = {
        {"IF a==a ECHO yes", "yes\r\n"},
        {"IF a==b ECHO yes", ""},
        {"if not a==b echo yes", "yes\r\n"},
        {"IF A==a ECHO yes", ""},
        {"IF EXIST C:\\QUILD\\there.txt ECHO found", "found\r\n"},
        {"IF NOT EXIST C:\\QUILD\\NONE.TXT ECHO missing", "missing\r\n"},
        {"IF EXIST C:\\QUILD\\*.TXT ECHO some", "some\r\n"},
        {"IF ERRORLEVEL 0 ECHO always", "always\r\n"},
        {"IF ERRORLEVEL 1 ECHO never", ""},
        {"IF a==a", "Syntax error\r\n"},
        {"IF ERRORLEVEL x ECHO y", "Syntax error\r\n"},
        {"IF nothing ECHO y", "Syntax error\r\n"},
    };
    for (const IfCase& c : cases) {
        output.clear();
        // The status is left unchecked, because the table mixes lines that run, lines that are
        // skipped and syntax errors; the text tells them apart.
        run(c.line);
        EXPECT_EQ(output, c.report) << c.line;
    }
}

TEST_F(RunLine, GotoToAMissingLabelEndsTheBatchFile) {
    writeFile(disk / "JUMP.BAT", "@goto nowhere\r\n@echo after\r\n");
    // The line after the GOTO is not run. At the prompt, where there are no labels to search, GOTO
    // does nothing and returns 0.
    EXPECT_EQ(run("JUMP"), 1);
    EXPECT_EQ(output, "Label not found\r\n");
    output.clear();
    EXPECT_EQ(run("GOTO somewhere"), 0);
    EXPECT_EQ(output, "");
}

// A line longer than the interpreter takes is cut where it stops reading; what is
// beyond is dropped, never run as a command of its own nor taken for a label.
TEST_F(RunLine, OverlongBatchLineIsCutNotSplit) {
    // the tail would start exactly where a read of one line's worth stops
    std::string padding(command::lineSize - 1 - std::string("@echo ").size(), 'x');
    // "@echo " and the padding together are lineSize - 1 characters, so "md SPLIT" and the first
    // ":there" begin just past the cut. Taken as lines of their own, one would make a directory
    // and the other would catch the GOTO and print "fake label".
    writeFile(disk / "LONG.BAT", "@echo " + padding + "md SPLIT\r\n@goto there\r\n@echo " + padding +
                                     ":there\r\n@echo fake label\r\n:there\r\n@echo jumped\r\n");
    EXPECT_EQ(run("LONG"), 0);
    EXPECT_FALSE(fileExists(disk / "SPLIT"));
    EXPECT_EQ(output, std::string(padding) + "\r\njumped\r\n");
}

// A word that was not given becomes nothing, so the blanks on both sides of %2 end up next to each
// other.
TEST(ExpandBatchLine, WordsByNumberAndAfterShift) {
    command::BatchFrame frame;
    frame.words = {"ASKIT", "SMITH"};
    char out[64];
    command::expandBatchLine("GLIMPSER %1 %2 100%% %9", frame, out, sizeof out);
    EXPECT_STREQ(out, "GLIMPSER SMITH  100% ");
    // Eight bytes hold seven characters and the NUL, so the second "ASKIT" is cut after its first
    // letter.
    char small[8];
    command::expandBatchLine("%0 %0 %0", frame, small, sizeof small);
    EXPECT_STREQ(small, "ASKIT A");
    // Each shift moves the numbering on by one: %0 now reads words[1], and %1 lies past the end
    // and becomes empty.
    frame.shifted = 1;
    command::expandBatchLine("[%0][%1]", frame, out, sizeof out);
    EXPECT_STREQ(out, "[SMITH][]");
}

TEST(ExpandBatchLine, EnvironmentVariablesAndPercentSigns) {
    // These are set directly and not with SET, which upper-cases names and so could not create
    // "qy" or "Qz".
    const std::pair<const char*, const char*> variables[] = {
        {"QX", "abc"}, {"qy", "host's"}, {"Qz", "other case"}, {"QZ", "SET's"}, {"QE", "a=b"}};
    for (const auto& variable : variables) {
        ASSERT_EQ(dos::setEnvironmentValue(variable.first, variable.second), 0);
    }
    command::BatchFrame frame;
    frame.words = {"B", "one"};
    const struct {
        const char* line;
        const char* expanded;
    } cases[] = {
        {"[%QX%][%qx%][%Qx%]", "[abc][abc][abc]"},
        {"[%qy%][%QY%]", "[host's][host's]"},  // a name the host gave in lower case
        {"[%qz%]", "[SET's]"},                 // SET's upper-cased name before another case
        {"[%QNONE%]", "[]"},
        {"[%QE=a%]", "[]"},  // no name holds "="
        {"%QX%%QX%", "abcabc"},
        {"100%% %%QX%%", "100% %QX%"},
        {"%%1 %1%", "%1 one"},
        {"50% off", "50 off"},
        {"trailing %", "trailing "},
        {"50% and %QX%", "50QX"},  // paired from the left: " and " is the name
        {"for %%v in (%QX%) do echo %%v", "for %v in (abc) do echo %v"},
    };
    char out[64];
    for (const auto& c : cases) {
        command::expandBatchLine(c.line, frame, out, sizeof out);
        EXPECT_STREQ(out, c.expanded) << c.line;
    }
    // a value cut at the buffer's end, never written past it
    char small[9];
    std::memset(small, '#', sizeof small);
    // The function is told 8 of the 9 bytes, so it may write seven characters and a NUL. The third
    // value is cut after "a", and the "#" in the ninth byte shows a write past the end.
    command::expandBatchLine("%QX%%QX%%QX%", frame, small, sizeof small - 1);
    EXPECT_STREQ(small, "abcabca");
    EXPECT_EQ(small[8], '#');
    // These tests have no fixture to tidy up after them, and the variables would otherwise stay
    // for the tests that follow.
    for (const auto& variable : variables) {
        dos::unsetEnvironmentValue(variable.first);
    }
}

}  // namespace
