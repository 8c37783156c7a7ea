// The keyboard: scripted keys in pipe form, the end of input, Ctrl-C as a break or a
// key, mouse reports on the way, and the same through the probe program on a pipe.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <initializer_list>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dos/breaks.h"
#include "dos/keyboard.h"
#include "dos/mouse_driver.h"
#include "dos/startup.h"
#include "dos/terminal.h"
#include "tests/support/sandbox.h"

namespace {

// Feeds key bytes to the keyboard layer and checks the codes that come back, one readChar at a
// time. Most of the work is done inside the test process: keyboardSetup chooses what Ctrl-C and
// the end of input mean, script supplies the bytes, and the break handler throws BreakSeen so that
// a break shows up as an exception and in breaksSeen. Signals, exits and a live standard input are
// tried in child processes that report through their exit status. The last group runs the built
// dos_probe and compares its whole output and status.
struct BreakSeen {};
int breaksSeen = 0;
// Counts before it throws, since nothing after the throw runs. The exception carries control out
// of the keyboard call and back to the test, which can then go on reading.
void throwOnBreak() {
    ++breaksSeen;
    throw BreakSeen{};
}

// The defaults are the mildest pair: the end of input reads as Esc and Ctrl-C is an ordinary key
// with code 3. A test that wants breaks has to ask for them.
dos::StartOptions consoleOptions(dos::EndOfInput end = dos::EndOfInput::escape, bool ctrlC = false) {
    dos::StartOptions options;
    options.kind = dos::ProgramKind::console;
    options.endOfInput = end;
    options.ctrlCIsBreak = ctrlC;
    return options;
}

// Passes a length along with the pointer, so zero bytes inside the script count as keys. A plain
// literal turned into std::string stops at its first zero, which is why scripts with extended keys
// give their length.
void script(const std::string& bytes) { dos::useScriptedKeys(bytes.data(), static_cast<int>(bytes.size())); }

// Reads exactly count codes. Asking for one more than the script holds also tests what the end of
// input gives, as in the reads that finish with 27.
std::vector<int> readCodes(int count) {
    std::vector<int> codes;
    for (int i = 0; i < count; ++i) codes.push_back(dos::readChar());
    return codes;
}

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override {
        breaksSeen = 0;
        dos::keyboardSetup(consoleOptions());
        dos::setBreakHandler(throwOnBreak);
    }
    // Takes the throwing handler away first, then puts back the default options and an empty
    // script, so that no later test inherits a handler that throws where nothing catches.
    void TearDown() override {
        dos::setBreakHandler(nullptr);
        dos::keyboardSetup(consoleOptions());
        script("");
    }
};

TEST_F(Keyboard, CharactersAndExtendedKeysComeAsDosReadsThem) {
    // The bytes c3 a9 are one UTF-8 character, é, and come back as its single code page 437 code,
    // 130. The sequence Esc [ A is the up arrow and becomes the pair 0, 72, while octal 177 (DEL)
    // becomes Backspace, 8.
    script(std::string("Y\r\0\x51\0\x3b\xc3\xa9\033[A\177", 13));
    EXPECT_EQ(readCodes(11), (std::vector<int>{'Y', 13, 0, 81, 0, 59, 130, 0, 72, 8, 27}))
        << "Esc at the end of input, after the keys";
}

TEST_F(Keyboard, TheSecondHalfOfAnExtendedKeyIsWaiting) {
    script(std::string("\0\x50", 2));
    // An extended key is a zero followed by a scan code, here 0x50 = 80. A program that polls
    // between the two reads must still be told that something is waiting, or it would take the
    // zero for the whole key.
    EXPECT_TRUE(dos::keyWaiting());
    EXPECT_EQ(dos::readChar(), 0);
    EXPECT_TRUE(dos::keyWaiting()) << "the scan code is still to be read";
    EXPECT_EQ(dos::readChar(), 80);
}

TEST_F(Keyboard, EndOfInputAsEscapeAnswersEveryLaterRead) {
    script("a");
    EXPECT_EQ(dos::readChar(), 'a');
    // Three rounds show that the Esc at the end is not used up by reading it. keyWaiting has to
    // agree, or a loop that polls before it reads would never get to see the end.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(dos::keyWaiting());
        EXPECT_EQ(dos::readChar(), 27);
    }
    EXPECT_EQ(breaksSeen, 0);
}

TEST_F(Keyboard, EndOfInputAsBreakCallsTheHandlerAtEveryRead) {
    dos::keyboardSetup(consoleOptions(dos::EndOfInput::controlBreak));
    script("ab");
    EXPECT_TRUE(dos::keyWaiting());
    EXPECT_EQ(readCodes(2), (std::vector<int>{'a', 'b'})) << "the keys before the end come first";
    // At the end, polling breaks just as reading does. The handler runs once here and once for
    // each of the two reads below, which makes the 3 checked last.
    EXPECT_THROW(dos::keyWaiting(), BreakSeen);
    EXPECT_THROW(dos::readChar(), BreakSeen);
    EXPECT_THROW(dos::readChar(), BreakSeen) << "again, not a hang";
    EXPECT_EQ(breaksSeen, 3);
}

