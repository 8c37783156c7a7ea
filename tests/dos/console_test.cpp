// The console of a console program: texts exactly as written, the cursor tracked from
// them, the screen operations silent off a terminal, and the control-break on output.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "dos/breaks.h"
#include "dos/console.h"
#include "dos/keyboard.h"
#include "tests/support/sandbox.h"

namespace {

// Standard output of the body, taken from a file that stands in for a pipe.
std::string captureOutput(const std::function<void()>& body) {
    // The directory and its file last until this function returns, so the text must be read back
    // before then, as the last statement does.
    testing_support::TempDir dir;
    std::string path = dir / "out";
    // Text already waiting in stdio's buffer belongs to the real output; unflushed, it would land
    // in the capture file once descriptor 1 is switched.
    std::fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, STDOUT_FILENO);
    close(file);
    // A body may end in a break handler's exception. Descriptor 1 is put back before the exception
    // goes on, or the rest of the test run would write into the removed file.
    try {
        body();
    } catch (...) {
        dup2(saved, STDOUT_FILENO);
        close(saved);
        throw;
    }
    // Nothing flushes stdio here, so the result holds the bytes that reached the descriptor while
    // the body ran.
    dup2(saved, STDOUT_FILENO);
    close(saved);
    return testing_support::readFile(path);
}

