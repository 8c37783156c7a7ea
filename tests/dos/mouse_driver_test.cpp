// The emulated interrupt 33h driver, fed with scripted terminal reports.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dos/mouse_driver.h"
#include "dos/mouse_host.h"
#include "dos/terminal.h"

namespace {

using dos::MouseRegisters;

// Started with QUILD_MOUSE_PROBE set, the test program is a small full-screen user of
// the driver in a real terminal: it starts the driver, then takes one command a line
// (show, hide, leave, enter) and answers "ok COMMAND", until the input ends.
[[maybe_unused]] const bool mouseProbe = [] {
    // Runs while the globals are being initialised, before main and so before any test. Without
    // the variable it returns at once and the tests go ahead; with it the process ends below and
    // never reaches them.
    if (std::getenv("QUILD_MOUSE_PROBE") == nullptr) return false;
    dos::mouseStart();
    MouseRegisters regs{};
    dos::mouseInterrupt(regs);
    // The cast makes the 0xFFFF of a present driver print as -1 and an absent one as 0, the two
    // answers the terminal tests wait for.
    std::printf("ready %d\n", static_cast<std::int16_t>(regs.ax));
    // Flushed by hand, here and after each command, because output into a pipe is held back until
    // a buffer fills and the waiting test would see nothing.
    std::fflush(stdout);
    char line[64];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        // Cuts the line at its first \r or \n. If there is none, strcspn gives the full length and
        // the zero lands on the one already there.
        line[std::strcspn(line, "\r\n")] = '\0';
        regs = MouseRegisters{};
        // The comma keeps both steps under the one if: the function number goes into ax, then the
        // interrupt is called.
        if (std::strcmp(line, "show") == 0) regs.ax = 1, dos::mouseInterrupt(regs);
        if (std::strcmp(line, "hide") == 0) regs.ax = 2, dos::mouseInterrupt(regs);
        dos::mouseSettleReporting();  // as showing the screen does
        if (std::strcmp(line, "leave") == 0) dos::terminalHandOver();
        if (std::strcmp(line, "enter") == 0) dos::terminalTakeBack();
        std::printf("ok %s\n", line);
        std::fflush(stdout);
    }
    // Leaves without running main or any destructors, so the test framework never starts in the
    // probe.
    std::_Exit(0);
    return true;
}();

// Button numbers as passed to mouseReportButton and, in bx, to functions 5 and 6. In the button
// state each is the bit 1 << number: left 1, right 2, middle 4.
constexpr int left = 0;
constexpr int right = 1;
constexpr int middle = 2;

// Calls the driver the way a program does, by function number in ax, and hands back all the
// registers so that a test can check those it cares about.
MouseRegisters call(std::uint16_t function, std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0) {
    MouseRegisters regs{};
    regs.ax = function;
    regs.bx = bx;
    regs.cx = cx;
    regs.dx = dx;
    dos::mouseInterrupt(regs);
    return regs;
}

struct Position {
    int x, y;
};

// Function 3 gives the position in cx and dx and the buttons in bx. The casts to signed keep a
// negative coordinate negative instead of showing it as a number near 65535.
Position status(std::uint16_t* buttons = nullptr) {
    MouseRegisters regs = call(3);
    if (buttons != nullptr) *buttons = regs.bx;
    return {static_cast<std::int16_t>(regs.cx), static_cast<std::int16_t>(regs.dx)};
}

// The callee is asked only whether the pointer is shown; the places for cell and masks are left
// null.
bool shown() { return dos::mousePointerShown(nullptr, nullptr, nullptr, nullptr); }

class MouseDriver : public ::testing::Test {
protected:
    // The reset gives each test the same start: pointer hidden at 320, 100, no buttons down,
    // counts at zero and the default ranges. It comes after forcing the driver on, because an
    // absent driver ignores it.
    void SetUp() override {
        dos::mouseForceDriver(true);
        call(0);
    }
    void TearDown() override { dos::mouseForceDriver(false); }
};

