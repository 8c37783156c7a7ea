// The language a DOS user types and writes batch files in, run through the built
// COMMAND with keys on a pipe: redirection and pipes, the devices, PATH and PROMPT,
// FOR, CALL, SHIFT, IF NOT, environment variables in batch lines, PAUSE, COPY CON and
// "+", DEL *.* and the nesting bound.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/case_names.h"
#include "tests/support/sandbox.h"

namespace {

using testing_support::fileExists;
using testing_support::makeDirs;
using testing_support::programPath;
using testing_support::readFile;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::runBuilt;
using testing_support::TempDir;
using testing_support::writeFile;

using Files = std::vector<std::pair<std::string, std::string>>;

// One command line or prompt session, with what it must print and leave behind. An empty string
// means different things in the two file lists: in files it makes an empty file, in after it says
// that the name must not exist, so an empty file cannot be expected through after.
struct LanguageCase {
    const char* title;
    Files files;           // on C: before the line runs
    std::string line;      // after /C; empty: the interactive prompt
    std::string keys;      // standard input
    std::string output;    // exactly
    Files after;           // the files as they are then ("" and a name: the file is not there)
};

// Serves the table of lines through TEST_P and the longer scenarios through TEST_F. The latter
// build their own LanguageCase and must not call GetParam, which has no value outside a
// parameterised test. googletest makes a new fixture object per test, so each starts with its own
// C: directory.
class BatchLanguage : public ::testing::TestWithParam<LanguageCase> {
protected:
    TempDir disk;

