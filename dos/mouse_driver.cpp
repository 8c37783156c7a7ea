// The resident mouse driver, emulated: interrupt 33h over what the terminal reports.
//
// The terminal reports presses, releases and (while the pointer is shown) motion in
// character cells; the driver keeps the state a DOS driver keeps, in virtual-screen
// units of 8 per cell, and answers the interrupt's functions from it.
#include <cstdlib>
#include <cstring>

#include "dos/mouse_driver.h"
#include "dos/mouse_host.h"
#include "dos/screen.h"
#include "dos/terminal.h"

namespace dos {

namespace {

constexpr int unitsPerCell = 8;
constexpr int buttonCount = 3;
constexpr int defaultMaxX = (screenColumns - 1) * unitsPerCell;  // 632
constexpr int defaultMaxY = (screenRows - 1) * unitsPerCell;     // 192
constexpr int centreX = 320;
constexpr int centreY = 100;
// Mickeys per 8 units after a reset, as DOS drivers have them.
constexpr int defaultRatioX = 8;
constexpr int defaultRatioY = 16;
// The default software text cursor keeps the character and inverts its colours.
constexpr std::uint16_t defaultScreenMask = 0x77FF;
constexpr std::uint16_t defaultCursorMask = 0x7700;

struct ButtonHistory {
    int presses;
    int releases;
    int pressX, pressY;
    int releaseX, releaseY;
};

struct DriverState {
    int x, y;
    int minX, maxX, minY, maxY;
    int showCounter;  // 0: shown; below 0: hidden
    std::uint16_t buttons;
    ButtonHistory history[buttonCount];
    // Motion since the last query, in eighths of a mickey: ratio mickeys per 8 units
    // leaves a remainder when a move is not a whole number of cells.
    long eighthsX, eighthsY;
    int ratioX, ratioY;
    std::uint16_t cursorType;
    std::uint16_t screenMask, cursorMask;
    std::uint16_t handlerMask, handlerSegment, handlerOffset;
    int excludeLeft, excludeTop, excludeRight, excludeBottom;
};

DriverState state;

bool started = false;

enum class Presence { undecided, present, absent };
Presence presence = Presence::undecided;

// The terminal is ours and its mouse reporting is on (between enter and leave).
volatile bool reporting = false;
bool motionTracking = false;

constexpr char reportingOn[] = "\x1b[?1000h\x1b[?1006h";
constexpr char reportingOff[] = "\x1b[?1003l\x1b[?1006l\x1b[?1000l";
constexpr char motionOn[] = "\x1b[?1003h";
// Terminals keep one tracking mode: turning any-motion off turns tracking off
// altogether, so press and release reporting is asked for again.
constexpr char motionOff[] = "\x1b[?1003l\x1b[?1000h";

void send(const char* text) { terminalWrite(text, std::strlen(text)); }

// Only a program that said it uses the mouse (mouseStart) has a driver: reporting
// takes selecting text with the mouse away from the user.
bool hostHasDriver() {
    if (!started) return false;
    const char* setting = std::getenv("DOS_MOUSE");
    if (setting != nullptr && std::strcmp(setting, "off") == 0) return false;
    return inputIsTerminal() && terminalDrawable();
}

bool driverPresent() {
    if (presence == Presence::undecided) presence = hostHasDriver() ? Presence::present : Presence::absent;
    return presence == Presence::present;
}

bool pointerShown() { return state.showCounter >= 0; }

// Motion tracking makes the terminal report every cell the pointer crosses; it is
// only worth its cost while the pointer is drawn. It follows the pointer when the
// screen is shown, not at every show and hide: a program that hides the pointer to
// write under it (the clock, each minute) and shows it again costs nothing.
void updateMotionTracking() {
    bool wanted = reporting && pointerShown();
    if (wanted == motionTracking) return;
    motionTracking = wanted;
    send(wanted ? motionOn : motionOff);
}

void leaveTerminal(LeaveReason) {
    if (!reporting) return;
    reporting = false;
    motionTracking = false;
    terminalWrite(reportingOff, sizeof reportingOff - 1);
}

void enterTerminal() {
    if (reporting || !driverPresent()) return;
    // A release while the terminal was away was never reported; a button left down
    // here would stay down for good, and a program waiting for its release would hang.
    state.buttons = 0;
    reporting = true;
    send(reportingOn);
    updateMotionTracking();
}

int clamp(int value, int low, int high) {
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

void clampPosition() {
    state.x = clamp(state.x, state.minX, state.maxX);
    state.y = clamp(state.y, state.minY, state.maxY);
}

int saturatingIncrement(int count) { return count < 0x7FFF ? count + 1 : count; }

// Motion counters are 16-bit on a DOS driver and wrap the same way here.
long wrapEighths(long eighths) {
    constexpr long span = 65536L * 8;
    eighths %= span;
    if (eighths >= span / 2) eighths -= span;
    if (eighths < -span / 2) eighths += span;
    return eighths;
}

// Whole mickeys out of the count, the remainder kept for the next query.
std::uint16_t takeMickeys(long* eighths) {
    long whole = *eighths / 8;  // toward zero, so the remainder keeps the sign
    *eighths -= whole * 8;
    return static_cast<std::uint16_t>(whole);
}

void resetDriver() {
    std::uint16_t held = state.buttons;  // a button held during the reset is still held
    state = DriverState{};
    state.buttons = held;
    state.minX = 0;
    state.maxX = defaultMaxX;
    state.minY = 0;
    state.maxY = defaultMaxY;
    state.x = centreX;
    state.y = centreY;
    state.showCounter = -1;
    state.ratioX = defaultRatioX;
    state.ratioY = defaultRatioY;
    state.screenMask = defaultScreenMask;
    state.cursorMask = defaultCursorMask;
}

bool stateReady = false;

void ensureState() {
    if (stateReady) return;
    stateReady = true;
    resetDriver();
}

void setRange(int a, int b, int* low, int* high) {
    *low = a < b ? a : b;
    *high = a < b ? b : a;
    clampPosition();
}

// Moves the pointer to the cell the terminal reported; counts the motion and redraws
// when the drawn pointer lands on a new cell.
void movePointerTo(int column, int row) {
    int oldColumn = state.x / unitsPerCell;
    int oldRow = state.y / unitsPerCell;
    int oldX = state.x;
    int oldY = state.y;
    state.x = clamp(column, 0, 0x7FFF / unitsPerCell) * unitsPerCell;
    state.y = clamp(row, 0, 0x7FFF / unitsPerCell) * unitsPerCell;
    clampPosition();
    state.eighthsX = wrapEighths(state.eighthsX + static_cast<long>(state.x - oldX) * state.ratioX);
    state.eighthsY = wrapEighths(state.eighthsY + static_cast<long>(state.y - oldY) * state.ratioY);
    bool newCell = state.x / unitsPerCell != oldColumn || state.y / unitsPerCell != oldRow;
    if (newCell && pointerShown() && driverPresent()) presentScreen();
}

std::uint16_t word(int value) { return static_cast<std::uint16_t>(value); }

void buttonInfo(MouseRegisters& regs, bool presses) {
    int button = static_cast<std::int16_t>(regs.bx);
    regs.ax = state.buttons;
    if (button < 0 || button >= buttonCount) {
        regs.bx = 0;
        regs.cx = word(state.x);
        regs.dx = word(state.y);
        return;
    }
    ButtonHistory& history = state.history[button];
    if (presses) {
        regs.bx = word(history.presses);
        regs.cx = word(history.pressX);
        regs.dx = word(history.pressY);
        history.presses = 0;
    } else {
        regs.bx = word(history.releases);
        regs.cx = word(history.releaseX);
        regs.dx = word(history.releaseY);
        history.releases = 0;
    }
}

}  // namespace

void mouseInterrupt(MouseRegisters& regs) {
    // Without a driver the interrupt returns at once, so a reset finds AX still 0.
    if (!driverPresent()) return;
    ensureState();
    switch (regs.ax) {
        case 0:
            resetDriver();
            regs.ax = 0xFFFF;
            regs.bx = buttonCount;
            break;
        case 1:
            if (state.showCounter < 0) ++state.showCounter;
            break;
        case 2:
            if (state.showCounter > -0x7FFF) --state.showCounter;
            break;
        case 3:
            regs.bx = state.buttons;
            regs.cx = word(state.x);
            regs.dx = word(state.y);
            break;
        case 4:
            state.x = static_cast<std::int16_t>(regs.cx);
            state.y = static_cast<std::int16_t>(regs.dx);
            clampPosition();
            break;
        case 5:
            buttonInfo(regs, true);
            break;
        case 6:
            buttonInfo(regs, false);
            break;
        case 7:
            setRange(static_cast<std::int16_t>(regs.cx), static_cast<std::int16_t>(regs.dx), &state.minX, &state.maxX);
            break;
        case 8:
            setRange(static_cast<std::int16_t>(regs.cx), static_cast<std::int16_t>(regs.dx), &state.minY, &state.maxY);
            break;
        case 10:
            state.cursorType = regs.bx;
            if (regs.bx == 0) {
                state.screenMask = regs.cx;
                state.cursorMask = regs.dx;
            }
            break;
        case 11:
            regs.cx = takeMickeys(&state.eighthsX);
            regs.dx = takeMickeys(&state.eighthsY);
            break;
        case 12:
            // Kept so that a program reading it back finds it; the emulation has no
            // interrupts to call it from.
            state.handlerMask = regs.cx;
            state.handlerSegment = regs.es;
            state.handlerOffset = regs.dx;
            break;
        case 15:
            state.ratioX = static_cast<std::int16_t>(regs.cx);
            state.ratioY = static_cast<std::int16_t>(regs.dx);
            break;
        case 16:
            state.excludeLeft = static_cast<std::int16_t>(regs.cx);
            state.excludeTop = static_cast<std::int16_t>(regs.dx);
            state.excludeRight = static_cast<std::int16_t>(regs.si);
            state.excludeBottom = static_cast<std::int16_t>(regs.di);
            break;
        default:
            // 9 (graphics cursor: there is no graphics screen), 13 and 14 (light pen),
            // 28 (interrupt rate) and any other function: accepted, nothing to do.
            break;
    }
}

void mouseReportMotion(int column, int row) {
    ensureState();
    movePointerTo(column, row);
}

void mouseReportButton(int button, bool pressed, int column, int row) {
    ensureState();
    movePointerTo(column, row);
    if (button < 0 || button >= buttonCount) return;
    std::uint16_t bit = static_cast<std::uint16_t>(1U << button);
    ButtonHistory& history = state.history[button];
    if (pressed) {
        state.buttons |= bit;
        history.presses = saturatingIncrement(history.presses);
        history.pressX = state.x;
        history.pressY = state.y;
    } else {
        state.buttons &= static_cast<std::uint16_t>(~bit);
        history.releases = saturatingIncrement(history.releases);
        history.releaseX = state.x;
        history.releaseY = state.y;
    }
}

void mouseForceDriver(bool present) {
    presence = present ? Presence::present : Presence::absent;
    stateReady = false;
    ensureState();
    state.buttons = 0;
}

void mouseStart() {
    if (started) return;
    started = true;
    if (!driverPresent()) return;
    ensureState();
    terminalRegister(TerminalUser{leaveTerminal, enterTerminal});
    enterTerminal();
}

void mouseSettleReporting() { updateMotionTracking(); }

bool mousePointerShown(int* column, int* row, std::uint16_t* screenMask, std::uint16_t* cursorMask) {
    if (presence != Presence::present || !stateReady || !pointerShown()) return false;
    // A program may widen the ranges past the screen; the pointer stays on it.
    if (column != nullptr) *column = clamp(state.x / unitsPerCell, 0, screenColumns - 1);
    if (row != nullptr) *row = clamp(state.y / unitsPerCell, 0, screenRows - 1);
    // The terminal has one hardware cursor and the program owns it, so a hardware
    // mouse cursor is drawn as the default software one.
    bool software = state.cursorType == 0;
    if (screenMask != nullptr) *screenMask = software ? state.screenMask : defaultScreenMask;
    if (cursorMask != nullptr) *cursorMask = software ? state.cursorMask : defaultCursorMask;
    return true;
}

}  // namespace dos
