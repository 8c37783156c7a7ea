// The terminal presenter: turns frames of the virtual screen into the bytes that show
// them on a terminal, sending only what changed. It never writes by itself: the bytes
// go to a sink, so that a test can run it against any terminal type and read them.
// Internal to the DOS layer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dos/screen.h"

namespace dos {

constexpr std::size_t capabilityLength = 64;  // longer terminfo strings are not used

// The terminfo strings the presenter needs (empty when the terminal has none).
struct TerminalCaps {
    char cup[capabilityLength], hpa[capabilityLength], vpa[capabilityLength];
    char cuf[capabilityLength], cub[capabilityLength], cud[capabilityLength], cuu[capabilityLength];
    char cuf1[capabilityLength], cub1[capabilityLength], cud1[capabilityLength],
        cuu1[capabilityLength];
    char cr[capabilityLength], ind[capabilityLength];
    char sgr0[capabilityLength], bold[capabilityLength], blink[capabilityLength];
    char setaf[capabilityLength], setab[capabilityLength], setf[capabilityLength],
        setb[capabilityLength];
    char civis[capabilityLength], cnorm[capabilityLength], clear[capabilityLength],
        el[capabilityLength], bel[capabilityLength];
    int colours;
    bool autoMargins, eatNewlineGlitch, backColourErase;
};

// Reads the capabilities of the terminal type from terminfo without disturbing the
// terminal that the rest of the layer has set up. An unknown type, or one that cannot
// place the cursor, gets the strings of a plain ANSI terminal with eight colours, and
// false.
bool loadTerminalCaps(const char* termName, TerminalCaps* caps);

// A capability with its parameters filled in (terminfo's tiparm); null for an empty
// one. The result lasts until the next call.
const char* expandCapability(const char* capability, int first, int second = 0);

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

// One frame of the screen as it should look.
struct PresenterFrame {
    const std::uint16_t* cells;  // screenRows x screenColumns cell words, row by row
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

}  // namespace dos