TEST_F(MouseDriver, ResetReportsThreeButtonsHiddenAtTheCentre) {
    // Leaves a press, a release and a visible pointer behind, so that the reset has something to
    // clear.
    dos::mouseReportButton(left, true, 3, 4);
    dos::mouseReportButton(left, false, 3, 4);
    call(1);  // shown before the reset
    MouseRegisters regs = call(0);
    EXPECT_EQ(regs.ax, 0xFFFF);
    EXPECT_EQ(regs.bx, 3);
    Position at = status();
    // The middle of a screen 640 by 200 units, which is column 40 and halfway down row 12, since
    // 100 / 8 = 12.5.
    EXPECT_EQ(at.x, 320);
    EXPECT_EQ(at.y, 100);
    EXPECT_FALSE(shown());
    EXPECT_EQ(call(5, left).bx, 0) << "the reset clears the press count";
    EXPECT_EQ(call(6, left).bx, 0) << "and the release count";
}

TEST(MouseDriverAbsent, ResetReportsNoDriverAndNothingElseAnswers) {
    dos::mouseForceDriver(false);
    MouseRegisters regs{};
    regs.ax = 0;
    // A value no answer would hold by chance: finding it again shows that bx was not written. The
    // query further down uses 0xAAAA and 0xBBBB for the same purpose.
    regs.bx = 0x1234;
    dos::mouseInterrupt(regs);
    EXPECT_EQ(regs.ax, 0);
    EXPECT_EQ(regs.bx, 0x1234);

    // The press is reported while there is no driver. The query then returns its registers exactly
    // as they went in, with ax still the function number.
    dos::mouseReportButton(left, true, 5, 5);
    MouseRegisters query = call(5, left, 0xAAAA, 0xBBBB);
    EXPECT_EQ(query.ax, 5);
    EXPECT_EQ(query.bx, left);
    EXPECT_EQ(query.cx, 0xAAAA);
    EXPECT_EQ(query.dx, 0xBBBB);

    call(1);
    EXPECT_FALSE(shown());
}

TEST_F(MouseDriver, ShowAndHideKeepACounterThatShowsOnlyAtZero) {
    struct Step {
        int function;  // 1 show, 2 hide
        bool shownAfter;
    };
    // The counter starts at -1 after a reset and never rises above 0. After two hides take it to
    // -2, a single show is therefore not enough.
    const Step steps[] = {
        {1, true},   // -1 -> 0
        {1, true},   // stays at 0: a second show does not need a second hide
        {2, false},  // -1
        {2, false},  // -2
        {1, false},  // -1
        {1, true},   // 0
    };
    EXPECT_FALSE(shown()) << "hidden after a reset";
    int index = 0;
    for (const Step& step : steps) {
        call(static_cast<std::uint16_t>(step.function));
        EXPECT_EQ(shown(), step.shownAfter) << "after step " << index;
        ++index;
    }
}

TEST_F(MouseDriver, PressCountsAreReadAndClearedPerQuery) {
    dos::mouseReportButton(left, true, 10, 5);
    dos::mouseReportButton(left, false, 10, 5);
    dos::mouseReportButton(left, true, 12, 7);

    // Two presses, at cells 10,5 and 12,7. ax is the button state now, bx the number of presses,
    // and cx and dx the place of the latest one: 96, 56.
    MouseRegisters first = call(5, left);
    EXPECT_EQ(first.ax, 1) << "left still down";
    EXPECT_EQ(first.bx, 2);
    EXPECT_EQ(first.cx, 12 * 8);
    EXPECT_EQ(first.dx, 7 * 8);

    MouseRegisters second = call(5, left);
    EXPECT_EQ(second.bx, 0) << "no press since the last query";
    EXPECT_EQ(second.cx, 12 * 8) << "the last press position stays";
    EXPECT_EQ(second.dx, 7 * 8);

    dos::mouseReportButton(left, false, 20, 9);
    // The release before it has no effect on the press count, so the query finds exactly one.
    dos::mouseReportButton(left, true, 1, 2);
    EXPECT_EQ(call(5, left).bx, 1) << "a new press counts again";
}

