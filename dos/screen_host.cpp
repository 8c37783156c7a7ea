// The virtual screen on the host: the terminal presenter while output is a terminal,
// the screen dump at exit otherwise.
#include <cstdlib>
#include <cstring>

#include "dos/mouse_host.h"
#include "dos/presenter.h"
#include "dos/screen.h"
#include "dos/screen_host.h"
#include "dos/terminal.h"

namespace dos {

namespace {

struct PointerState {
    bool shown = false;
    int column = 0, row = 0;
    std::uint16_t screenMask = 0, cursorMask = 0;
    bool operator==(const PointerState&) const = default;
};

struct ScreenHost {
    bool started = false;
    bool terminal = false;
    bool finished = false;
    bool presenting = false;  // a signal that arrives now must not draw
    int columns = screenColumns, rows = screenRows;
    bool sizeKnown = false;
    unsigned long drawnChanges = 0;
    bool drawnOnce = false;
    unsigned long changesAtStart = 0;
    PointerState pointer;
    Presenter presenter;
    ByteSink sink;
};

ScreenHost host;

void deliverToTerminal(void*, const char* bytes, std::size_t count) { terminalWrite(bytes, count); }

PointerState currentPointer() {
    PointerState p;
    p.shown = mousePointerShown(&p.column, &p.row, &p.screenMask, &p.cursorMask);
    if (!p.shown) p = PointerState{};
    return p;
}

// Shows the screen; the bytes stay in the sink when more are to follow in the same write.
void present(bool allowBell, bool flush = true) {
    if (!host.started || !host.terminal || host.finished || host.presenting) return;
    host.presenting = true;
    bool resized = terminalResized();
    if (resized || !host.sizeKnown) {
        terminalSize(&host.columns, &host.rows);
        host.sizeKnown = true;
    }
    if (resized) presenterInvalidate(&host.presenter);
    bool bell = allowBell && screenTakeBell();
    PointerState pointer = currentPointer();
    bool unchanged = host.drawnOnce && !resized && !bell && !host.presenter.needsClear &&
                     host.drawnChanges == screenChanges() && pointer == host.pointer;
    if (!unchanged) {
        PresenterFrame frame{};
        frame.cells = screenCells();
        frame.cursorShown = screenHardwareCursor(&frame.cursorColumn, &frame.cursorRow);
        frame.bell = bell;
        frame.pointerShown = pointer.shown;
        frame.pointerColumn = pointer.column;
        frame.pointerRow = pointer.row;
        frame.screenMask = pointer.screenMask;
        frame.cursorMask = pointer.cursorMask;
        frame.terminalColumns = host.columns;
        frame.terminalRows = host.rows;
        presenterUpdate(&host.presenter, frame, &host.sink);
        if (flush) sinkFlush(&host.sink);
        host.drawnChanges = screenChanges();
        host.pointer = pointer;
        host.drawnOnce = true;
    }
    host.presenting = false;
}

// Puts the terminal's cursor where the program's is, or below the screen when the
// program has hidden it.
void releaseTerminal(bool toNextLine) {
    int column = 0, row = 0;
    bool shown = screenHardwareCursor(&column, &row);
    if (!shown) {
        column = 0;
        row = screenRows - 1;
        toNextLine = true;
    } else if (toNextLine) {
        toNextLine = column != 0;
    }
    presenterRelease(&host.presenter, column, row, toNextLine, &host.sink);
    sinkFlush(&host.sink);
}

void leaveTerminal() {
    if (!host.started || !host.terminal || host.finished) return;
    if (host.presenting) {
        // Interrupted in the middle of an update: only what resets the terminal.
        terminalWrite(host.presenter.caps.sgr0, std::strlen(host.presenter.caps.sgr0));
        terminalWrite(host.presenter.caps.cnorm, std::strlen(host.presenter.caps.cnorm));
        return;
    }
    present(false, false);
    releaseTerminal(false);
}

void enterTerminal() {
    if (!host.started || !host.terminal || host.finished) return;
    presenterInvalidate(&host.presenter);
    host.sizeKnown = false;
}

}  // namespace

void screenStart() {
    if (host.started) return;
    host.started = true;
    host.finished = false;
    host.terminal = outputIsTerminal();
    host.changesAtStart = screenChanges();
    if (!host.terminal) return;
    TerminalCaps caps;
    loadTerminalCaps(std::getenv("TERM"), &caps);
    presenterInit(&host.presenter, caps);
    host.sink.deliver = deliverToTerminal;
    host.sink.context = nullptr;
    host.sink.length = 0;
    terminalRegister(TerminalUser{leaveTerminal, enterTerminal});
}

void screenFinish() {
    if (!host.started || host.finished) return;
    if (host.terminal) {
        // A program that ends before it drew anything (QUILD without its setup record)
        // leaves the terminal as it is, with what it wrote to standard output.
        if (host.drawnOnce || screenChanges() != host.changesAtStart) {
            present(true, false);
            releaseTerminal(true);
        }
    } else {
        char dump[screenRows * (screenColumns * 3 + 1)];
        std::size_t length = screenDumpText(screenCells(), dump, sizeof dump);
        if (length > sizeof dump) length = sizeof dump;
        if (length > 0) terminalWrite(dump, length);
    }
    host.finished = true;
}

void screenInvalidate() {
    if (!host.started || !host.terminal) return;
    presenterInvalidate(&host.presenter);
}

void presentScreen() { present(true); }

}  // namespace dos