// Column then row, both counted from 1, so the top left corner is {1, 1}. The equality and the
// stream operator let EXPECT_EQ compare positions and print them as "10,3".
struct Position {
    int x, y;
    bool operator==(const Position&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Position& p) { return out << p.x << "," << p.y; }

Position where() { return {dos::consoleWhereX(), dos::consoleWhereY()}; }

TEST(Console, TextsGoOutExactlyAsGiven) {
    std::string out = captureOutput([] {
        dos::consoleWrite("   COPY A:\\ADDRESS.PBK C:\\QUILD\r\n");
        dos::consoleWriteBytes("a\0b\x82", 4);  // code page bytes stay bytes off a terminal
        dos::consolePrintf("%s %d%%\r\n", "done", 100);
        dos::consoleWrite("");
    });
    // The explicit length keeps the NUL from ending the string early: 33 bytes for the COPY line,
    // 4 raw bytes and 11 for "done 100%" with its line end make 48. The literal is split after
    // \x82 because the "d" of "done" would otherwise be read as another hex digit.
    EXPECT_EQ(out, std::string("   COPY A:\\ADDRESS.PBK C:\\QUILD\r\na\0b\x82" "done 100%\r\n", 48));
}

TEST(Console, LongFormattedTextIsWrittenWhole) {
    std::string longText(5000, 'x');
    std::string out = captureOutput([&] { dos::consolePrintf("[%s]", longText.c_str()); });
    EXPECT_EQ(out, "[" + longText + "]");
}

struct TrackCase {
    const char* name;
    std::string written;
    Position after;
};

// A full row moves the cursor to {1, 2} at once, yet a CR LF right after it leaves it there, while
// an "x" goes on to {2, 2}. A tab goes to the next stop of eight: from column 2 to column 9.
// Thirty line feeds from row 1 would reach row 31 and are held at 25.
TEST(Console, CursorFollowsWhatWasWritten) {
    const std::string line80(80, '-');
    const TrackCase cases[] = {
        {"characters", "abc", {4, 1}},
        {"CR", "abc\r", {1, 1}},
        {"CR LF", "ab\r\n", {1, 2}},
        {"LF alone keeps the column", "ab\n", {3, 2}},
        {"backspace", "abc\b\b", {2, 1}},
        {"backspace at the left edge", "\b\b", {1, 1}},
        {"tab", "a\t", {9, 1}},
        {"bell moves nothing", "a\a", {2, 1}},
        {"the 80th column wraps", line80, {1, 2}},
        {"and the next character lands on the next row", line80 + "x", {2, 2}},
        {"a line end after a full row is not a second one", line80 + "\r\n", {1, 2}},
        {"the bottom row scrolls", std::string(30, '\n'), {1, 25}},
        {"CP437 characters take a cell", "\x82\xc9", {3, 1}},
    };
    for (const TrackCase& c : cases) {
        captureOutput([&] {
            // The tracked position outlives each case, so every one starts by bringing it home to
            // {1, 1}.
            dos::consoleClearScreen();
            dos::consoleWrite(c.written.c_str());
        });
        EXPECT_EQ(where(), c.after) << c.name;
    }
}

TEST(Console, ScreenOperationsMoveTheTrackedCursorButWriteNothingOffATerminal) {
    std::string out = captureOutput([] {
        dos::consoleClearScreen();
        dos::consoleTextColor(15);
        dos::consoleWrite("Dir: ");
        dos::consoleGotoXY(10, 3);
        EXPECT_EQ(where(), (Position{10, 3}));
        // Column 81 is one past the right edge and row 0 lies above the first; each request is
        // dropped whole, so the valid half of it does not move the cursor either.
        dos::consoleGotoXY(81, 3);
        dos::consoleGotoXY(10, 0);
        EXPECT_EQ(where(), (Position{10, 3})) << "off the screen: the cursor stays";
        dos::consolePutDirect('Q');
        dos::consolePutDirect('\\');
        EXPECT_EQ(where(), (Position{12, 3})) << "the direct echo moves one right each";
        // The ordinary write goes on from where the direct echo left the cursor, 12 to 13, and is
        // the only one after "Dir: " to reach the output.
        dos::consoleWrite("x");
        EXPECT_EQ(where(), (Position{13, 3}));
        dos::consoleClearScreen();
        EXPECT_EQ(where(), (Position{1, 1}));
    });
    EXPECT_EQ(out, "Dir: x") << "no escape sequences, no echo";
}

struct BreakSeen {};
void throwOnBreak() { throw BreakSeen{}; }

// Counts the runs of abortLikeInstall; a test that checks it sets it to zero first.
int handlerRuns = 0;
// Writes before it throws, so its own text passes through the same break check that called it.
void abortLikeInstall() {
    ++handlerRuns;
    dos::consoleWrite("\r\n\r\nAborting ...\r\n\r\n");
    throw BreakSeen{};
}

class ConsoleBreak : public ::testing::Test {
protected:
    // The handler, the keyboard options and the scripted keys are shared by the whole process;
    // left in place, they could break the output of a later test.
    void TearDown() override {
        dos::setBreakHandler(nullptr);
        dos::keyboardSetup(dos::StartOptions{});
        dos::useScriptedKeys("", 0);
    }
};

TEST_F(ConsoleBreak, APendingBreakStopsTheWriteBeforeItsText) {
    dos::setBreakHandler(throwOnBreak);
    std::string out = captureOutput([] {
        dos::consoleWrite("before ");
        dos::raiseBreak();
        EXPECT_THROW(dos::consoleWrite("after"), BreakSeen);
        // The extra parentheses keep the comma operator from splitting the macro's arguments.
        EXPECT_THROW((dos::raiseBreak(), dos::consolePrintf("%d", 1)), BreakSeen);
    });
    EXPECT_EQ(out, "before ");
}

TEST_F(ConsoleBreak, CtrlCTypedDuringOutputIsNoticedAndTheHandlerWritesOnce) {
    dos::StartOptions options;
    options.ctrlCIsBreak = true;
    dos::keyboardSetup(options);
    // The first Ctrl-C stops "COPY" before a byte of it is written. The second is there for the
    // handler's own message to meet: a break taken from it would run the handler again and cut the
    // message.
    dos::useScriptedKeys("\003\003", 2);
    dos::setBreakHandler(abortLikeInstall);
    handlerRuns = 0;
    std::string out = captureOutput([] { EXPECT_THROW(dos::consoleWrite("COPY"), BreakSeen); });
    EXPECT_EQ(out, "\r\n\r\nAborting ...\r\n\r\n");
    EXPECT_EQ(handlerRuns, 1) << "the handler's own output does not break again";
}

TEST_F(ConsoleBreak, TypedKeysAheadOfCtrlCKeepTheOutputGoing) {
    dos::StartOptions options;
    options.ctrlCIsBreak = true;
    dos::keyboardSetup(options);
    dos::useScriptedKeys("Y\003", 2);
    dos::setBreakHandler(throwOnBreak);
    std::string out = captureOutput([] {
        // The Ctrl-C stands behind an unread "Y", so this write goes through. Once readChar takes
        // the "Y", the Ctrl-C is next and the following write throws before its line end goes out.
        dos::consoleWrite("Correct (Y/N)? ");
        EXPECT_EQ(dos::readChar(), 'Y');
        EXPECT_THROW(dos::consoleWrite("\r\n"), BreakSeen);
    });
    EXPECT_EQ(out, "Correct (Y/N)? ");
}

}  // namespace