TEST_F(MouseDriver, ReleaseCountsAndPositionsAreTheirOwn) {
    dos::mouseReportButton(left, true, 1, 1);
    // The release happens in another cell than the press, so mixing up the two stored positions
    // would show: 32, 48 here against 8, 8 for the press.
    dos::mouseReportButton(left, false, 4, 6);

    MouseRegisters release = call(6, left);
    EXPECT_EQ(release.ax, 0);
    EXPECT_EQ(release.bx, 1);
    EXPECT_EQ(release.cx, 4 * 8);
    EXPECT_EQ(release.dx, 6 * 8);
    EXPECT_EQ(call(6, left).bx, 0);

    MouseRegisters press = call(5, left);
    EXPECT_EQ(press.bx, 1) << "reading releases leaves the press count alone";
    EXPECT_EQ(press.cx, 1 * 8);
    EXPECT_EQ(press.dx, 1 * 8);
}

TEST_F(MouseDriver, ButtonsAreCountedApart) {
    dos::mouseReportButton(right, true, 30, 3);
    dos::mouseReportButton(middle, true, 31, 4);
    std::uint16_t buttons = 0;
    status(&buttons);
    // Right and middle are bits 2 and 4, together 6. Adding left gives 7, and letting go of right
    // leaves 5.
    EXPECT_EQ(buttons, 6);

    EXPECT_EQ(call(5, left).bx, 0);
    MouseRegisters rightPress = call(5, right);
    // ax holds the state of all the buttons, not just of the one asked about, so middle shows up
    // in it as well.
    EXPECT_EQ(rightPress.ax, 6);
    EXPECT_EQ(rightPress.bx, 1);
    EXPECT_EQ(rightPress.cx, 30 * 8);
    EXPECT_EQ(call(5, middle).bx, 1);

    dos::mouseReportButton(left, true, 0, 0);
    status(&buttons);
    EXPECT_EQ(buttons, 7);
    dos::mouseReportButton(right, false, 0, 0);
    status(&buttons);
    EXPECT_EQ(buttons, 5);
}

TEST_F(MouseDriver, ButtonsTheDriverDoesNotHaveAreIgnored) {
    // Wheel and extra buttons arrive with numbers past the three the driver knows.
    for (int button : {-1, 3, 64, 65}) {
        dos::mouseReportButton(button, true, 2, 2);
    }
    // Starts with every bit set, so that the check for 0 fails if the status call doesn't write
    // it.
    std::uint16_t buttons = 0xFFFF;
    Position at = status(&buttons);
    EXPECT_EQ(buttons, 0);
    EXPECT_EQ(at.x, 16) << "the report still moves the pointer";
    for (int button : {left, right, middle}) EXPECT_EQ(call(5, static_cast<std::uint16_t>(button)).bx, 0);

    // A query for a button outside 0 to 2 must answer with a count of zero. 0xFFFF is the case of
    // -1 in a 16-bit register.
    MouseRegisters outOfRange = call(5, 7);
    EXPECT_EQ(outOfRange.bx, 0);
    EXPECT_EQ(call(5, 0xFFFF).bx, 0);
}

TEST_F(MouseDriver, ReportedCellsBecomeUnitsWithinTheRanges) {
    struct Case {
        int column, row;
        int x, y;
    };
    // A cell is 8 units each way, so the last one, 79,24, begins at 632, 192. Cells beyond any
    // edge end up in the nearest cell on the screen.
    const Case cases[] = {
        {0, 0, 0, 0},
        {79, 24, 632, 192},
        {40, 12, 320, 96},
        {200, 60, 632, 192},  // a terminal larger than the screen
        {-3, -1, 0, 0},
    };
    for (const Case& c : cases) {
        dos::mouseReportMotion(c.column, c.row);
        Position at = status();
        EXPECT_EQ(at.x, c.x) << c.column << "," << c.row;
        EXPECT_EQ(at.y, c.y) << c.column << "," << c.row;
    }
}

