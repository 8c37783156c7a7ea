// The probe in a real terminal: keys decoded as a terminal sends them, and the
// terminal's modes given back however the program ends.
#include <gtest/gtest.h>

#include <signal.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "dos/breaks.h"
#include "dos/terminal.h"
#include "dos/terminal_caps.h"
#include "tests/support/sandbox.h"
#include "tests/support/tmux.h"

namespace {

using testing_support::TempDir;
using testing_support::TmuxSession;

using Env = std::vector<std::pair<std::string, std::string>>;

// The probe started in a tmux window. The window's terminal modes are written down
// before it starts and its process id is kept, for signals from outside.
class ProbeWindow {
public:
    // After the probe the shell writes a line of its own, to show the colours it got.
    explicit ProbeWindow(const std::string& args, const Env& env = {}, const std::string& prefix = "",
                         int rows = 25)
        : session_("stty -a > " + dir_ / "before" + "; echo SHELL-BEFORE; sh -c \"" + prefix + "echo \\$\\$ > " +
                       dir_ / "pid" + "; exec " + testing_support::programPath("dos_probe") + " " + args +
                       "\"; status=$?; echo SHELL-AFTER; (exit $status)",
                   dir_.path(), env, 80, rows) {}

    TmuxSession& session() { return session_; }
    const TempDir& dir() const { return dir_; }

    // The modes the terminal is in, as tmux understood what it was sent.
    std::string terminalModes() {
        return session_.paneState(
            "alt=#{alternate_on} mouse=#{mouse_any_flag}#{mouse_standard_flag}#{mouse_sgr_flag}"
            "#{mouse_button_flag} keypad=#{keypad_flag}#{keypad_cursor_flag} cursor=#{cursor_flag}");
    }

