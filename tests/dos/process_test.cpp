// Child programs and the command interpreter: small shell scripts in a temporary drive
// stand for the programs, and report what they were given.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dos/drives.h"
#include "dos/environment.h"
#include "dos/process.h"
#include "tests/dos/temp_drive.h"
#include "tests/support/sandbox.h"

namespace {

using dos_testing::realOf;
using testing_support::makeDirs;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

void writeScript(const std::string& path, const std::string& body, mode_t mode = 0755) {
    writeFile(path, "#!/bin/sh\n" + body);
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
}

// Sets a variable of the DOS environment table for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = dos::getEnvironmentValue(name);
        hadOld_ = old != nullptr;
        if (old) old_ = old;
        if (value)
            dos::setEnvironmentValue(name, value);
        else
            dos::unsetEnvironmentValue(name);
    }
    ~ScopedEnv() {
        if (hadOld_)
            dos::setEnvironmentValue(name_.c_str(), old_.c_str());
        else
            dos::unsetEnvironmentValue(name_.c_str());
    }

private:
    std::string name_, old_;
    bool hadOld_ = false;
};

class ProcessTest : public dos_testing::TempDriveTest {
protected:
    void SetUp() override {
        TempDriveTest::SetUp();
        makeDirs(c + "/WORK");
    }
};

TEST_F(ProcessTest, CompletionWordCarriesExitCodeOrHowASignalEndedIt) {
    struct Case {
        const char* name;
        std::string body;
        int word;
    };
    const std::vector<Case> cases = {
        {"EXIT0.SH", "exit 0\n", 0},
        {"EXIT3.SH", "exit 3\n", 3},
        {"EXIT255.SH", "exit 255\n", 255},
        {"CTRLC.SH", "kill -INT $$\nsleep 5\n", 0x100},
        {"TERM.SH", "kill -TERM $$\nsleep 5\n", 0x200},
        {"KILL.SH", "kill -KILL $$\nsleep 5\n", 0x200},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        writeScript(c + "/" + test.name, test.body);
        EXPECT_EQ(dos::runProgram((std::string("C:\\") + test.name).c_str()), test.word);
    }
}