TEST_F(MouseDriver, SetPositionAndRangesClamp) {
    // A position set by the program is kept to the unit: 100 is not a multiple of 8 and comes back
    // unrounded, unlike the cell positions that reports give.
    call(4, 0, 100, 50);
    Position at = status();
    EXPECT_EQ(at.x, 100);
    EXPECT_EQ(at.y, 50);

    call(4, 0, 0xFFF6, 1000);  // x = -10
    at = status();
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(at.y, 192);

    // Function 7 takes the horizontal limits in cx and dx, function 8 the vertical ones. A new
    // range moves the pointer straight away, without waiting for the next report.
    call(7, 0, 80, 160);  // the pointer at x 0 is pulled into the new range
    EXPECT_EQ(status().x, 80);
    call(8, 0, 120, 40);  // corners crossed: taken as 40..120
    EXPECT_EQ(status().y, 120);

    // Column 79 would be 632 and row 0 would be 0. The ranges still in force, 80 to 160 and 40 to
    // 120, turn them into 160 and 40.
    dos::mouseReportMotion(79, 0);
    at = status();
    EXPECT_EQ(at.x, 160);
    EXPECT_EQ(at.y, 40);

    call(0);
    dos::mouseReportMotion(79, 24);
    at = status();
    EXPECT_EQ(at.x, 632) << "a reset gives the whole screen back";
    EXPECT_EQ(at.y, 192);
}

TEST_F(MouseDriver, TextCursorMasksReachThePresenter) {
    call(1);
    int column = -1;
    int row = -1;
    std::uint16_t screenMask = 0;
    std::uint16_t cursorMask = 0;
    ASSERT_TRUE(dos::mousePointerShown(&column, &row, &screenMask, &cursorMask));
    EXPECT_EQ(column, 40);
    EXPECT_EQ(row, 12);
    // The cell, attribute in the high byte and character in the low one, is ANDed with the screen
    // mask and XORed with the cursor mask. Grey on black A, 0x0741, stays 0x0741 under 0x77FF and
    // becomes 0x7041 with 0x7700: black on grey, the same letter.
    EXPECT_EQ(screenMask, 0x77FF) << "default: colours inverted";
    EXPECT_EQ(cursorMask, 0x7700);

    // The screen mask keeps only the background bits of the cell, and the cursor mask then
    // supplies both the foreground and the character.
    call(10, 0, 0xF000, 0x0F41);  // the letter A in bright white
    dos::mouseReportMotion(5, 20);
    ASSERT_TRUE(dos::mousePointerShown(&column, &row, &screenMask, &cursorMask));
    EXPECT_EQ(column, 5);
    EXPECT_EQ(row, 20);
    EXPECT_EQ(screenMask, 0xF000);
    EXPECT_EQ(cursorMask, 0x0F41);

    call(10, 1, 6, 7);  // a hardware cursor: scan lines, not masks
    ASSERT_TRUE(dos::mousePointerShown(&column, &row, &screenMask, &cursorMask));
    EXPECT_NE(screenMask & 0x00FF, 0) << "the cell's character is kept";

    call(10, 0, 0x00FF, 0xFF00);
    call(0);
    // The reset also hid the pointer, so it has to be shown again before the masks can be asked
    // for.
    call(1);
    ASSERT_TRUE(dos::mousePointerShown(&column, &row, &screenMask, &cursorMask));
    EXPECT_EQ(screenMask, 0x77FF) << "a reset restores the default masks";
    EXPECT_EQ(cursorMask, 0x7700);

    call(2);
    EXPECT_FALSE(dos::mousePointerShown(&column, &row, &screenMask, &cursorMask));
}