    // The shell's line after the probe, with the colours it shows in: no attribute of
    // the probe's may reach it.
    std::string shellLineAfter() {
        std::string screen = session_.capture(true);
        std::size_t at = screen.find("SHELL-AFTER");
        if (at == std::string::npos) return "(no SHELL-AFTER line)";
        std::size_t start = screen.rfind('\n', at);
        start = start == std::string::npos ? 0 : start + 1;
        std::size_t end = screen.find('\n', at);
        return screen.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    bool ready() { return session_.waitFor("READY"); }
    std::string modesBefore() { return testing_support::readFile(dir_ / "before"); }

    pid_t pid() {
        for (int i = 0; i < 100; ++i) {
            std::string text = testing_support::readFile(dir_ / "pid");
            if (!text.empty() && text.back() == '\n') return static_cast<pid_t>(std::atoi(text.c_str()));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

    // The codes the probe wrote after "READY", rows that wrapped at the 80th column
    // joined again (capture drops a blank at the end of a row: a full row gets it back).
    std::string codes() {
        std::string screen = session_.capture();
        std::size_t at = screen.find("READY\n");
        if (at == std::string::npos) return "";
        std::vector<std::string> rows;
        std::size_t start = at + 6;
        while (start < screen.size()) {
            std::size_t end = screen.find('\n', start);
            if (end == std::string::npos) end = screen.size();
            std::string row = screen.substr(start, end - start);
            if (row.empty() || row == "DONE") break;
            rows.push_back(row);
            start = end + 1;
        }
        std::string line;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            std::string row = rows[i];
            if (i + 1 < rows.size()) row.resize(80, ' ');
            line += row;
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        return line;
    }

    bool waitForCodes(const std::string& expected, int timeoutMs = 5000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            if (codes() == expected) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        return false;
    }

private:
    TempDir dir_;
    TmuxSession session_;
};

const std::string modesGivenBack = "alt=0 mouse=0000 keypad=00 cursor=1";

class TerminalInTmux : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing_support::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    }
};

TEST_F(TerminalInTmux, KeysAsTheTerminalSendsThemWhateverTheTermSetting) {
    const std::vector<std::string> keys = {"F1",   "F5",   "F10",  "Home", "End",   "PgUp", "PgDn",
                                           "IC",   "DC",   "Up",   "Down", "Left",  "Right", "BSpace",
                                           "Enter", "C-j", "C-h",  "Tab",   "M-x",  "S-Up",
                                           "C-Left", "C-F5", "S-F1", "F11",  "F12",   "BTab"};
    const std::string expected =
        "0 59 0 63 0 68 0 71 0 79 0 73 0 81 0 82 0 83 0 72 0 80 0 75 0 77 8 13 13 8 9 "
        "0 45 0 72 0 75 0 63 0 59 0 133 0 134 0 15 130 113";
    const std::pair<const char*, Env> terms[] = {
        {"tmux's own TERM", {}},
        {"xterm", {{"TERM", "xterm"}}},
        {"linux console entry", {{"TERM", "linux"}}},
        {"TERM unset", {{"TERM", ""}}},
    };
    for (const auto& [name, env] : terms) {
        ProbeWindow window("", env);
        ASSERT_TRUE(window.ready()) << name;
        window.session().sendKeys(keys);
        window.session().sendKeys({"-l", "\xc3\xa9q"});
        EXPECT_TRUE(window.waitForCodes(expected)) << name << ": " << window.codes();
        EXPECT_EQ(window.session().waitExit(), 0) << name;
        EXPECT_EQ(window.session().sttySettings(), window.modesBefore()) << name;
    }
}

TEST_F(TerminalInTmux, LoneEscIsTheEscKey) {
    ProbeWindow window("full");
    ASSERT_TRUE(window.ready());
    window.session().sendKeys({"Escape"});
    EXPECT_TRUE(window.waitForCodes("27", 3000)) << window.codes();
    EXPECT_EQ(window.session().waitExit(), 0);
    EXPECT_EQ(window.session().sttySettings(), window.modesBefore());
}

TEST_F(TerminalInTmux, CtrlCIsABreakOrAKeyAsTheProgramChooses) {
    {
        ProbeWindow window("ctrlc");
        ASSERT_TRUE(window.ready());
        window.session().sendKeys({"C-c"});
        EXPECT_TRUE(window.session().waitFor("BREAK"));
        EXPECT_EQ(window.session().waitExit(), 3);
        EXPECT_EQ(window.session().sttySettings(), window.modesBefore());
    }
    {
        ProbeWindow window("full");
        ASSERT_TRUE(window.ready());
        window.session().sendKeys({"C-c", "C-\\", "q"});
        EXPECT_TRUE(window.waitForCodes("3 28 113")) << window.codes();
        EXPECT_EQ(window.session().waitExit(), 0);
        EXPECT_EQ(window.session().sttySettings(), window.modesBefore());
    }
}

struct SignalCase {
    const char* name;
    const char* args;
    int signal;
};

TEST_F(TerminalInTmux, EverySignalThatEndsTheProgramGivesTheTerminalBack) {
    const SignalCase cases[] = {
        {"console, SIGTERM", "", SIGTERM}, {"console, SIGINT", "", SIGINT},
        {"full, SIGTERM", "full", SIGTERM}, {"full, SIGINT", "full", SIGINT},
        {"full, SIGHUP", "full", SIGHUP},  {"full, SIGQUIT", "full", SIGQUIT},
        // A terminal on standard input does not turn SIGINT into a break.
        {"Ctrl-C as break, SIGINT", "ctrlc", SIGINT},
    };
    for (const SignalCase& c : cases) {
        ProbeWindow window(c.args);
        ASSERT_TRUE(window.ready()) << c.name;
        pid_t pid = window.pid();
        ASSERT_GT(pid, 0) << c.name;
        ::kill(pid, c.signal);
        EXPECT_EQ(window.session().waitExit(), 128 + c.signal) << c.name;
        EXPECT_EQ(window.session().sttySettings(), window.modesBefore()) << c.name;
    }
}

// The signals nobody types: a full-screen program on the alternate screen with the
// mouse reporting on, ended by each, leaves none of it behind.
TEST_F(TerminalInTmux, SignalsFromElsewhereEndTheProgramWithTheTerminalGivenBack) {
    const int signals[] = {SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
                           SIGXFSZ, SIGSYS,  SIGTRAP, SIGPWR,    SIGRTMIN + 1};
    for (int sig : signals) {
        SCOPED_TRACE(strsignal(sig));
        ProbeWindow window("full alt mouse");
        ASSERT_TRUE(window.ready());
        ASSERT_EQ(window.terminalModes(), "alt=1 mouse=1110 keypad=00 cursor=1");
        pid_t pid = window.pid();
        ASSERT_GT(pid, 0);
        ::kill(pid, sig);
        EXPECT_EQ(window.session().waitExit(), 128 + sig);
        EXPECT_EQ(window.session().sttySettings(), window.modesBefore());
        EXPECT_EQ(window.terminalModes(), modesGivenBack);
        EXPECT_EQ(window.shellLineAfter(), "SHELL-AFTER");
        EXPECT_TRUE(window.session().waitFor("SHELL-BEFORE")) << "the shell's screen is back";
    }
}

// Ended while a child runs (QUILD killed during its DOS Access): the child is left to
// itself, but the program's alternate screen and mouse reporting go with the program.
TEST_F(TerminalInTmux, ASignalDuringAChildStillGivesTheProgramsScreenBack) {
    TempDir scripts;
    std::string waiter = scripts / "waiter";
    testing_support::writeFile(waiter, "#!/bin/sh\necho $$ > " + scripts / "child" + "\nexec sleep 30\n");
    ASSERT_EQ(::chmod(waiter.c_str(), 0755), 0);
    ProbeWindow window("full alt mouse child=" + waiter);
    ASSERT_TRUE(window.ready());
    ASSERT_EQ(window.terminalModes(), "alt=1 mouse=1110 keypad=00 cursor=1");
    pid_t pid = window.pid();
    ASSERT_GT(pid, 0);
    window.session().sendKeys({"r"});
    pid_t child = -1;
    for (int i = 0; i < 250 && child <= 0; ++i) {
        std::string text = testing_support::readFile(scripts / "child");
        if (!text.empty() && text.back() == '\n') child = static_cast<pid_t>(std::atoi(text.c_str()));
        if (child <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_GT(child, 0) << window.session().capture();
    ::kill(pid, SIGUSR1);
    EXPECT_EQ(window.session().waitExit(), 128 + SIGUSR1);
    EXPECT_EQ(window.session().sttySettings(), window.modesBefore());
    EXPECT_EQ(window.terminalModes(), modesGivenBack);
    EXPECT_TRUE(window.session().waitFor("SHELL-BEFORE")) << "the shell's screen is back";
    ::kill(child, SIGKILL);
}

struct CrashCase {
    const char* name;
    const char* key;
    int signal;
};

TEST_F(TerminalInTmux, ACrashGivesTheTerminalBack) {
    const CrashCase cases[] = {
        {"segmentation fault", "c", SIGSEGV},
        {"abort", "a", SIGABRT},
        {"uncaught exception", "t", SIGABRT},
        {"stack overflow", "o", SIGSEGV},
    };
    for (const CrashCase& c : cases) {
        ProbeWindow window("full mouse crash");
        ASSERT_TRUE(window.ready()) << c.name;
        window.session().sendKeys({c.key});
        EXPECT_EQ(window.session().waitExit(), 128 + c.signal) << c.name;
        EXPECT_EQ(window.session().sttySettings(), window.modesBefore()) << c.name;
        EXPECT_EQ(window.terminalModes(), modesGivenBack) << c.name;
    }
}

TEST_F(TerminalInTmux, KeysStillComeAfterTheWindowIsResized) {
    ProbeWindow window("full");
    ASSERT_TRUE(window.ready());
    window.session().sendKeys({"F3"});
    ASSERT_TRUE(window.waitForCodes("0 61"));
    window.session().resize(60, 20);
    ASSERT_TRUE(window.session().waitStable());
    window.session().resize(80, 25);
    EXPECT_TRUE(window.session().waitFor("READY")) << "shown again at full size";
    window.session().sendKeys({"q"});
    EXPECT_TRUE(window.waitForCodes("0 61 113")) << window.codes();
    EXPECT_EQ(window.session().waitExit(), 0);
    EXPECT_EQ(window.session().sttySettings(), window.modesBefore());
}

TEST_F(TerminalInTmux, CtrlZSuspendsWithTheTerminalGivenBackAndResumes) {
    TempDir dir;
    // An interactive shell, so that there is job control to stop and resume the probe.
    TmuxSession session("env PS1='PROMPT$ ' bash --norc --noprofile -i", dir.path());
    ASSERT_TRUE(session.waitFor("PROMPT$"));
    session.sendKeys({"-l", "stty -a > " + dir / "before" + "; " +
                                testing_support::programPath("dos_probe") + " full"});
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("READY"));
    session.sendKeys({"F2"});
    ASSERT_TRUE(session.waitFor("0 60"));
    session.sendKeys({"C-z"});
    ASSERT_TRUE(session.waitFor("Stopped"));
    // The shell clears the screen while the probe is stopped: only a redraw on resume
    // brings its screen back.
    session.sendKeys({"-l", "stty -a > " + dir / "stopped" + "; clear; fg"});
    session.sendKeys({"Enter"});
    EXPECT_TRUE(session.waitFor("0 60")) << session.capture();
    session.sendKeys({"q"});
    EXPECT_TRUE(session.waitFor("0 60 113"));
    EXPECT_TRUE(session.waitFor("DONE"));
    EXPECT_EQ(testing_support::readFile(dir / "stopped"), testing_support::readFile(dir / "before"))
        << "the terminal was given back while the program was stopped";
}

// Ctrl-Z typed to a child program stops the whole job, its parent too: a parent left
// waiting for a stopped child would keep the shell from its prompt for good.
TEST_F(TerminalInTmux, CtrlZInAChildStopsTheJobAndFgResumesTheChild) {
    TempDir dir;
    testing_support::writeFile(dir / "inner", "#!/bin/sh\nexec " + testing_support::programPath("dos_probe") +
                                                  " full\n");
    ASSERT_EQ(::chmod((dir / "inner").c_str(), 0755), 0);
    TmuxSession session("env PS1='PROMPT$ ' bash --norc --noprofile -i", dir.path());
    ASSERT_TRUE(session.waitFor("PROMPT$"));
    session.sendKeys({"-l", testing_support::programPath("dos_probe") + " child=" + dir / "inner"});
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("READY"));
    session.sendKeys({"r"});
    // the child's screen starts at the top row, where the shell's command line was
    bool childShown = false;
    for (int i = 0; i < 250 && !childShown; ++i) {
        childShown = session.capture().rfind("READY", 0) == 0;
        if (!childShown) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(childShown) << session.capture();
    session.sendKeys({"C-z"});
    ASSERT_TRUE(session.waitFor("Stopped")) << session.capture();
    session.sendKeys({"-l", "clear; fg"});
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitFor("READY")) << "the child redraws when resumed: " << session.capture();
    session.sendKeys({"F2", "q"});
    EXPECT_TRUE(session.waitFor("0 60 113")) << session.capture();
    EXPECT_TRUE(session.waitFor("[0]")) << "the parent had the child's end: " << session.capture();
    session.sendKeys({"q"});
    EXPECT_TRUE(session.waitFor("DONE")) << session.capture();
}

TEST_F(TerminalInTmux, AChildGetsTheTerminalInItsNormalModesAndTheKeysComeBackAfter) {
    ProbeWindow window("child=/bin/stty");
    ASSERT_TRUE(window.ready());
    window.session().sendKeys({"r"});
    ASSERT_TRUE(window.session().waitFor("[0]"));
    std::string screen = window.session().capture();
    EXPECT_EQ(screen.find("-icanon"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("-echo"), std::string::npos) << screen;
    window.session().sendKeys({"F4", "q"});
    EXPECT_TRUE(window.session().waitFor("0 62 113")) << window.session().capture();
    EXPECT_EQ(window.session().waitExit(), 0);
    EXPECT_EQ(window.session().sttySettings(), window.modesBefore());
}

// A child that ends with the cursor keys and the keypad in their application modes and
// on the alternate screen (as a crashed full-screen program does) leaves neither the
// program nor the shell after it in those modes.
TEST_F(TerminalInTmux, ModesAChildLeftBehindDoNotStay) {
    TempDir scripts;
    std::string leaver = scripts / "leaver";
    testing_support::writeFile(leaver, "#!/bin/sh\nprintf '\\033[?1h\\033=\\033[?1049h'\n");
    ASSERT_EQ(::chmod(leaver.c_str(), 0755), 0);
    for (const char* args : {"full alt mouse", "full"}) {
        SCOPED_TRACE(args);
        ProbeWindow window(std::string(args) + " child=" + leaver);
        ASSERT_TRUE(window.ready());
        window.session().sendKeys({"r"});
        ASSERT_TRUE(window.session().waitFor("[0]")) << window.session().capture();
        std::string modes = window.terminalModes();
        EXPECT_NE(modes.find("keypad=00"), std::string::npos) << modes;
        window.session().sendKeys({"Up"});
        EXPECT_TRUE(window.session().waitFor("[0] 0 72")) << "keys read as before: " << window.session().capture();
        window.session().sendKeys({"q"});
        EXPECT_EQ(window.session().waitExit(), 0);
        if (std::string(args).find("alt") != std::string::npos) {
            EXPECT_EQ(window.terminalModes(), modesGivenBack);
            EXPECT_TRUE(window.session().waitFor("SHELL-BEFORE")) << window.session().capture();
        }
    }
}

// Keys typed right after the one that starts a child are the child's, as from DOS's
// keyboard buffer: read ahead by the parent, they would wait there and act on the
// parent when the child ends (an Esc meant for the child then ends the parent).
TEST_F(TerminalInTmux, KeysTypedAfterTheOneThatStartsAChildGoToTheChild) {
    TempDir dir;
    testing_support::writeFile(dir / "inner", "#!/bin/sh\nexec " + testing_support::programPath("dos_probe") +
                                                  " full count=1\n");
    ASSERT_EQ(::chmod((dir / "inner").c_str(), 0755), 0);
    ProbeWindow window("full child=" + dir / "inner");
    ASSERT_TRUE(window.ready());
    // one write: the parent's key and the child's Esc arrive together
    window.session().sendKeys({"r", "Escape"});
    ASSERT_TRUE(window.session().waitFor("[0]")) << "the child read its Esc: " << window.session().capture();
    window.session().sendKeys({"q"});
    EXPECT_TRUE(window.session().waitFor("114 [0] 113")) << window.session().capture();
    EXPECT_EQ(window.session().waitExit(), 0);
}

TEST_F(TerminalInTmux, ReturningFromMainGivesTheTerminalBack) {
    ProbeWindow window("full return");
    ASSERT_TRUE(window.ready());
    window.session().sendKeys({"q"});
    EXPECT_EQ(window.session().waitExit(), 0);
    EXPECT_EQ(window.session().sttySettings(), window.modesBefore());
}

TEST_F(TerminalInTmux, ConsoleScreenOperationsReachATerminal) {
    ProbeWindow window("paint");
    ASSERT_TRUE(window.ready());
    std::string plain = window.session().capture();
    std::string rule = "====HERE" + std::string(72, '=');
    EXPECT_EQ(plain.rfind("YELLOW\n\nROW3x\n" + rule + "\nREADY", 0), 0u) << plain;
    std::string coloured = window.session().capture(true);
    std::size_t yellow = coloured.find("YELLOW");
    ASSERT_NE(yellow, std::string::npos);
    // bright yellow, whether the terminal shows it as colour 11 or bold colour 3
    std::string before = coloured.substr(0, yellow);
    EXPECT_TRUE(before.find("93") != std::string::npos || before.find("33") != std::string::npos)
        << before;
    window.session().sendKeys({"q"});
    EXPECT_EQ(window.session().waitExit(), 0);
}

TEST_F(TerminalInTmux, AProgramWhoseTerminalGoesAwayEnds) {
    // With SIGHUP ignored (nohup) the end shows as a failing read instead, and the
    // probe leaves through exit: there a sanitizer build's leak check stops the world
    // for many seconds on a loaded machine, which is no part of what is tried here.
    const Env noLeakCheck = {{"ASAN_OPTIONS", "detect_leaks=0"}};
    for (const char* prefix : {"", "trap '' HUP; "}) {
        pid_t pid = -1;
        {
            ProbeWindow window("full", noLeakCheck, prefix);
            ASSERT_TRUE(window.ready()) << prefix;
            pid = window.pid();
            ASSERT_GT(pid, 0);
        }  // the tmux server goes, and the terminal with it
        bool gone = false;
        for (int i = 0; i < 750 && !gone; ++i) {
            gone = ::kill(pid, 0) != 0;
            if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_TRUE(gone) << "the probe is still running: " << prefix;
        if (!gone) ::kill(pid, SIGKILL);
    }
}

// The registry of terminal users, in a child process: hooks registered there cannot
// be taken back, and the signal handlers are the whole process's.
std::string hookLog;
void leaveFirst(dos::LeaveReason) { hookLog += 'a'; }
void enterFirst() { hookLog += 'A'; }
void leaveSecond(dos::LeaveReason) { hookLog += 'b'; }
void enterSecond() { hookLog += 'B'; }

TEST(TerminalHooksDeathTest, LeaveRunsNewestFirstEnterOldestFirstAndEachOnce) {
    EXPECT_EXIT(
        {
            dos::terminalRegister({leaveFirst, enterFirst});
            dos::terminalRegister({leaveSecond, enterSecond});
            dos::terminalHandOver();
            dos::terminalHandOver();
            dos::terminalTakeBack();
            dos::terminalTakeBack();
            dos::terminalRestore();
            dos::terminalRestore();
            dos::terminalTakeBack();  // given back for good: nothing comes back
            std::fprintf(stderr, "log=%s\n", hookLog.c_str());
            std::_Exit(hookLog == "baABba" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "log=baABba");
}

TEST(TerminalHooksDeathTest, EndingSignalsRunTheLeaveHooks) {
    EXPECT_EXIT(
        {
            dos::terminalInstallSignals(false);
            dos::terminalRegister({[](dos::LeaveReason reason) {
                                       const char text[] = "left from the handler\n";
                                       if (reason != dos::LeaveReason::signal) return;
                                       ssize_t ignored = write(2, text, sizeof text - 1);
                                       (void)ignored;
                                   },
                                   nullptr});
            std::raise(SIGTERM);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "left from the handler");
}

TEST(TerminalHooksDeathTest, ACtrlCDuringAChildDoesNotEndTheParent) {
    EXPECT_EXIT(
        {
            dos::terminalInstallSignals(false);
            dos::terminalHandOver();
            std::raise(SIGINT);
            std::raise(SIGQUIT);
            dos::terminalTakeBack();
            std::fprintf(stderr, "survived\n");
            std::raise(SIGINT);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGINT), "survived");
    EXPECT_EXIT(
        {
            dos::terminalInstallSignals(true);
            dos::terminalHandOver();
            std::raise(SIGINT);
            dos::terminalTakeBack();
            std::_Exit(dos::breakPending() ? 5 : 6);
        },
        ::testing::ExitedWithCode(5), "") << "a break for a program that takes Ctrl-C as one";
}

TEST(TerminalHooksDeathTest, OutputThatHasGoneAwayEndsTheProgram) {
    EXPECT_EXIT(
        {
            dos::terminalInstallSignals(false);
            int ends[2];
            if (pipe(ends) != 0) std::_Exit(9);
            close(ends[0]);
            dup2(ends[1], STDOUT_FILENO);
            dos::terminalWrite("lost", 4);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1), "");
}

// The terminal's capabilities are read once a process: each case starts afresh.
TEST(TerminfoDeathTest, KnownTypesComeFromTerminfoAndNoTypeGetsAnXtermLikeSet) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    dos::TerminalCaps caps{};
    EXPECT_FALSE(dos::loadTerminalCaps(nullptr, &caps));
    EXPECT_STREQ(dos::capabilityString(caps, "smcup"), "\033[?1049h");
    EXPECT_STREQ(dos::capabilityString(caps, "kf1"), "\033OP");
    EXPECT_EQ(dos::capabilityString(caps, "no-such-capability"), nullptr);
    EXPECT_EQ(caps.colours, 8);
    EXPECT_STREQ(dos::expandCapability(caps.cup, 2, 3), "\033[3;4H");

    EXPECT_TRUE(dos::loadTerminalCaps("linux", &caps));
    EXPECT_STREQ(dos::capabilityString(caps, "kf1"), "\033[[A");
    EXPECT_EQ(dos::capabilityString(caps, "smcup"), nullptr) << "the console has no alternate screen";

    EXPECT_TRUE(dos::loadTerminalCaps("dumb", &caps));
    EXPECT_EQ(caps.cup[0], '\0') << "a type that cannot place the cursor";

    // Between pipes a program reads no terminfo at all, whatever TERM says.
    EXPECT_EXIT(
        {
            setenv("TERM", "xterm-256color", 1);
            int null = open("/dev/null", O_RDWR);
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            bool ok = dos::terminfoString("cup") == nullptr && dos::terminfoString("kf1") == nullptr &&
                      !dos::terminalDrawable();
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
