// The terminal presenter: turns frames of the virtual screen into the bytes that show
// them on a terminal, sending only what changed. It never writes by itself: the bytes
// go to a sink, so that a test can run it against any terminal type and read them.
// Internal to the DOS layer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dos/screen.h"
#include "dos/terminal_caps.h"

namespace dos {

// Where the presenter's bytes go: a buffer that is handed on when full and at the end
// of an update, so that an update is one write whenever it fits.
struct ByteSink {
    void (*deliver)(void* context, const char* bytes, std::size_t count);
    void* context;
    char buffer[65536];
    std::size_t length;
};
void sinkPut(ByteSink* sink, const char* bytes, std::size_t count);
void sinkPutText(ByteSink* sink, const char* text);
void sinkFlush(ByteSink* sink);

// One frame of the screen as it should look, in the terminal's rows: the host may
// show fewer rows than the virtual screen has (a 24-row terminal).
struct PresenterFrame {
    const std::uint16_t* cells;  // rows x screenColumns cell words, row by row
    int rows;                    // 1 to screenRows; a terminal with fewer gets the enlarge message
    bool cursorShown;
    int cursorColumn, cursorRow;  // from 0
    bool bell;
    bool pointerShown;  // the mouse's software text cursor
    int pointerColumn, pointerRow;
    std::uint16_t screenMask, cursorMask;
    int terminalColumns, terminalRows;
};

struct Presenter {
    TerminalCaps caps;
    // What the terminal shows in the 80 x 25 area; unknownCell where it is not known.
    std::uint32_t shown[screenRows * screenColumns];
    bool needsClear;  // the next update starts from a cleared terminal
    bool tooSmall;    // the enlarge message is up
    int tooSmallColumns, tooSmallRows;
    int pen;  // PC attribute the terminal draws with, penUnknown, or penReset after sgr0
    int cursorColumn, cursorRow;  // the terminal's cursor, -1 when unknown
    int cursorVisible;            // 1, 0, or -1 unknown
};
constexpr std::uint32_t unknownCell = 0xFFFFFFFFu;
constexpr int penUnknown = -1;
constexpr int penReset = -2;

void presenterInit(Presenter* presenter, const TerminalCaps& caps);
// The next update clears the terminal and draws everything.
void presenterInvalidate(Presenter* presenter);
// Sends what differs between the frame and what the terminal shows.
void presenterUpdate(Presenter* presenter, const PresenterFrame& frame, ByteSink* sink);

// Gives the terminal back for a while: colours reset, cursor shown, and the cursor at
// the given cell (from 0), or at the start of the line below it when nextLine is set.
void presenterRelease(Presenter* presenter, int column, int row, bool nextLine, ByteSink* sink);

// Erases from the cursor to the end of the terminal in the terminal's own colours.
void presenterEraseBelow(Presenter* presenter, ByteSink* sink);

}  // namespace dos