TEST_F(MouseDriver, PointerStaysOnTheScreenWhenRangesAreWider) {
    call(7, 0, 0, 2000);
    call(8, 0, 0, 2000);
    // The wider ranges allow 1500, which would be column and row 187. The cell handed to the
    // presenter has to stay within 80 by 25, or it would point outside the screen.
    call(4, 0, 1500, 1500);
    call(1);
    int column = -1;
    int row = -1;
    ASSERT_TRUE(dos::mousePointerShown(&column, &row, nullptr, nullptr));
    EXPECT_EQ(column, 79);
    EXPECT_EQ(row, 24);
}

TEST_F(MouseDriver, MotionIsCountedInMickeysSinceTheLastQuery) {
    dos::mouseReportMotion(40, 13);  // from the centre, y 100, to 104
    MouseRegisters fromCentre = call(11);
    EXPECT_EQ(fromCentre.cx, 0);
    EXPECT_EQ(static_cast<std::int16_t>(fromCentre.dx), 8) << "half a cell at 16 mickeys a cell";

    dos::mouseReportMotion(40, 12);
    // Each query sets the count back to zero. This one throws away the move up from 104 to 96, so
    // that the next answer covers only the move to 43,14.
    call(11);  // start from nothing

    dos::mouseReportMotion(43, 14);
    MouseRegisters motion = call(11);
    EXPECT_EQ(static_cast<std::int16_t>(motion.cx), 3 * 8) << "8 mickeys a cell across by default";
    EXPECT_EQ(static_cast<std::int16_t>(motion.dx), 2 * 16) << "16 a cell down by default";

    motion = call(11);
    EXPECT_EQ(motion.cx, 0);
    EXPECT_EQ(motion.dx, 0);

    // Function 15 sets the mickeys for 8 units, across in cx and down in dx. From 43,14 to 41,13
    // is two cells left and one up: -16 and -24.
    call(15, 0, 8, 24);
    dos::mouseReportMotion(41, 13);
    motion = call(11);
    EXPECT_EQ(static_cast<std::int16_t>(motion.cx), -2 * 8);
    EXPECT_EQ(static_cast<std::int16_t>(motion.dx), -1 * 24);

    call(4, 0, 0, 0);
    motion = call(11);
    EXPECT_EQ(motion.cx, 0) << "setting the position is not motion";
    EXPECT_EQ(motion.dx, 0);
}

TEST_F(MouseDriver, FractionsOfAMickeyAreKeptForTheNextQuery) {
    // Each round moves from y 100 to 104, worth 1.5 mickeys, and a query can return only whole
    // ones. Dropping the fraction each time would add up to 2; carrying it over gives 3.
    call(15, 0, 8, 3);  // 3 mickeys a cell down: half a cell is 1.5
    int total = 0;
    for (int i = 0; i < 2; ++i) {
        // Puts the pointer back between two rows without counting as motion, so both rounds cover
        // the same half cell.
        call(4, 0, 320, 100);
        dos::mouseReportMotion(40, 13);
        total += static_cast<std::int16_t>(call(11).dx);
    }
    EXPECT_EQ(total, 3);
}

TEST_F(MouseDriver, FunctionsWithNothingToDoLeaveTheStateAlone) {
    // Sets up something to lose before the calls: a button down, a press counted, a position of 9
    // * 8 = 72 each way and a visible pointer.
    dos::mouseReportButton(left, true, 9, 9);
    call(1);
    for (std::uint16_t function : {9, 12, 13, 14, 16, 28, 99}) {
        MouseRegisters regs{};
        regs.ax = function;
        // The other registers get small values that differ from each other, so a function that did
        // act on them would disturb the state checked below.
        regs.bx = 1;
        regs.cx = 2;
        regs.dx = 3;
        regs.si = 4;
        regs.di = 5;
        dos::mouseInterrupt(regs);
    }
    std::uint16_t buttons = 0;
    Position at = status(&buttons);
    EXPECT_EQ(at.x, 72);
    EXPECT_EQ(at.y, 72);
    EXPECT_EQ(buttons, 1);
    EXPECT_TRUE(shown());
    EXPECT_EQ(call(5, left).bx, 1);
}

