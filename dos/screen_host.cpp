// The virtual screen on the host: the terminal presenter while output is a terminal
// that can place the cursor, the screen dump at exit otherwise.
//
// A terminal of 24 rows shows 24 of the 25: a row that holds no text at the time is
// left out (the one left out stays so while it is blank, so the picture does not
// jump); when every row holds text, the view follows the cursor. A screen that could
// not be shown whole when the program ended (too small a terminal, no blank row) is
// printed as text at the end, as on a pipe.
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "dos/environment.h"
#include "dos/mouse_host.h"
#include "dos/presenter.h"
#include "dos/screen.h"
#include "dos/screen_host.h"
#include "dos/terminal.h"

namespace dos {

namespace {

constexpr int fewestRows = screenRows - 1;  // a 24-row terminal is still usable

struct PointerState {
    bool shown = false;
    int column = 0, row = 0;
    std::uint16_t screenMask = 0, cursorMask = 0;
    bool operator==(const PointerState&) const = default;
};

// What a signal handler writes to give the terminal back: prepared whenever what it
// depends on changes, in two buffers so that a handler never reads one half written.
struct SignalBytes {
    char bytes[2][256];
    std::size_t length[2];
    volatile std::sig_atomic_t current;
};

struct ScreenHost {
    bool started = false;
    bool terminal = false;
    bool finished = false;
    bool presenting = false;  // an update is under way: leaving now must not draw
    bool alternateWanted = false;
    bool onAlternate = false;  // the terminal shows its alternate screen for us
    bool modesToSet = true;    // the next update first sets the screen and key modes
    int columns = screenColumns, rows = screenRows;
    bool sizeKnown = false;
    int shownRows = screenRows;  // rows of the virtual screen on the terminal
    int droppedRow = -1;         // from 0, the row left out on a 24-row terminal
    bool wholeShown = true;      // the last update showed every row that holds text
    unsigned long drawnChanges = 0;
    bool drawnOnce = false;
    unsigned long changesAtStart = 0;
    PointerState pointer;
    Presenter presenter;
    ByteSink sink;
    SignalBytes signalBytes;
};

ScreenHost host;

constexpr char alternateVariable[] = "QUILD_ALTERNATE_SCREEN";
constexpr char alternateEntry[] = "QUILD_ALTERNATE_SCREEN=1";
bool inheritedAlternate = false;  // the terminal shows a parent's alternate screen

void deliverToTerminal(void*, const char* bytes, std::size_t count) { terminalWrite(bytes, count); }

void append(char* out, std::size_t capacity, std::size_t* length, const char* text) {
    if (text == nullptr) return;
    std::size_t n = std::strlen(text);
    if (*length + n >= capacity) return;
    std::memcpy(out + *length, text, n);
    *length += n;
}

// Colours reset, cursor shown, and off the alternate screen, or below what was drawn.
void prepareSignalBytes() {
    const TerminalCaps& caps = host.presenter.caps;
    int next = host.signalBytes.current == 0 ? 1 : 0;
    char* out = host.signalBytes.bytes[next];
    std::size_t capacity = sizeof host.signalBytes.bytes[next];
    std::size_t length = 0;
    append(out, capacity, &length, caps.sgr0);
    append(out, capacity, &length, caps.cnorm);
    if (host.onAlternate) {
        append(out, capacity, &length, caps.rmcup);
    } else if (host.drawnOnce) {
        int lastRow = (host.rows < host.shownRows ? host.rows : host.shownRows) - 1;
        append(out, capacity, &length, expandCapability(caps.cup, lastRow < 0 ? 0 : lastRow, 0));
        append(out, capacity, &length, caps.cr);
        append(out, capacity, &length, caps.ind[0] != '\0' ? caps.ind : "\n");
    }
    host.signalBytes.length[next] = length;
    host.signalBytes.current = next;
}

void writeSignalBytes() {
    int current = host.signalBytes.current;
    terminalWrite(host.signalBytes.bytes[current], host.signalBytes.length[current]);
}

bool rowHoldsText(const std::uint16_t* cells, int row) {
    for (int column = 0; column < screenColumns; ++column) {
        unsigned char c = static_cast<unsigned char>(cells[row * screenColumns + column] & 0xFF);
        if (c != 0 && c != ' ' && c != 255) return true;
    }
    return false;
}

int chooseDroppedRow(const std::uint16_t* cells, bool cursorShown, int cursorRow) {
    if (host.droppedRow >= 0 && !rowHoldsText(cells, host.droppedRow)) return host.droppedRow;
    for (int row = screenRows - 1; row >= 0; --row)
        if (!rowHoldsText(cells, row)) return row;
    return cursorShown && cursorRow == screenRows - 1 ? 0 : screenRows - 1;
}

// The terminal's row for a row of the virtual screen, or -1 when it is not shown.
int terminalRowOf(int row) {
    if (host.droppedRow < 0 || row < host.droppedRow) return row;
    return row == host.droppedRow ? -1 : row - 1;
}

PointerState currentPointer() {
    PointerState p;
    p.shown = mousePointerShown(&p.column, &p.row, &p.screenMask, &p.cursorMask);
    if (!p.shown) p = PointerState{};
    return p;
}

// Before the first update and after the terminal was away: the alternate screen,
// and the key modes a child may have changed.
void setModes() {
    if (!host.modesToSet) return;
    host.modesToSet = false;
    const TerminalCaps& caps = host.presenter.caps;
    if (host.alternateWanted && caps.smcup[0] != '\0' && !inheritedAlternate) {
        sinkPutText(&host.sink, caps.smcup);
        host.onAlternate = true;
        presenterInvalidate(&host.presenter);
    }
    prepareSignalBytes();
}

// Shows the screen; the bytes stay in the sink when more are to follow in the same write.
void present(bool allowBell, bool flush = true) {
    if (!host.started || !host.terminal || host.finished || host.presenting) return;
    host.presenting = true;
    if (terminalTakeResumed()) presenterInvalidate(&host.presenter);
    bool resized = terminalResized();
    if (resized || !host.sizeKnown) {
        int columns = host.columns, rows = host.rows;
        terminalSize(&host.columns, &host.rows);
        if (host.columns != columns || host.rows != rows) resized = true;
        host.sizeKnown = true;
        host.shownRows = host.rows >= screenRows ? screenRows : fewestRows;
        if (host.shownRows == screenRows) host.droppedRow = -1;
        prepareSignalBytes();
    }
    if (resized) presenterInvalidate(&host.presenter);
    setModes();

    const std::uint16_t* cells = screenCells();
    int cursorColumn = 0, cursorRow = 0;
    bool cursorShown = screenHardwareCursor(&cursorColumn, &cursorRow);
    if (host.shownRows < screenRows) {
        int dropped = chooseDroppedRow(cells, cursorShown, cursorRow);
        if (dropped != host.droppedRow) {
            host.droppedRow = dropped;
            presenterInvalidate(&host.presenter);
        }
    }
    bool bell = allowBell && screenTakeBell();
    mouseSettleReporting();
    PointerState pointer = currentPointer();
    bool unchanged = host.drawnOnce && !resized && !bell && !host.presenter.needsClear &&
                     host.drawnChanges == screenChanges() && pointer == host.pointer;
    if (!unchanged) {
        std::uint16_t shown[screenRows * screenColumns];
        int rowsShown = 0;
        for (int row = 0; row < screenRows; ++row) {
            if (row == host.droppedRow) continue;
            std::memcpy(shown + rowsShown * screenColumns, cells + row * screenColumns,
                        screenColumns * sizeof cells[0]);
            ++rowsShown;
        }
        PresenterFrame frame{};
        frame.cells = shown;
        frame.rows = host.shownRows;
        frame.cursorColumn = cursorColumn;
        frame.cursorRow = terminalRowOf(cursorRow);
        frame.cursorShown = cursorShown && frame.cursorRow >= 0;
        frame.bell = bell;
        frame.pointerShown = pointer.shown && terminalRowOf(pointer.row) >= 0;
        frame.pointerColumn = pointer.column;
        frame.pointerRow = terminalRowOf(pointer.row);
        frame.screenMask = pointer.screenMask;
        frame.cursorMask = pointer.cursorMask;
        frame.terminalColumns = host.columns;
        frame.terminalRows = host.rows;
        presenterUpdate(&host.presenter, frame, &host.sink);
        if (flush) sinkFlush(&host.sink);
        host.drawnChanges = screenChanges();
        host.pointer = pointer;
        host.wholeShown = !host.presenter.tooSmall &&
                          (host.droppedRow < 0 || !rowHoldsText(cells, host.droppedRow));
        if (!host.drawnOnce) {
            host.drawnOnce = true;
            prepareSignalBytes();
        }
    }
    host.presenting = false;
}

// Puts the terminal's cursor where the program's is, or below the screen when the
// program has hidden it (or its row is not shown).
// The rows below that hold nothing are erased to the terminal's own colours, so that
// none of the program's stays under the shell's prompt.
void releaseTerminal(bool toNextLine) {
    int column = 0, screenRow = 0;
    bool shown = screenHardwareCursor(&column, &screenRow);
    int row = terminalRowOf(screenRow);
    if (!shown || row < 0) {
        column = 0;
        row = host.shownRows - 1;
        screenRow = screenRows - 1;
        toNextLine = true;
    } else if (toNextLine) {
        toNextLine = column != 0;
    }
    presenterRelease(&host.presenter, column, row, toNextLine, &host.sink);
    int firstFreeRow = toNextLine ? screenRow + 1 : column == 0 ? screenRow : screenRows;
    bool nothingBelow = firstFreeRow < screenRows && !host.presenter.tooSmall;
    for (int r = firstFreeRow; r < screenRows && nothingBelow; ++r)
        if (rowHoldsText(screenCells(), r)) nothingBelow = false;
    if (nothingBelow) presenterEraseBelow(&host.presenter, &host.sink);
    sinkFlush(&host.sink);
}

// The program lets the terminal go for good: a screen of its own (the alternate one)
// is put away, or cleared to the terminal's colours where the terminal has none.
void putAwayOwnScreen() {
    const TerminalCaps& caps = host.presenter.caps;
    sinkPutText(&host.sink, caps.sgr0);
    sinkPutText(&host.sink, caps.cnorm);
    if (host.onAlternate)
        sinkPutText(&host.sink, caps.rmcup);
    else
        sinkPutText(&host.sink, caps.clear);
    host.onAlternate = false;
    sinkFlush(&host.sink);
}

void leaveTerminal(LeaveReason reason) {
    if (!host.started || !host.terminal || host.finished) return;
    if (reason == LeaveReason::signal || host.presenting) {
        // Only what was prepared: a handler may not draw, nor an interrupted update.
        writeSignalBytes();
        return;
    }
    present(false, false);
    if (host.alternateWanted && reason != LeaveReason::child && host.drawnOnce) {
        putAwayOwnScreen();
    } else {
        releaseTerminal(false);
    }
    host.modesToSet = true;
}

void enterTerminal() {
    if (!host.started || !host.terminal || host.finished) return;
    presenterInvalidate(&host.presenter);
    host.sizeKnown = false;
    host.modesToSet = true;
}

void writeDump() {
    char dump[screenRows * (screenColumns * 3 + 1)];
    std::size_t length = screenDumpText(screenCells(), dump, sizeof dump);
    if (length > sizeof dump) length = sizeof dump;
    if (length > 0) terminalWrite(dump, length);
}

}  // namespace

void screenStart(bool alternateScreen) {
    if (host.started) return;
    host.started = true;
    host.finished = false;
    host.alternateWanted = alternateScreen;
    host.terminal = terminalDrawable();
    host.changesAtStart = screenChanges();
    if (!host.terminal) return;
    presenterInit(&host.presenter, terminalCaps());
    host.sink.deliver = deliverToTerminal;
    host.sink.context = nullptr;
    host.sink.length = 0;
    prepareSignalBytes();
    terminalRegister(TerminalUser{leaveTerminal, enterTerminal});
}

void screenTakeInheritedAlternate() {
    inheritedAlternate = std::getenv(alternateVariable) != nullptr;
    if (inheritedAlternate) unsetEnvironmentValue(alternateVariable);
}

const char* screenAlternateEntryForChild() {
    return inheritedAlternate || host.onAlternate ? alternateEntry : nullptr;
}

void screenFinish() {
    if (!host.started || host.finished) return;
    if (host.terminal) {
        // A program that ends before it drew anything (QUILD without its setup record)
        // leaves the terminal as it is, with what it wrote to standard output.
        if (host.drawnOnce || screenChanges() != host.changesAtStart) {
            present(true, false);
            bool whole = host.wholeShown;
            if (host.alternateWanted)
                putAwayOwnScreen();
            else
                releaseTerminal(true);
            host.finished = true;
            if (!whole) writeDump();
        }
    } else {
        writeDump();
    }
    host.finished = true;
}

void screenInvalidate() {
    if (!host.started || !host.terminal) return;
    presenterInvalidate(&host.presenter);
}

int screenRowOfTerminalRow(int row) {
    if (host.droppedRow < 0 || row < host.droppedRow) return row;
    return row + 1;
}

void presentScreen() { present(true); }

}  // namespace dos