TEST_F(Keyboard, CtrlCIsABreakOnlyWhenTheProgramSaysSo) {
    // An octal escape takes at most three digits, so this is code 3 followed by the letter b. A
    // hexadecimal escape would have swallowed the b as another digit.
    script("a\003b");
    EXPECT_EQ(readCodes(3), (std::vector<int>{'a', 3, 'b'}));
    EXPECT_EQ(breaksSeen, 0);

    dos::keyboardSetup(consoleOptions(dos::EndOfInput::escape, true));
    script("a\003b");
    EXPECT_EQ(dos::readChar(), 'a');
    EXPECT_THROW(dos::readChar(), BreakSeen);
    // The break uses up the Ctrl-C and nothing else, so a program whose handler returns control to
    // its main loop loses no typing.
    EXPECT_EQ(dos::readChar(), 'b') << "the keys after the break are still there";
}

TEST_F(Keyboard, KeyWaitingNoticesCtrlCAtTheHeadOnly) {
    dos::keyboardSetup(consoleOptions(dos::EndOfInput::escape, true));
    script("x\003");
    // Only the next key decides the answer. With x in front the Ctrl-C stays unnoticed, and once x
    // has been read the same call breaks.
    EXPECT_TRUE(dos::keyWaiting()) << "a key comes before the Ctrl-C";
    EXPECT_EQ(dos::readChar(), 'x');
    EXPECT_THROW(dos::keyWaiting(), BreakSeen);
    EXPECT_EQ(breaksSeen, 1);
}

TEST_F(Keyboard, CheckBreakLooksAheadForCtrlC) {
    dos::keyboardSetup(consoleOptions(dos::EndOfInput::escape, true));
    script("\003");
    // checkBreak finds the Ctrl-C without any read being asked for, and removes it. The second
    // call meets an empty script whose end counts as Esc, so it has nothing to break on.
    EXPECT_THROW(dos::checkBreak(), BreakSeen);
    EXPECT_NO_THROW(dos::checkBreak()) << "the break was taken once";
}

TEST_F(Keyboard, ManyMoreKeysThanTheQueueHoldsArriveInOrder) {
    std::string bytes;
    // The letters repeat every 26 keys (key 0 is a, key 25 is z, key 26 is a again), so a lost or
    // doubled key shifts all that follow and is caught at once.
    for (int i = 0; i < 5000; ++i) bytes += static_cast<char>('a' + i % 26);
    bytes += std::string("\0\x51", 2);
    script(bytes);
    for (int i = 0; i < 5000; ++i) {
        int code = dos::readChar();
        // Stops at the first wrong key, because one slip would make thousands of later comparisons
        // fail too.
        if (code != 'a' + i % 26) {
            ADD_FAILURE() << "key " << i << " was " << code;
            return;
        }
    }
    EXPECT_EQ(readCodes(3), (std::vector<int>{0, 81, 27}));
}

// Starts from zeroed registers and returns them as the driver left them, so a test can read
// whichever answer registers the function fills.
dos::MouseRegisters mouseCall(std::uint16_t function, std::uint16_t bx = 0) {
    dos::MouseRegisters regs{};
    regs.ax = function;
    regs.bx = bx;
    dos::mouseInterrupt(regs);
    return regs;
}

class KeyboardMouse : public Keyboard {
protected:
    // The driver is forced on because there is no terminal here to find a mouse in. Function 0
    // then resets it, clearing buttons and counts left by an earlier test.
    void SetUp() override {
        Keyboard::SetUp();
        dos::mouseForceDriver(true);
        mouseCall(0);
    }
    void TearDown() override {
        dos::mouseForceDriver(false);
        Keyboard::TearDown();
    }
};

TEST_F(KeyboardMouse, ReportsReachTheDriverWhileKeysAreOnlyLookedFor) {
    // An SGR mouse report: button 2 is the right one, the cell 11;6 counts from 1, and the final M
    // means pressed. Cell 11;6 is column 10, row 5 from zero, or 80 and 40 in the driver's units
    // of 8 a cell.
    script("\033[<2;11;6Mk");
    ASSERT_TRUE(dos::keyWaiting());
    dos::MouseRegisters status = mouseCall(3);
    EXPECT_EQ(status.bx & 2, 2) << "the right button is down before any key is read";
    EXPECT_EQ(status.cx, 10 * 8);
    EXPECT_EQ(status.dx, 5 * 8);
    EXPECT_EQ(dos::readChar(), 'k') << "the report is no key";
    EXPECT_EQ(dos::readChar(), 27);

    // The same report with a small m is the release. It is taken in on the way to z, so the button
    // bit is clear while the press count still holds the earlier press.
    script("\033[<2;11;6mz");
    EXPECT_EQ(dos::readChar(), 'z');
    EXPECT_EQ(mouseCall(3).bx & 2, 0) << "released";
    EXPECT_EQ(mouseCall(5, 1).bx, 1) << "one press of the right button";
}

