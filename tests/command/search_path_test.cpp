// The search path when COMMAND starts: the environment's PATH when it is in DOS's
// form, else the last PATH line of C:\AUTOEXEC.BAT in any form DOS takes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "command/search_path.h"
#include "tests/support/sandbox.h"

namespace {

using testing_support::makeDirs;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::runBuilt;
using testing_support::TempDir;
using testing_support::writeFile;

TEST(SearchPath, LinesThatSetIt) {
    struct LineCase {
        const char* line;
        bool setsPath;
        const char* path;
    };
    // PATH may be followed by = or by blanks, SET and a leading @ are optional, and letter case
    // does not matter. The result comes back in capitals without the line end, so "SET
    // PATH=c:\bin" gives "C:\BIN". "PATH ;" does set the path, to an empty one, which is not the
    // same as a line that sets nothing.
    const LineCase cases[] = {
        {"PATH=C:\\BIN", true, "C:\\BIN"},
        {"PATH C:\\DOS;C:\\UTIL\r\n", true, "C:\\DOS;C:\\UTIL"},
        {"SET PATH=c:\\bin", true, "C:\\BIN"},
        {"path = C:\\", true, "C:\\"},
        {"@PATH C:\\BIN", true, "C:\\BIN"},
        {"  set   path=C:\\X", true, "C:\\X"},
        {"PATH ;", true, ""},
        {"REM PATH C:\\OLD", false, ""},
        {"PATHS=C:\\X", false, ""},
        {"SET PATHEXT=.COM", false, ""},
        {"ECHO PATH", false, ""},
    };
    for (const LineCase& c : cases) {
        // Begins with text that no row expects, so a call that returns true without writing the
        // buffer fails even for "PATH ;", whose result is empty.
        char path[128] = "unchanged";
        EXPECT_EQ(command::pathFromAutoexecLine(c.line, path, sizeof path), c.setsPath) << c.line;
        if (c.setsPath) {
            EXPECT_STREQ(path, c.path) << c.line;
        }
    }
}

TEST(SearchPath, TheHostsPathIsNoDosPath) {
    EXPECT_TRUE(command::isDosSearchPath("C:\\DOS;C:\\UTIL"));
    EXPECT_TRUE(command::isDosSearchPath("\\BIN"));
    EXPECT_FALSE(command::isDosSearchPath("/usr/local/bin:/usr/bin:/bin"));
    // One element in the host's form is enough to refuse the whole list, although the first is a
    // good DOS directory.
    EXPECT_FALSE(command::isDosSearchPath("C:\\DOS;/usr/bin"));
    EXPECT_FALSE(command::isDosSearchPath(""));
    EXPECT_FALSE(command::isDosSearchPath(nullptr));
}

// The built interpreter, with AUTOEXEC.BAT's PATH leading to C:\BIN\HELLO.BAT.
class AutoexecPath : public ::testing::Test {
protected:
    TempDir disk;
    // HELLO.BAT is only in BIN while the interpreter starts in OTHER, so the current directory
    // cannot supply it and the greeting proves that the search path was used.
    void SetUp() override {
        makeDirs(disk / "BIN");
        makeDirs(disk / "OTHER");
        writeFile(disk / "BIN/HELLO.BAT", "@echo hello from bin\r\n");
    }
    RunResult run(const std::string& autoexec, const std::string& environmentPath) {
        writeFile(disk / "AUTOEXEC.BAT", autoexec);
        RunOptions options;
        options.args = {"/C", "HELLO"};
        options.workingDir = disk / "OTHER";
        options.env = {{"DOS_DRIVES", "C=" + disk.path()}, {"PATH", environmentPath}};
        return runBuilt("COMMAND", options);
    }
};

TEST_F(AutoexecPath, TakenWhenTheEnvironmentHasNoDosPath) {
    // In the last form only the third line may count: the first is overridden, the second is a
    // remark, and the fourth comes after \x1a, the DOS end-of-file mark. None of their directories
    // holds HELLO, so a wrong choice shows as a missing greeting.
    const char* forms[] = {"@ECHO OFF\r\nPATH C:\\DOS;C:\\BIN\r\n", "PATH=C:\\BIN", "SET PATH=c:\\bin\r\n",
                           "PATH C:\\OLD\r\nrem PATH C:\\NONE\r\npath = C:\\BIN\r\n\x1aPATH C:\\NOTHING\r\n"};
    for (const char* autoexec : forms) {
        for (const char* hostPath : {"", "/usr/local/bin:/usr/bin:/bin"}) {
            RunResult result = run(autoexec, hostPath);
            EXPECT_EQ(result.output, "hello from bin\r\n") << autoexec << " with PATH " << hostPath;
        }
    }
}

TEST_F(AutoexecPath, APathInTheEnvironmentWins) {
    // AUTOEXEC.BAT names the right directory here, so the error message shows that its PATH is not
    // even tried after the environment's. The second run swaps the two.
    RunResult result = run("PATH C:\\BIN\r\n", "C:\\OTHER");
    EXPECT_EQ(result.output, "Bad command or file name\r\n");
    result = run("PATH C:\\OTHER\r\n", "C:\\BIN");
    EXPECT_EQ(result.output, "hello from bin\r\n");
}

}  // namespace

namespace {

// The programs started keep the host's PATH, which they may need for their own helpers.
TEST_F(AutoexecPath, ProgramsKeepTheHostsPathAndPathShowsTheSearchPath) {
    writeFile(disk / "BIN/SHOWPATH.COM", "#!/bin/sh\necho \"$PATH\"\n");
    ASSERT_EQ(::chmod((disk / "BIN/SHOWPATH.COM").c_str(), 0755), 0);
    writeFile(disk / "AUTOEXEC.BAT", "PATH C:\\BIN\r\n");
    RunOptions options;
    options.workingDir = disk / "OTHER";
    options.env = {{"DOS_DRIVES", "C=" + disk.path()}, {"PATH", "/usr/bin:/bin"}};
    // Without /C the commands come from standard input. "PATH ;" empties the search path, so the
    // HELLO after it must fail although BIN still holds the file.
    options.input = "SHOWPATH\r\nPATH\r\nPATH ;\r\nHELLO\r\nexit\r\n";
    RunResult result = runBuilt("COMMAND", options);
    // Each pattern begins with the echoed command, which ties the answer to it. The script's own
    // line ends in a bare \n, the interpreter's lines in \r\n.
    EXPECT_NE(result.output.find("SHOWPATH\r\n/usr/bin:/bin\n"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("PATH\r\nPATH=C:\\BIN\r\n"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("HELLO\r\nBad command or file name\r\n"), std::string::npos) << result.output;
}

}  // namespace