    // Sets up C: and runs the built COMMAND once. The case's files are written again at each call,
    // which puts changed ones back, while whatever else an earlier run left on the disk stays. A
    // test may therefore change line or keys in one case and run it again, but must allow for
    // leftovers.
    RunResult run(const LanguageCase& c, std::vector<std::pair<std::string, std::string>> env = {}) {
        for (const auto& file : c.files) {
            writeFile(disk / file.first, file.second);
        }
        RunOptions options;
        if (!c.line.empty()) {
            // The whole line is one argument, so blanks, > and | are left for COMMAND to take
            // apart. With no arguments it prompts and reads its lines from the input.
            options.args = {"/C", c.line};
        }
        options.input = c.keys;
        options.workingDir = disk.path();
        // Set here so that the host's own values do not alter the expected text. The empty PATH is
        // why host programs are named in full, as /bin/cat; the empty PROMPT gives the default
        // C:\> and the empty DOS_PRN means no printer. A test that needs other values passes them
        // in env, added after these.
        options.env = {{"DOS_DRIVES", "C=" + disk.path()}, {"PATH", ""}, {"PROMPT", ""}, {"DOS_PRN", ""}};
        for (const auto& variable : env) {
            options.env.push_back(variable);
        }
        options.timeoutSeconds = 20;
        return runBuilt("COMMAND", options);
    }
};

// A failure names its case by its title, not by the record's bytes.
void PrintTo(const LanguageCase& c, std::ostream* out) { *out << c.title; }

std::string caseName(const ::testing::TestParamInfo<LanguageCase>& info) {
    return testing_support::caseName(info.index, info.param.title);
}

TEST_P(BatchLanguage, OutputAndFilesExactly) {
    const LanguageCase& c = GetParam();
    RunResult result = run(c);
    // 139 is 128 + 11, the shell's form for a process ended by SIGSEGV. The checks are EXPECT, so
    // output and files are still compared after a failure.
    EXPECT_NE(result.status, 139) << "crashed";
    EXPECT_EQ(result.output, c.output) << result.errors;
    for (const auto& file : c.after) {
        if (file.second.empty()) {
            EXPECT_FALSE(fileExists(disk / file.first)) << file.first;
        } else {
            EXPECT_EQ(readFile(disk / file.first), file.second) << file.first;
        }
    }
}

// The count is of files written, not read: A.TXT+B.TXT joined into C.TXT reports 1, and a copy
// whose only source is missing reports 0.
const std::string copied1 = "        1 file(s) copied\r\n";
const std::string copied0 = "        0 file(s) copied\r\n";

// Expected text keeps each writer's own line ends: COMMAND's are CR LF, /bin/echo's LF alone, and
// rev turns ABC CR into CR CBA. Text holding a NUL needs std::string with a length, since a bare
// literal would stop there; NUL and @ are the two bytes of F6. The long value doubles from 100 to
// 200, 400 and 800; the next doubling is cut so that the 7 characters of @SET L= and 1017 x make
// 1024. The ECHO line is cut alike, its first 7 characters and 1017 x leaving no room for the
// closing bracket.
INSTANTIATE_TEST_SUITE_P(
    Lines, BatchLanguage,
    ::testing::Values(
        // redirection
        LanguageCase{"echo into a new file", {}, "ECHO DIR > T2.BAT", "", "", {{"T2.BAT", "DIR\r\n"}}},
        LanguageCase{"redirection written against the command", {}, "echo one>A.TXT", "", "", {{"A.TXT", "one\r\n"}}},
        LanguageCase{"append", {{"A.TXT", "one\r\n"}}, "ECHO two >> A.TXT", "", "", {{"A.TXT", "one\r\ntwo\r\n"}}},
        LanguageCase{"input of a program", {{"A.TXT", "one\r\n"}}, "/bin/cat < A.TXT", "", "one\r\n", {}},
        LanguageCase{"input that is not there", {}, "/bin/cat < NONE.TXT", "", "File not found\r\n", {}},
        LanguageCase{"redirection without a name", {}, "ECHO x >", "", "Syntax error\r\n", {}},
        LanguageCase{"a pipe with nothing after it", {}, "ECHO x > A.TXT |", "", "Syntax error\r\n", {{"A.TXT", ""}}},
        LanguageCase{"output that cannot be made", {}, "ECHO x > \\NODIR\\X.TXT", "", "File creation error\r\n", {}},
        LanguageCase{"a batch file's output", {{"B.BAT", "@echo one\r\n@/bin/echo two\r\n@echo three\r\n"}},
                     "B > OUT.TXT", "", "", {{"OUT.TXT", "one\r\ntwo\nthree\r\n"}}},
        // pipes
        LanguageCase{"internal into a program", {{"A.TXT", "one\r\n"}}, "TYPE A.TXT | /usr/bin/tr a-z A-Z", "",
                     "ONE\r\n", {}},
        LanguageCase{"three stages into a file", {}, "echo abc | /usr/bin/tr a-z A-Z | /usr/bin/rev > R.TXT", "", "",
                     {{"R.TXT", "\rCBA\n"}}},
        LanguageCase{"answer piped into DEL", {{"A.TXT", "1"}, {"B.TXT", "2"}}, "ECHO Y | DEL *.*", "",
                     "All files in directory will be deleted!\r\nAre you sure (Y/N)?Y\r\n",
                     {{"A.TXT", ""}, {"B.TXT", ""}}},
        // devices
        LanguageCase{"TYPE to NUL", {{"A.TXT", "one\r\n"}}, "TYPE A.TXT > NUL", "", "", {{"NUL", ""}}},
        LanguageCase{"COPY to NUL creates nothing", {{"A.TXT", "one\r\n"}}, "COPY A.TXT NUL", "", copied1, {{"NUL", ""}}},
        LanguageCase{"TYPE to CON", {{"A.TXT", "one\r\n"}}, "TYPE A.TXT > CON", "", "one\r\n", {{"CON", ""}}},
        LanguageCase{"COPY to CON", {{"A.TXT", "one\r\n\x1atail"}}, "COPY A.TXT CON", "", "one\r\n" + copied1, {}},
        LanguageCase{"no printer", {}, "ECHO hi > PRN", "", "Write fault error writing device PRN\r\n", {{"PRN", ""}}},
        LanguageCase{"COPY CON until Ctrl-Z", {}, "COPY CON NEW.TXT", "line one\r\nline two\r\n\x1a\r\n",
                     "line one\r\nline two\r\n^Z\r\n" + copied1, {{"NEW.TXT", "line one\r\nline two\r\n"}}},
        LanguageCase{"COPY CON until F6", {}, "copy con new.txt", std::string("x\r\n\0@\r\n", 6),
                     "x\r\n^Z\r\n" + copied1, {{"new.txt", "x\r\n"}}},
        LanguageCase{"COPY CON to the end of the input", {}, "COPY CON NEW.TXT", "last\r\n", "last\r\n" + copied1,
                     {{"NEW.TXT", "last\r\n"}}},
        LanguageCase{"TYPE of CON until Ctrl-Z", {}, "TYPE CON > T.TXT", "one\r\ntwo\r\n\x1a\r\n",
                     "one\r\ntwo\r\n^Z\r\n",
                     {{"T.TXT", "one\r\ntwo\r\n"}}},
        LanguageCase{"TYPE of NUL shows nothing", {}, "type nul", "", "", {}},
        // COPY with +
        LanguageCase{"joined into a third file", {{"A.TXT", "one\r\n"}, {"B.TXT", "two\r\n"}}, "COPY A.TXT+B.TXT C.TXT",
                     "", "A.TXT\r\nB.TXT\r\n" + copied1, {{"C.TXT", "one\r\ntwo\r\n"}}},
        LanguageCase{"joined into the first", {{"A.TXT", "one\r\n"}, {"B.TXT", "two\r\n"}}, "copy a.txt + b.txt", "",
                     "A.TXT\r\nB.TXT\r\n" + copied1, {{"A.TXT", "one\r\ntwo\r\n"}, {"B.TXT", "two\r\n"}}},
        // DEL *.*
        LanguageCase{"DEL *.* answered N", {{"A.TXT", "1"}}, "DEL *.*", "n\r\n",
                     "All files in directory will be deleted!\r\nAre you sure (Y/N)?n\r\n", {{"A.TXT", "1"}}},
        // PATH and PROMPT
        LanguageCase{"no path", {}, "PATH", "", "No Path\r\n", {}},
        LanguageCase{"PATH set, shown and cleared",
                     {{"P.BAT", "@PATH c:\\dos;c:\\util\r\n@PATH\r\n@PATH=C:\\\r\n@PATH\r\n@PATH ;\r\n@PATH\r\n"}},
                     "P", "", "PATH=C:\\DOS;C:\\UTIL\r\nPATH=C:\\\r\nNo Path\r\n", {}},
        LanguageCase{"PROMPT codes", {}, "", "PROMPT $n$g$q$$$l$b$_x\r\nexit\r\n",
                     "C:\\>PROMPT $n$g$q$$$l$b$_x\r\n\r\nC>=$<|\r\nxexit\r\n", {}},
        LanguageCase{"PROMPT alone is the default again", {}, "", "PROMPT $n$g\r\nPROMPT\r\nexit\r\n",
                     "C:\\>PROMPT $n$g\r\n\r\nC>PROMPT\r\n\r\nC:\\>exit\r\n", {}},
        LanguageCase{"@ at the prompt", {}, "", "@echo hi\r\nexit\r\n", "C:\\>@echo hi\r\nhi\r\n\r\nC:\\>exit\r\n", {}},
        LanguageCase{"@ after /C", {}, "@echo hi", "", "hi\r\n", {}},
        // the batch language
        LanguageCase{"FOR over words and files", {{"A.TXT", ""}, {"B.TXT", ""}, {"F.BAT", "@for %%v in (x,y *.TXT) do echo [%%v]\r\n"}},
                     "F", "", "[x]\r\n[y]\r\n[A.TXT]\r\n[B.TXT]\r\n", {}},
        LanguageCase{"FOR at the prompt", {}, "for %v in (1 2) do echo %v", "", "1\r\n2\r\n", {}},
        // environment variables in batch lines
        LanguageCase{"SET then %X% in any case, unset is nothing",
                     {{"V.BAT", "@set x=abc\r\n@echo [%X%] [%x%] [%NOSUCH%]\r\n"}}, "V", "", "[abc] [abc] []\r\n", {}},
        LanguageCase{"PATH grown from %PATH%",
                     {{"P.BAT", "@SET PATH=C:\\DOS\r\n@SET PATH=%PATH%;C:\\NEW\r\n@PATH\r\n@PATH %path%;C:\\UTIL\r\n@PATH\r\n"}},
                     "P", "", "PATH=C:\\DOS;C:\\NEW\r\nPATH=C:\\DOS;C:\\NEW;C:\\UTIL\r\n", {}},
        LanguageCase{"%% is one %, a lone % is dropped",
                     {{"C.BAT", "@echo 100%% sure, 50% off\r\n@echo %1%\r\n"}}, "C one", "",
                     "100% sure, 50 off\r\none\r\n", {}},
        LanguageCase{"IF on a variable's value",
                     {{"I.BAT", "@SET X=abc\r\n@IF \"%X%\"==\"abc\" ECHO same\r\n@IF \"%Y%\"==\"\" ECHO Y unset\r\n"
                                "@IF NOT \"%1\"==\"\" ECHO arg %1\r\n"}},
                     "I", "", "same\r\nY unset\r\n", {}},
        LanguageCase{"the echoed line is the expanded one", {{"E.BAT", "SET X=abc\r\nECHO %X%\r\n"}}, "E", "",
                     "\r\nC:\\>SET X=abc\r\n\r\nC:\\>ECHO abc\r\nabc\r\n", {}},
        LanguageCase{"a long value is cut at the line's end",
                     {{"L.BAT", "@SET L=" + std::string(100, 'x') +
                                    "\r\n@SET L=%L%%L%\r\n@SET L=%L%%L%\r\n@SET L=%L%%L%\r\n@SET L=%L%%L%\r\n"
                                    "@ECHO [%L%]\r\n@ECHO next\r\n"}},
                     "L", "", "[" + std::string(1017, 'x') + "\r\nnext\r\n", {}},
        LanguageCase{"FOR's %%V beside a variable",
                     {{"A.TXT", ""}, {"B.TXT", ""},
                      {"F.BAT", "@FOR %%V IN (*.TXT) DO ECHO %%V\r\n@set e=TXT\r\n@for %%v in (*.%e%) do echo [%%v]\r\n"}},
                     "F", "", "A.TXT\r\nB.TXT\r\n[A.TXT]\r\n[B.TXT]\r\n", {}},
        LanguageCase{"no expansion after /C", {}, "ECHO %PROMPT% 50%", "", "%PROMPT% 50%\r\n", {}},
        LanguageCase{"no expansion at the prompt", {}, "", "set x=abc\r\necho %x%\r\nexit\r\n",
                     "C:\\>set x=abc\r\n\r\nC:\\>echo %x%\r\n%x%\r\n\r\nC:\\>exit\r\n", {}},
        LanguageCase{"FOR without DO", {}, "for %v in (1 2) echo %v", "", "Syntax error\r\n", {}},
        LanguageCase{"CALL and SHIFT",
                     {{"A.BAT", "@call b x y\r\n@echo back in %0 %1\r\n"}, {"B.BAT", "@echo %0 %1 %2\r\n@shift\r\n@echo %0 %1 %2\r\n"}},
                     "A z", "", "b x y\r\nx y\r\nback in A z\r\n", {}},
        LanguageCase{"IF NOT in each form",
                     {{"I.BAT", "@if not exist none.txt echo no file\r\n@if not exist i.bat echo wrong\r\n"
                                "@if not .%1==. echo arg %1\r\n@if not errorlevel 1 echo level 0\r\n"}},
                     "I a", "", "no file\r\narg a\r\nlevel 0\r\n", {}},
        LanguageCase{"ECHO. and ECHO OFF", {{"E.BAT", "echo off\r\necho.\r\necho shown\r\n"}}, "E", "",
                     "\r\nC:\\>echo off\r\n\r\nshown\r\n", {}},
        LanguageCase{"PAUSE takes a piped key", {{"W.BAT", "@pause\r\n@echo after\r\n"}}, "W", "x",
                     "Press any key to continue . . .\r\nafter\r\n", {}},
        LanguageCase{"Ctrl-C answered Y ends the batch job", {{"W.BAT", "@pause\r\n@echo after\r\n"}}, "W", "\x03y",
                     "Press any key to continue . . .^C\r\nTerminate batch job (Y/N)?Y\r\n", {}},
        LanguageCase{"Ctrl-C answered N goes on", {{"W.BAT", "@pause\r\n@echo after\r\n"}}, "W", "\x03n",
                     "Press any key to continue . . .^C\r\nTerminate batch job (Y/N)?N\r\nafter\r\n", {}},
        LanguageCase{"a NUL byte keeps the next line", {{"N.BAT", std::string("@echo a\0b\r\n@echo next\r\n", 22)}}, "N",
                     "", "a b\r\nnext\r\n", {}},
        LanguageCase{"VOL", {}, "VOL", "", "\r\n Volume in drive C has no label\r\n", {}},
        LanguageCase{"VOL of no drive", {}, "VOL Q:", "", "Invalid drive\r\n", {}},
        LanguageCase{"DATE cannot be set", {}, "DATE 01-01-1990", "",
                     "The date and time are the host's; they cannot be changed here\r\n", {}},
        LanguageCase{"TIME cannot be set", {}, "TIME 12:00", "",
                     "The date and time are the host's; they cannot be changed here\r\n", {}},
        LanguageCase{"a batch file that runs itself through COMMAND", {{"REC.BAT", "@COMMAND /C REC\r\n"}}, "REC", "",
                     "Interpreters and batch files nested too deeply\r\n", {}}),
    caseName);

// Two interpreters in turn print to one host file, the first by redirection and the second by
// COPY. The second must add to what the first wrote, not replace it.
TEST_F(BatchLanguage, PrinterGetsRedirectedAndCopiedText) {
    std::string printed = disk / "printed.txt";
    LanguageCase c{"printer", {{"A.TXT", "page\r\n"}}, "ECHO hi > PRN", "", "", {}};
    RunResult result = run(c, {{"DOS_PRN", printed}});
    EXPECT_EQ(result.output, "") << result.errors;
    c.line = "COPY A.TXT PRN";
    result = run(c, {{"DOS_PRN", printed}});
    EXPECT_EQ(result.output, copied1);
    EXPECT_EQ(readFile(printed), "hi\r\npage\r\n");
    // PRN names the device in both commands, so neither may make a file of that name on C:.
    EXPECT_FALSE(fileExists(disk / "PRN"));
}

// A batch line is expanded before it is taken apart, so a value holding ">" or "|"
// redirects or pipes as if the line had held it; shell syntax in a value stays text, as
// no host shell ever sees the line.
TEST_F(BatchLanguage, VariablesExpandBeforeRedirectionAndNeverReachAShell) {
    // Each touch would leave a file if a host shell read the value, one for each way of starting a
    // command: $( ), backquotes, ;, && and &.
    const std::string shellish = "$(touch SUB1) `touch SUB2` ; touch SUB3 && touch SUB4 & touch SUB5 && touch SUB6";
    LanguageCase c{"values", {{"R.BAT", "@ECHO %TO_FILE%\r\n@ECHO %THROUGH%\r\n@/bin/echo %SHELLISH%\r\n"}}, "R", "", "", {}};
    RunResult result = run(c, {{"TO_FILE", "saved > OUT.TXT"},
                               {"THROUGH", "abc | /usr/bin/tr a-z A-Z"},
                               {"SHELLISH", shellish}});
    // The first line prints nothing here because its value sends it to OUT.TXT. The second reaches
    // tr and comes out as ABC, and the third is echoed unchanged, with the LF of the host's echo.
    EXPECT_EQ(result.output, "ABC\r\n" + shellish + "\n") << result.errors;
    EXPECT_EQ(readFile(disk / "OUT.TXT"), "saved\r\n");
    // SUB1) and SUB2` are the names touch would get if the text were split at blanks with the
    // closing mark left on the word.
    for (const char* name : {"SUB1", "SUB1)", "SUB2", "SUB2`", "SUB3", "SUB4", "SUB5", "SUB6"}) {
        EXPECT_FALSE(fileExists(disk / name)) << name;
    }
}

// The bound holds when each level is an interpreter of its own process too.
TEST_F(BatchLanguage, NestingIsCountedAcrossChildInterpreters) {
    // A copy on C: under another name lets REC.BAT find the interpreter as a program in the
    // current directory, PATH being empty. Each level is then a separate process, so the depth has
    // to pass from parent to child instead of being kept in one interpreter's memory.
    writeFile(disk / "CMD.EXE", readFile(programPath("COMMAND")));
    ASSERT_EQ(chmod((disk / "CMD.EXE").c_str(), 0755), 0);
    LanguageCase c{"child", {{"REC.BAT", "@CMD /C REC\r\n"}}, "REC", "", "", {}};
    RunResult result = run(c);
    // The message appears once although the levels are nested: the outer ones add nothing, and the
    // failure comes back as status 1.
    EXPECT_EQ(result.status, 1) << result.errors;
    EXPECT_EQ(result.output, "Interpreters and batch files nested too deeply\r\n");
}

// Covers a control byte on its way out, in a name DIR lists, and on its way in, in names MD and
// redirection are asked to create. Listed names get a ? for each such byte; new names holding one
// are refused.
TEST_F(BatchLanguage, ControlBytesOfHostNamesAreShownHarmlessly) {
    // ESC ] 0 ; up to BEL is the sequence by which many terminals set their window title, so a raw
    // listing would act on the terminal instead of showing the name.
    writeFile(disk / "EV\x1b]0;x\x07IL", "");
    LanguageCase c{"dir", {}, "DIR /W", "", "", {}};
    RunResult result = run(c);
    EXPECT_EQ(result.output.find('\x1b'), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("EV?]0;X?IL"), std::string::npos) << result.output;
    c.line = "MD BAD\x1b[31m";
    result = run(c);
    EXPECT_EQ(result.output, "Unable to create directory\r\n");
    EXPECT_FALSE(fileExists(disk / "BAD\x1b[31m"));
    c.line = "ECHO x > BAD\x01.TXT";
    result = run(c);
    EXPECT_EQ(result.output, "File creation error\r\n");
}

// A name that a report repeats may come from the host (a shell's wildcard, a batch
// file's parameter): its control bytes reach the terminal as "?", never raw.
TEST_F(BatchLanguage, NamesInReportsAreShownHarmlessly) {
    // No such file exists in this test; the reports only have to repeat the name. Unlike in DIR,
    // its x stays lower case, since a report gives the name as it was typed.
    const std::string evil = disk.path() + "/EV\x1b]0;x\x07IL";
    const std::string shown = disk.path() + "/EV?]0;x?IL";
    // In the third case the missing source is reported and the join goes on with A.TXT alone, so
    // the count is still 1. The copies that find no source or cannot create the target end with 0.
    const struct {
        std::string line;
        std::string output;
    } cases[] = {
        {"TYPE " + evil, "File not found - " + shown + "\r\n"},
        {"COPY " + evil + " C:\\X", "File not found - " + shown + "\r\n" + copied0},
        {"COPY A.TXT+EV\x1b[1m C:\\J.TXT", "File not found - EV?[1m\r\nA.TXT\r\n" + copied1},
        {"COPY A.TXT C:\\BAD\x1b[31m.TXT", "File creation error - C:\\BAD?[31m.TXT\r\n" + copied0},
        {"COPY NUL BAD\x1b[31m.TXT", "File creation error - BAD?[31m.TXT\r\n" + copied0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        RunResult result = run({"names", {{"A.TXT", "a\r\n"}}, c.line, "", "", {}});
        EXPECT_EQ(result.output, c.output) << result.errors;
    }
}

}  // namespace

namespace {

TEST_F(BatchLanguage, DirWideAndPaged) {
    Files files;
    for (int i = 0; i < 30; ++i) {
        // Counting from 10 gives F10 to F39, so F1*.TXT matches exactly the ten names F10 to F19.
        files.push_back({"F" + std::to_string(10 + i) + ".TXT", ""});
    }
    LanguageCase c{"dir", files, "DIR /W F1*.TXT", "", "", {}};
    RunResult result = run(c);
    // An entry takes 16 columns, 8 for the name, a blank, 3 for the extension and 4 blanks
    // between, so five fill a row of 80 and ten make two rows.
    EXPECT_NE(result.output.find("\r\nF10      TXT    F11      TXT    F12      TXT    F13      TXT    F14      TXT\r\n"
                                 "F15      TXT    F16      TXT    F17      TXT    F18      TXT    F19      TXT\r\n"
                                 "       10 file(s)"),
              std::string::npos)
        << result.output;
    // a pause after each 23 lines: 4 lines of heading, then the entries
    c.line = "DIR /P";
    // Four heading lines and 30 entries make 34, past the first pause at 23 but short of a second
    // at 46, so one blank is enough to go on and the other is spare.
    c.keys = "  ";
    result = run(c);
    const std::string pause = "Press any key to continue . . .\r\n";
    std::size_t first = result.output.find(pause);
    ASSERT_NE(first, std::string::npos) << result.output;
    std::string before = result.output.substr(0, first);
    // The 23 line ends are the 4 heading lines and 19 entries; finding F39 afterwards shows that
    // the key let the listing run on to the highest name.
    EXPECT_EQ(std::count(before.begin(), before.end(), '\n'), 23) << result.output;
    EXPECT_NE(result.output.find("F39      TXT"), std::string::npos) << result.output;
    c.line = "DIR /X";
    EXPECT_EQ(run(c).output, "Invalid switch - /X\r\n");
}

// A second directory outside C: shows that DIR, TYPE and COPY take a name beginning with / as a
// host path; the last step does the same for CD, with a directory that lies under C:.
TEST_F(BatchLanguage, HostPathsInEveryCommandThatTakesAName) {
    TempDir host;
    writeFile(host / "notes.txt", "host notes\r\n");
    LanguageCase c{"host", {}, "DIR " + host.path(), "", "", {}};
    RunResult result = run(c);
    EXPECT_NE(result.output.find(" Directory of " + host.path() + "\r\n"), std::string::npos) << result.output;
    // The 12 is the size of the text with its CR LF, 10 + 2 bytes; notes.txt is listed in upper
    // case, split into name and extension columns.
    EXPECT_NE(result.output.find("NOTES    TXT        12\r\n"), std::string::npos) << result.output;
    c.line = "TYPE " + host / "notes.txt";
    EXPECT_EQ(run(c).output, "host notes\r\n");
    c.line = "COPY " + host / "notes.txt" + " C:\\COPIED.TXT";
    EXPECT_EQ(run(c).output, copied1);
    EXPECT_EQ(readFile(disk / "COPIED.TXT"), "host notes\r\n");
    makeDirs(disk / "SUB");
    // An empty line selects the prompt: both CD commands must reach the same interpreter, since a
    // /C run would end before the second could ask for the directory.
    c.line = "";
    c.keys = "CD " + disk / "SUB" + "\r\nCD\r\nexit\r\n";
    // The directory lies on C:, so CD reports it as C:\SUB. The CR LF in the search matters: the
    // prompt can show C:\SUB too, but followed by >.
    EXPECT_NE(run(c).output.find("C:\\SUB\r\n"), std::string::npos);
}

}  // namespace