TEST_F(KeyboardMouse, WaitForInputCountsAMouseReport) {
    // Button code 35 is 32 for motion plus 3 for no button held. There is no key in the script, so
    // the true answer can't come from one; cell 4;2 ends up at 24, 8.
    script("\033[<35;4;2M");
    EXPECT_TRUE(dos::waitForInput(1000));
    dos::MouseRegisters status = mouseCall(3);
    EXPECT_EQ(status.cx, 3 * 8);
    EXPECT_EQ(status.dx, 1 * 8);
}

// A process-wide SIGINT handler would disturb the other tests: these run in a child.
TEST(KeyboardSignalDeathTest, InterruptIsABreakWhenInputIsNoTerminal) {
    // The child exits with 7 only from its break handler, and with 0 if keyWaiting returns. The x
    // waiting in the script shows that a key in hand does not hide the interrupt.
    EXPECT_EXIT(
        {
            dos::keyboardSetup(consoleOptions(dos::EndOfInput::escape, true));
            dos::setBreakHandler([] { std::_Exit(7); });
            dos::terminalInstallSignals(true);
            script("x");
            std::raise(SIGINT);
            dos::keyWaiting();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(7), "");
}

TEST(KeyboardSignalDeathTest, InterruptEndsAProgramWithoutBreaks) {
    // The child must die of SIGINT itself rather than exit with some number, so that whoever
    // started it sees an interrupted program. Status 0 would mean the signal was swallowed.
    EXPECT_EXIT(
        {
            dos::keyboardSetup(consoleOptions());
            dos::terminalInstallSignals(false);
            std::raise(SIGINT);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGINT), "");
}

TEST(KeyboardSignalDeathTest, ABreakWithoutAHandlerEndsWithStatusOne) {
    // With the end of input as a break and an empty script, the very first read breaks. There is
    // no handler to call, so readChar must end the process itself and the exit with 0 is not
    // reached.
    EXPECT_EXIT(
        {
            dos::keyboardSetup(consoleOptions(dos::EndOfInput::controlBreak));
            dos::setBreakHandler(nullptr);
            script("");
            dos::readChar();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1), "");
}

// Standard input on a pipe that stays open: the waits that poll() does.
TEST(KeyboardStdinDeathTest, WaitForInputWakesForAResizeAKeyAndAMouseReport) {
    // A null script turns scripted keys off, and the pipe's write end stays open so that an empty
    // pipe means waiting, not the end. SIGWINCH must cut the wait short with a false answer, well
    // inside ten seconds. Each failed step exits with its own number from 20 up, which tells the
    // parent where it stopped. The EXPECT checks don't end the child, so HasFailure turns them
    // into status 32.
    EXPECT_EXIT(
        {
            int ends[2];
            if (pipe(ends) != 0) std::_Exit(20);
            dup2(ends[0], STDIN_FILENO);
            dos::useScriptedKeys(nullptr, 0);
            dos::keyboardSetup(consoleOptions());
            dos::terminalInstallSignals(false);

            EXPECT_FALSE(dos::waitForInput(30)) << "nothing came";
            EXPECT_FALSE(dos::keyWaiting());

            std::raise(SIGWINCH);
            auto start = std::chrono::steady_clock::now();
            bool arrived = dos::waitForInput(20000);
            auto waited = std::chrono::steady_clock::now() - start;
            if (arrived) std::_Exit(21);
            if (waited > std::chrono::seconds(10)) std::_Exit(22);  // slept through the resize

            if (write(ends[1], "\033[<0;3;3M", 9) != 9) std::_Exit(23);
            if (!dos::waitForInput(20000)) std::_Exit(24);
            if (dos::keyWaiting()) std::_Exit(25);  // a mouse report is no key

            if (write(ends[1], "\033", 1) != 1) std::_Exit(26);
            if (!dos::waitForInput(20000)) std::_Exit(27);  // Esc, once its wait is over
            if (dos::readChar() != 27) std::_Exit(28);

            if (write(ends[1], "k", 1) != 1) std::_Exit(29);
            if (dos::readChar() != 'k') std::_Exit(30);
            close(ends[1]);
            if (dos::readChar() != 27 || !dos::keyWaiting()) std::_Exit(31);  // the end is Esc
            std::_Exit(::testing::Test::HasFailure() ? 32 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// The probe on pipes, as a script would drive a program.
using testing_support::RunOptions;
using testing_support::runBuilt;

struct ProbeCase {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string output;  // what follows "READY\r\n"
    // 0 for a normal end, 3 when the probe's own handler took the break, 1 when a break met no
    // handler.
    int status;
};

TEST(KeyboardPipe, ProbeReadsScriptsAsTheyCome) {
    // In the child case the probe takes a and r, /bin/cat then copies hello, and the next read
    // finds the end, hence 97 114 hello[0] 27. Had the probe read ahead on the pipe, cat would
    // have received less than hello.
    const ProbeCase cases[] = {
        {"answers", {"count=4"}, "Y\r\r\r", "89 13 13 13 \r\nDONE\r\n", 0},
        {"PgDn then Esc", {}, std::string("\0\x51\033", 3), "0 81 27 \r\nDONE\r\n", 0},
        {"Esc at every read after the end", {"count=3"}, "", "27 27 27 \r\nDONE\r\n", 0},
        {"the end is a break", {"break"}, "ab", "97 98 BREAK\r\n", 3},
        {"a break without a handler", {"break", "nohandler"}, "ab", "97 98 ", 1},
        // a script's Ctrl-C is met when its turn comes (a terminal is also looked at
        // ahead during output)
        {"Ctrl-C as a break", {"ctrlc", "count=3"}, "a\003b", "97 BREAK\r\n", 3},
        {"Ctrl-C as a key", {"count=3"}, "a\003b", "97 3 98 \r\nDONE\r\n", 0},
        {"polling until the end", {"poll", "break"}, "z", "122 BREAK\r\n", 3},
        {"polling at the end as Esc", {"poll", "count=2"}, "", "27 27 \r\nDONE\r\n", 0},
        {"Esc and garbage", {"count=3"}, "\033Zq", "27 90 113 \r\nDONE\r\n", 0},
        // the program reads only the keys it takes; a child it starts gets the rest
        {"a child reads what is left", {"child=/bin/cat", "count=3"}, "arhello",
         "97 114 hello[0] 27 \r\nDONE\r\n", 0},
    };
    for (const ProbeCase& c : cases) {
        RunOptions options;
        options.args = c.args;
        options.input = c.input;
        // Turns a probe that waits for ever into a failed case.
        options.timeoutSeconds = 10;
        auto result = runBuilt("dos_probe", options);
        EXPECT_EQ(result.output, "READY\r\n" + c.output) << c.name;
        EXPECT_EQ(result.status, c.status) << c.name;
    }
}

TEST(KeyboardPipe, FullScreenProgramDumpsItsScreenAtExit) {
    // Leaving through exitProgram and returning from the main function must both dump the screen.
    // The dump has plain newlines, unlike the \r\n of the console cases.
    for (const char* ending : {"exitProgram", "return"}) {
        RunOptions options;
        options.args = {"full", "count=3", ending};
        options.input = "abc";
        auto result = runBuilt("dos_probe", options);
        EXPECT_EQ(result.status, 0) << ending;
        EXPECT_EQ(result.output, "READY\n97 98 99\nDONE\n") << ending;
    }
}

TEST(KeyboardPipe, ClosedInputIsTheEndOfInputNotAHang) {
    testing_support::TempDir dir;
    std::string out = dir / "out";
    // The shell's <&- starts the probe with no descriptor 0 at all, which is not the same as an
    // empty input. A hang is cut off by timeout, whose status is then not 0.
    std::string command = "timeout 10 " + testing_support::programPath("dos_probe") + " count=2 <&- >" + out;
    int status = std::system(command.c_str());
    EXPECT_EQ(status, 0);
    EXPECT_EQ(testing_support::readFile(out), "READY\r\n27 27 \r\nDONE\r\n");
}

TEST(KeyboardPipe, BadDriveMapIsNamedAndEndsTheProgram) {
    RunOptions options;
    options.env = {{"DOS_DRIVES", "C=/tmp;nonsense"}};
    auto result = runBuilt("dos_probe", options);
    EXPECT_EQ(result.status, 1);
    // No READY either: the map is checked before the program gets to run.
    EXPECT_EQ(result.output, "");
    // rfind with position 0 can match only at the start, so this tests for a prefix. The last
    // check wants the first newline to be the final character, which makes the message a single
    // line.
    EXPECT_EQ(result.errors.rfind("DOS_DRIVES: ", 0), 0u) << result.errors;
    EXPECT_NE(result.errors.find("nonsense"), std::string::npos) << result.errors;
    EXPECT_EQ(result.errors.find('\n'), result.errors.size() - 1) << "one line";
}

}  // namespace