// What the driver writes to the terminal while fd 1 is a pipe of the test's own.
class TerminalCapture {
public:
    // Descriptor 1 itself is replaced, so bytes written straight to it are caught as well. The old
    // one is kept in saved_; if the pipe can't be made, saved_ stays -1 and standard output is
    // left as it was.
    TerminalCapture() {
        if (pipe(fds_) != 0) return;
        // Makes the read end answer at once when it is empty. Otherwise take would block after the
        // last byte, because the write end stays open in this same process.
        fcntl(fds_[0], F_SETFL, O_NONBLOCK);
        saved_ = dup(STDOUT_FILENO);
        dup2(fds_[1], STDOUT_FILENO);
    }
    // Standard output is put back before the pipe is closed, so descriptor 1 is never left on a
    // pipe without a reader.
    ~TerminalCapture() {
        if (saved_ >= 0) {
            dup2(saved_, STDOUT_FILENO);
            close(saved_);
        }
        close(fds_[0]);
        close(fds_[1]);
    }
    // Empties the pipe, so each call returns just what was written since the one before. An empty
    // string therefore means that nothing was sent in between.
    std::string take() {
        std::string bytes;
        char buffer[512];
        ssize_t got = 0;
        while ((got = read(fds_[0], buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(got));
        return bytes;
    }

private:
    int fds_[2] = {-1, -1};
    int saved_ = -1;
};

// Private terminal modes: 1000 reports presses and releases, 1003 any motion as well, and 1006
// puts the reports in SGR form. A final h turns a mode on and l turns it off.
const std::string pressesOn = "\x1b[?1000h";
const std::string sgrOn = "\x1b[?1006h";
const std::string motionOn = "\x1b[?1003h";
const std::string motionOff = "\x1b[?1003l";
// Leaving any-motion tracking must not leave the terminal with no tracking at all.
const std::string motionOffKeepingPresses = motionOff + pressesOn;
const std::string sgrOff = "\x1b[?1006l";
const std::string pressesOff = "\x1b[?1000l";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// One run through the life of the terminal: start, show, hide, a child program, back.
// mouseStart registers once per process, so this is the only test that calls it.
TEST(MouseReporting, FollowsThePointerAndTheTerminalsOwner) {
    // The driver is forced on and the capture in place before mouseStart, whose first sequences
    // would otherwise go to the real standard output.
    dos::mouseForceDriver(true);
    TerminalCapture terminal;

    dos::mouseStart();
    call(0);
    std::string started = terminal.take();
    EXPECT_TRUE(contains(started, pressesOn)) << started;
    EXPECT_TRUE(contains(started, sgrOn)) << started;
    EXPECT_FALSE(contains(started, motionOn)) << "no motion reports while the pointer is hidden";

    // Reporting follows the pointer when the screen is shown (settled), not at each call.
    call(1);
    // Showing the pointer changes only the driver's counter; the request for motion reports goes
    // out with mouseSettleReporting.
    EXPECT_EQ(terminal.take(), "");
    dos::mouseSettleReporting();
    EXPECT_EQ(terminal.take(), motionOn);
    call(1);
    dos::mouseSettleReporting();
    EXPECT_EQ(terminal.take(), "") << "already shown: nothing to change";
    // Down to -1 and up to 0 again: settling looks at where the counter ended, not at the steps it
    // took.
    call(2);
    call(1);
    dos::mouseSettleReporting();
    EXPECT_EQ(terminal.take(), "") << "hidden and shown again in between (the clock): nothing sent";
    call(2);
    dos::mouseSettleReporting();
    EXPECT_EQ(terminal.take(), motionOffKeepingPresses);
    // The pointer is at -1 here. This hide takes it to -2 and the show back to -1, so it takes one
    // more show before motion is asked for.
    call(2);
    call(1);
    dos::mouseSettleReporting();
    EXPECT_EQ(terminal.take(), "") << "still hidden one level down";
    call(1);
    dos::mouseSettleReporting();
    EXPECT_EQ(terminal.take(), motionOn);

    // The modes go off during the call itself, with no settling needed: the child must not find
    // mouse reports among its input.
    dos::terminalHandOver();
    std::string handedOver = terminal.take();
    EXPECT_TRUE(contains(handedOver, motionOff)) << handedOver;
    EXPECT_TRUE(contains(handedOver, sgrOff)) << handedOver;
    EXPECT_TRUE(contains(handedOver, pressesOff)) << handedOver;

    // The counter goes on working while the terminal is away, and ends at 0. That is why motion is
    // turned on again when the terminal comes back.
    call(2);
    call(1);
    dos::mouseSettleReporting();
    EXPECT_EQ(terminal.take(), "") << "the terminal is not ours while a child has it";
    dos::mouseReportButton(right, true, 3, 3);  // pressed as the child started

    dos::terminalTakeBack();
    std::uint16_t buttons = 0xFFFF;
    status(&buttons);
    EXPECT_EQ(buttons, 0) << "its release went unreported: taken as released";
    std::string back = terminal.take();
    EXPECT_TRUE(contains(back, pressesOn)) << back;
    EXPECT_TRUE(contains(back, sgrOn)) << back;
    EXPECT_TRUE(contains(back, motionOn)) << "shown again, so motion again";

    call(2);
    dos::mouseSettleReporting();
    EXPECT_EQ(terminal.take(), motionOffKeepingPresses);
    // Hands the terminal over once more with the driver still present, and discards what that
    // writes. Taking it back after the driver is switched off must then stay silent.
    dos::terminalHandOver();
    terminal.take();
    dos::mouseForceDriver(false);
    // Later tests (and the children they fork) expect the terminal back with the layer.
    dos::terminalTakeBack();
    EXPECT_EQ(terminal.take(), "") << "no driver now: nothing turned on again";
}

// A private tmux server with one 80 x 25 pane; it tells which mouse modes the program
// in the pane has turned on, as the terminal itself understood them.
class MousePane {
public:
    // before and after: shell text around the program, a pipe on one side of it
    explicit MousePane(const std::string& environment, const std::string& before = "",
                       const std::string& after = "") {
        // The process id keeps test processes running at the same time apart, and the counter does
        // so for panes within one process. Each pane thus has a server of its own that can be
        // killed without touching another.
        static int sessions = 0;
        socket_ = "quildlow-mouse-" + std::to_string(getpid()) + "-" + std::to_string(++sessions);
        char self[4096];
        // The program for the pane is this test binary itself, found through /proc. readlink
        // writes no terminating zero, hence the byte held back here and the one set on the next
        // line; a failure leaves an empty path.
        ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
        self[length > 0 ? length : 0] = '\0';
        // The command in double quotes is run by a shell inside the pane, so before and after may
        // hold pipes. The environment text is handed to env and can set a variable or, with -u,
        // remove one.
        tmux("new-session -d -x 80 -y 25 \"" + before + "env " + environment + " QUILD_MOUSE_PROBE=1 '" + self + "'" +
             after + "\"");
    }
    ~MousePane() { tmux("kill-server"); }
    MousePane(const MousePane&) = delete;
    MousePane& operator=(const MousePane&) = delete;

    // Looks at the visible text of the pane up to 200 times, 25 ms apart, so it gives up after
    // about five seconds plus the time tmux itself takes.
    bool waitFor(const std::string& text) {
        for (int i = 0; i < 200; ++i) {
            if (tmux("capture-pane -p").find(text) != std::string::npos) return true;
            usleep(25000);
        }
        return false;
    }
    // Types a command and waits for its answer.
    bool command(const std::string& line) {
        // With -l the text is typed letter by letter. Enter needs a call of its own without it, or
        // the word would be typed instead of the key.
        tmux("send-keys -l '" + line + "'");
        tmux("send-keys Enter");
        return waitFor("ok " + line);
    }
    // Press and release, SGR coordinates, any motion: "1" or "0" each.
    std::string modes() {
        // The single quotes keep the shell from touching the # and the braces. tmux replaces each
        // flag by 1 or 0, so 110 reads as presses on, SGR form on, motion off.
        std::string text = tmux("display -p '#{mouse_standard_flag}#{mouse_sgr_flag}#{mouse_all_flag}'");
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        return text;
    }

private:
    std::string tmux(const std::string& arguments) {
        // An empty configuration keeps the user's own tmux settings out of the result, and -L
        // picks this pane's private server.
        std::string line = "tmux -f /dev/null -L " + socket_ + " " + arguments + " 2>/dev/null";
        std::string out;
        FILE* pipe = popen(line.c_str(), "r");
        // A tmux that can't be started looks like one that printed nothing, so waitFor runs out
        // and returns false.
        if (pipe == nullptr) return out;
        char buffer[1024];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
        pclose(pipe);
        return out;
    }
    std::string socket_;
};

bool tmuxInstalled() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

TEST(MouseInATerminal, ReportingModesAsTheTerminalSeesThem) {
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    MousePane pane("-u DOS_MOUSE");
    ASSERT_TRUE(pane.waitFor("ready -1")) << "a terminal in and out: a driver is present";
    EXPECT_EQ(pane.modes(), "110") << "presses and releases in SGR form, no motion while hidden";
    ASSERT_TRUE(pane.command("show"));
    // The tracking modes replace one another in the terminal: turning on 1003 drops 1000, so the
    // first digit goes to 0. For the same reason the driver sends 1000 again whenever it turns
    // motion off.
    EXPECT_EQ(pane.modes(), "011") << "any motion while the pointer is shown";
    ASSERT_TRUE(pane.command("hide"));
    EXPECT_EQ(pane.modes(), "110") << "hidden again: presses still reported";
    ASSERT_TRUE(pane.command("leave"));
    EXPECT_EQ(pane.modes(), "000") << "the terminal handed over with no mouse mode left on";
    ASSERT_TRUE(pane.command("show"));
    EXPECT_EQ(pane.modes(), "000") << "showing while handed over changes nothing";
    ASSERT_TRUE(pane.command("enter"));
    // The show typed while the terminal was handed over was not lost: the driver kept its counter,
    // and taking the terminal back applies it.
    EXPECT_EQ(pane.modes(), "011") << "taken back with the pointer shown";
}

TEST(MouseInATerminal, DosMouseOffMeansNoDriver) {
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    // Both sides are a terminal here, so the variable alone is what keeps the driver away.
    MousePane pane("DOS_MOUSE=off");
    ASSERT_TRUE(pane.waitFor("ready 0"));
    ASSERT_TRUE(pane.command("show"));
    EXPECT_EQ(pane.modes(), "000");
}

TEST(MouseInATerminal, APipeOnEitherSideMeansNoDriver) {
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    struct Case {
        const char* name;
        const char* before;
        const char* after;
    };
    // The cat passes the text on in either case: typed commands still reach the probe through it,
    // and the answers still reach the pane. The probe just finds a pipe on one side.
    for (const Case& c : {Case{"output to a pipe", "", " | cat"}, Case{"input from a pipe", "cat | ", ""}}) {
        SCOPED_TRACE(c.name);
        MousePane pane("-u DOS_MOUSE", c.before, c.after);
        ASSERT_TRUE(pane.waitFor("ready 0"));
        ASSERT_TRUE(pane.command("show"));
        EXPECT_EQ(pane.modes(), "000");
    }
}

}  // namespace