TEST_F(ProcessTest, ProgramsThatCannotStartGiveMinusOne) {
    writeScript(c + "/PLAIN.SH", "exit 0\n", 0644);                  // not executable
    writeFile(c + "/GARBAGE.EXE", "MZ not a host program\n");         // the exec itself fails
    chmod((c + "/GARBAGE.EXE").c_str(), 0755);
    writeFile(c + "/NOINTERP.SH", "#!/nonexistent/interpreter\n");  // its interpreter is missing
    chmod((c + "/NOINTERP.SH").c_str(), 0755);
    for (const char* path : {"C:\\MISSING.EXE", "C:\\PLAIN.SH", "C:\\GARBAGE.EXE", "C:\\NOINTERP.SH",
                             "C:\\WORK", "B:\\ANY.EXE", "", "sh"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(dos::runProgram(path), -1);
    }
}

TEST_F(ProcessTest, ChildGetsItsPathAloneTheEnvironmentAndTheDosDirectory) {
    std::string report = c + "/report.txt";
    writeScript(c + "/Probe.sh", "printf '%s|%s|%s|%s' \"$0\" \"$#\" \"$(pwd)\" \"$QUILD_PROBE\" > \"$REPORT\"\n");
    ScopedEnv probe("QUILD_PROBE", "passed on");
    ScopedEnv where("REPORT", report.c_str());
    ASSERT_EQ(dos::changeDir("C:\\work"), 0);
    ASSERT_EQ(chdir("/"), 0);  // the host wandered off: the child still starts where DOS says
    EXPECT_EQ(dos::runProgram("..\\PROBE.SH"), 0);
    EXPECT_EQ(readFile(report), c + "/Probe.sh|0|" + c + "/WORK|passed on");
}

struct TailCase {
    const char* tail;
    const char* words;  // "$#" and then each argument, "|" after each
};

TEST_F(ProcessTest, CommandTailIsSplitOnBlanksAndTabsIntoFurtherArguments) {
    std::string report = c + "/tail.txt";
    writeScript(c + "/ECHOARGS.COM", "printf '%s|' \"$#\" \"$@\" > \"$REPORT\"\n");
    ScopedEnv where("REPORT", report.c_str());
    const TailCase cases[] = {
        {nullptr, "0|"},
        {"", "0|"},
        {" \t  ", "0|"},
        {"SMITH C:\\QUILD\\ADDRESS.PBK", "2|SMITH|C:\\QUILD\\ADDRESS.PBK|"},
        {" \t*\t\t C:\\QUILD\\ADDRESS.PBK  ", "2|*|C:\\QUILD\\ADDRESS.PBK|"},
        // no quoting and no host shell: every character but a blank stays in its word
        {"\"two words\" 'x' $(id);>hacked $HOME *", "6|\"two|words\"|'x'|$(id);>hacked|$HOME|*|"},
        // a DOS tail ends at its CR
        {"ONE TWO\rTHREE", "2|ONE|TWO|"},
    };
    for (const TailCase& test : cases) {
        SCOPED_TRACE(test.tail ? test.tail : "(null)");
        std::remove(report.c_str());
        EXPECT_EQ(dos::runProgramWithTail("C:\\ECHOARGS.COM", test.tail), 0);
        EXPECT_EQ(readFile(report), test.words);
    }
    EXPECT_FALSE(testing_support::fileExists(c + "/hacked"));
    EXPECT_EQ(dos::runProgramWithTail("C:\\MISSING.COM", "A B"), -1);
}

TEST_F(ProcessTest, ChildGetsTheDosEnvironmentTableNotTheHostsOwn) {
    std::string report = c + "/env.txt";
    writeScript(c + "/ENV.COM", "env > \"$REPORT\"\n");
    ScopedEnv where("REPORT", report.c_str());
    ScopedEnv added("QUILD_ADDED", "new = value");
    ScopedEnv empty("QUILD_EMPTY", "");
    setenv("QUILD_HOST_ONLY", "host", 1);  // the table was read before: the child never sees it
    ScopedEnv removedFromTable("QUILD_REMOVED", "x");
    dos::unsetEnvironmentValue("QUILD_REMOVED");

    EXPECT_EQ(dos::runProgram("C:\\ENV.COM"), 0);
    std::string seen = "\n" + readFile(report);
    unsetenv("QUILD_HOST_ONLY");
    EXPECT_NE(seen.find("\nQUILD_ADDED=new = value\n"), std::string::npos) << seen;
    EXPECT_NE(seen.find("\nQUILD_EMPTY=\n"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("QUILD_HOST_ONLY"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("QUILD_REMOVED"), std::string::npos) << seen;
    EXPECT_EQ(std::getenv("QUILD_ADDED"), nullptr);  // the host's environment is left alone
}

TEST_F(ProcessTest, ChildStartsWithDefaultSignalsAndNothingBlocked) {
    // What the parent ignores or blocks must not reach the child: a child that cannot
    // be ended by TERM or HUP would outlive its user.
    struct sigaction ignore {}, oldTerm {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGTERM, &ignore, &oldTerm);
    sigset_t hup, oldMask;
    sigemptyset(&hup);
    sigaddset(&hup, SIGHUP);
    sigprocmask(SIG_BLOCK, &hup, &oldMask);

    writeScript(c + "/TERM.SH", "kill -TERM $$\nsleep 5\n");
    writeScript(c + "/HUP.SH", "kill -HUP $$\nsleep 5\n");
    EXPECT_EQ(dos::runProgram("C:\\TERM.SH"), 0x200);
    EXPECT_EQ(dos::runProgram("C:\\HUP.SH"), 0x200);

    sigprocmask(SIG_SETMASK, &oldMask, nullptr);
    sigaction(SIGTERM, &oldTerm, nullptr);
}

volatile sig_atomic_t parentInterrupts = 0;
void countInterrupt(int) { parentInterrupts = parentInterrupts + 1; }

TEST_F(ProcessTest, ParentIgnoresCtrlCWhileTheChildRunsAndKeepsItsHandlersAfter) {
    struct sigaction counting {}, oldInt {}, oldQuit {};
    counting.sa_handler = countInterrupt;
    sigemptyset(&counting.sa_mask);
    sigaction(SIGINT, &counting, &oldInt);
    sigaction(SIGQUIT, &counting, &oldQuit);
    parentInterrupts = 0;

    // Ctrl-C on a terminal reaches the whole foreground group; here the child sends it
    // to its parent by hand.
    writeScript(c + "/POKE.SH", "kill -INT $PPID\nkill -QUIT $PPID\nexit 4\n");
    EXPECT_EQ(dos::runProgram("C:\\POKE.SH"), 4);
    EXPECT_EQ(parentInterrupts, 0);

    struct sigaction now {};
    sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, countInterrupt);
    sigaction(SIGQUIT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, countInterrupt);
    raise(SIGINT);
    EXPECT_EQ(parentInterrupts, 1);

    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
}

TEST_F(ProcessTest, CommandLineGoesWholeToTheInterpreterNamedByComspec) {
    std::string report = c + "/args.txt";
    writeScript(c + "/command.com", "printf '%s|' \"$#\" \"$@\" > \"$REPORT\"\nexit 7\n");
    ScopedEnv where("REPORT", report.c_str());
    // blanks, quotes and shell syntax stay text: nothing goes through a host shell
    const char* line = "COPY A:\\RNDL.COM            C:\\QUILD; echo \"$(id)\" > hacked 'x' *";
    const std::string expected = std::string("2|/C|") + line + "|";

    for (std::string comspec : {c + "/command.com", std::string("C:\\COMMAND.COM"), std::string("COMMAND.COM")}) {
        SCOPED_TRACE(comspec);
        std::remove(report.c_str());
        ScopedEnv named("COMSPEC", comspec.c_str());
        EXPECT_EQ(dos::runCommandLine(line), 7);
        EXPECT_EQ(readFile(report), expected);
    }
    EXPECT_FALSE(testing_support::fileExists(c + "/hacked"));

    // a bare name is looked for in the current directory only
    ASSERT_EQ(dos::changeDir("C:\\WORK"), 0);
    ScopedEnv bare("COMSPEC", "COMMAND.COM");
    EXPECT_EQ(dos::runCommandLine("DIR"), -1);
}

TEST_F(ProcessTest, CommandLineFailsWithoutAnInterpreterThatCanStart) {
    writeScript(c + "/NOEXEC.COM", "exit 0\n", 0644);
    for (const char* comspec : {static_cast<const char*>(nullptr), "", "C:\\MISSING.COM", "C:\\NOEXEC.COM",
                                "/nonexistent/command", "B:\\COMMAND.COM"}) {
        SCOPED_TRACE(comspec ? comspec : "(unset)");
        ScopedEnv named("COMSPEC", comspec);
        EXPECT_EQ(dos::runCommandLine("COPY A:\\X C:\\"), -1);
    }
    ScopedEnv named("COMSPEC", "/bin/true");
    EXPECT_EQ(dos::runCommandLine(nullptr), -1);
}

}  // namespace
