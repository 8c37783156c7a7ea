// Frames of the virtual screen turned into terminal output, through terminfo.
#include "dos/presenter.h"

#include <cstdio>
#include <cstring>

#include "dos/codepage.h"

namespace dos {

// ---- the byte sink ---------------------------------------------------------------

void sinkFlush(ByteSink* sink) {
    if (sink->length > 0 && sink->deliver != nullptr)
        sink->deliver(sink->context, sink->buffer, sink->length);
    sink->length = 0;
}

void sinkPut(ByteSink* sink, const char* bytes, std::size_t count) {
    while (count > 0) {
        if (sink->length == sizeof sink->buffer) sinkFlush(sink);
        std::size_t room = sizeof sink->buffer - sink->length;
        std::size_t n = count < room ? count : room;
        std::memcpy(sink->buffer + sink->length, bytes, n);
        sink->length += n;
        bytes += n;
        count -= n;
    }
}

void sinkPutText(ByteSink* sink, const char* text) {
    if (text != nullptr) sinkPut(sink, text, std::strlen(text));
}

// ---- drawing ---------------------------------------------------------------------

namespace {

constexpr int cellCount = screenRows * screenColumns;
constexpr int pcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // PC colour order is BGR, ANSI's RGB

bool isBlankGlyph(unsigned char c) { return c == 0 || c == ' ' || c == 255; }

// What a cell looks like: a blank shows its background (and blink) but not its
// foreground, so blanks that differ only there need not be sent again.
std::uint32_t looks(std::uint16_t cell) {
    unsigned char c = static_cast<unsigned char>(cell & 0xFF);
    if (isBlankGlyph(c)) return static_cast<std::uint32_t>(cell & 0xF000) | ' ';
    return cell;
}

int glyphBytes(unsigned char c, char* out) {
    if (isBlankGlyph(c)) {
        out[0] = ' ';
        return 1;
    }
    return encodeUtf8(cp437ToUnicode(c), out);
}

const char* param1(const char* cap, int value) {
    if (cap[0] == '\0') return nullptr;
    return expandCapability(cap, value);
}

// How the terminal renders an attribute: its own colour numbers.
struct Style {
    int foreground, background;  // -1: the terminal's default (after sgr0)
    bool bold, blink;
};

Style styleOf(const TerminalCaps& caps, int attribute) {
    int fg = attribute & 0x0F;
    int bg = (attribute >> 4) & 0x07;
    Style s{};
    s.blink = (attribute & 0x80) != 0 && caps.blink[0] != '\0';
    if (caps.setaf[0] != '\0') {
        if (fg >= 8 && caps.colours >= 16) {
            s.foreground = pcToAnsi[fg & 7] + 8;
        } else {
            s.foreground = pcToAnsi[fg & 7];
            s.bold = fg >= 8;
        }
        s.background = pcToAnsi[bg];
    } else if (caps.setf[0] != '\0') {
        s.foreground = fg & 7;  // setf and setb count colours in the PC's order
        s.bold = fg >= 8;
        s.background = bg;
    } else {
        s.foreground = -1;
        s.background = -1;
        s.bold = fg >= 8;
    }
    if (caps.bold[0] == '\0') s.bold = false;
    return s;
}

Style penStyle(const Presenter& p) {
    if (p.pen < 0) return Style{-1, -1, false, false};
    return styleOf(p.caps, p.pen);
}

void setPen(Presenter* p, ByteSink* sink, int attribute) {
    if (p->pen == attribute) return;
    const TerminalCaps& caps = p->caps;
    Style want = styleOf(caps, attribute);
    Style have = penStyle(*p);
    // Bold and blink can only be switched off by resetting everything.
    if (p->pen == penUnknown || (have.bold && !want.bold) || (have.blink && !want.blink)) {
        sinkPutText(sink, caps.sgr0);
        have = Style{-1, -1, false, false};
    }
    if (want.bold && !have.bold) sinkPutText(sink, caps.bold);
    if (want.blink && !have.blink) sinkPutText(sink, caps.blink);
    const char* setFg = caps.setaf[0] != '\0' ? caps.setaf : caps.setf;
    const char* setBg = caps.setab[0] != '\0' ? caps.setab : caps.setb;
    if (want.foreground >= 0 && want.foreground != have.foreground)
        sinkPutText(sink, param1(setFg, want.foreground));
    if (want.background >= 0 && want.background != have.background)
        sinkPutText(sink, param1(setBg, want.background));
    p->pen = attribute;
}

// The attribute to draw a cell with: a blank keeps the pen's foreground, which does
// not show, so that only a change of background costs anything.
int drawingAttribute(const Presenter& p, std::uint16_t cell) {
    int attribute = cell >> 8;
    if (p.pen >= 0 && isBlankGlyph(static_cast<unsigned char>(cell & 0xFF)))
        return (p.pen & 0x0F) | (attribute & 0xF0);
    return attribute;
}

bool penDrawsAlike(const Presenter& p, std::uint16_t cell) {
    if (p.pen < 0) return false;
    return drawingAttribute(p, cell) == p.pen;
}

// A candidate cursor movement, kept when it is the shortest so far.
struct Move {
    char bytes[256];
    std::size_t length = 0;
    bool valid = false;
};

void offer(Move* best, const char* a, const char* b = nullptr, int repeatB = 1) {
    if (a == nullptr) return;
    char bytes[256];
    std::size_t n = std::strlen(a);
    if (n >= sizeof bytes) return;
    std::memcpy(bytes, a, n);
    if (b != nullptr) {
        std::size_t nb = std::strlen(b);
        if (nb == 0) return;
        for (int i = 0; i < repeatB; ++i) {
            if (n + nb >= sizeof bytes) return;
            std::memcpy(bytes + n, b, nb);
            n += nb;
        }
    }
    if (best->valid && best->length <= n) return;
    std::memcpy(best->bytes, bytes, n);
    best->length = n;
    best->valid = true;
}

void offerRepeat(Move* best, const char* unit, int count) {
    if (unit[0] == '\0' || count > 8) return;
    offer(best, "", unit, count);
}

// Copies a tiparm result before the next call overwrites it.
void offerParam(Move* best, const char* cap, int value) {
    const char* s = param1(cap, value);
    if (s != nullptr) offer(best, s);
}

void moveCursor(Presenter* p, ByteSink* sink, const std::uint16_t* cells, int column, int row) {
    if (p->cursorColumn == column && p->cursorRow == row) return;
    const TerminalCaps& caps = p->caps;
    Move best;
    if (caps.cup[0] != '\0') {
        const char* s = expandCapability(caps.cup, row, column);
        if (s != nullptr) offer(&best, s);
    }
    bool known = p->cursorColumn >= 0 && p->cursorRow >= 0;
    if (known && row == p->cursorRow) {
        int distance = column - p->cursorColumn;
        offerParam(&best, caps.hpa, column);
        if (distance > 0) {
            offerParam(&best, caps.cuf, distance);
            offerRepeat(&best, caps.cuf1, distance);
            // Writing the cells in between again, as they are, is often shortest.
            if (cells != nullptr && distance <= 8) {
                char bytes[64];
                std::size_t n = 0;
                bool alike = true;
                for (int c = p->cursorColumn; c < column && alike; ++c) {
                    int i = row * screenColumns + c;
                    if (p->shown[i] != looks(cells[i]) || !penDrawsAlike(*p, cells[i]))
                        alike = false;
                    else
                        n += static_cast<std::size_t>(
                            glyphBytes(static_cast<unsigned char>(cells[i] & 0xFF), bytes + n));
                }
                if (alike) {
                    bytes[n] = '\0';
                    offer(&best, bytes);
                }
            }
        } else {
            offerParam(&best, caps.cub, -distance);
            offerRepeat(&best, caps.cub1, -distance);
            if (column == 0) offer(&best, caps.cr);
        }
    } else if (known && column == p->cursorColumn) {
        int distance = row - p->cursorRow;
        offerParam(&best, caps.vpa, row);
        if (distance > 0) {
            offerParam(&best, caps.cud, distance);
            // A line feed may come out as CR LF, so it is only safe at column 0.
            if (column == 0 || std::strcmp(caps.cud1, "\n") != 0) offerRepeat(&best, caps.cud1, distance);
        } else {
            offerParam(&best, caps.cuu, -distance);
            offerRepeat(&best, caps.cuu1, -distance);
        }
    }
    // A carriage return also ends the wait at the right margin, so it serves when only
    // the row is known.
    if (column == 0 && p->cursorRow >= 0 && row >= p->cursorRow && row - p->cursorRow <= 4) {
        if (row == p->cursorRow)
            offer(&best, caps.cr);
        else
            offer(&best, caps.cr, caps.cud1, row - p->cursorRow);
    }
    if (!best.valid) return;
    sinkPut(sink, best.bytes, best.length);
    p->cursorColumn = column;
    p->cursorRow = row;
}

void clearTerminal(Presenter* p, ByteSink* sink) {
    sinkPutText(sink, p->caps.clear);
    p->cursorColumn = 0;
    p->cursorRow = 0;
}

// Clears the terminal for a full frame; on a terminal that erases in the current
// background, in the background most of the frame's blanks have, so those are done.
void startFullFrame(Presenter* p, const std::uint16_t* cells, int count, ByteSink* sink) {
    sinkPutText(sink, p->caps.sgr0);
    p->pen = penReset;
    std::uint32_t erased = unknownCell;
    if (p->caps.backColourErase) {
        // Erasing gives the background alone, never blink.
        int counts[8] = {};
        for (int i = 0; i < count; ++i)
            if (isBlankGlyph(static_cast<unsigned char>(cells[i] & 0xFF)) && (cells[i] & 0x8000) == 0)
                ++counts[(cells[i] >> 12) & 0x07];
        int most = 0;
        for (int k = 1; k < 8; ++k)
            if (counts[k] > counts[most]) most = k;
        if (counts[most] > 0) {
            int attribute = (most << 4) | 0x07;
            setPen(p, sink, attribute);
            erased = looks(static_cast<std::uint16_t>(attribute << 8 | ' '));
        }
    }
    clearTerminal(p, sink);
    for (std::uint32_t& cell : p->shown) cell = erased;
    p->needsClear = false;
}

// A change of most of the screen at once (the blanker, a new page) costs less as one
// erase and what differs from it, where the erase gives the background.
bool cheaperAsFullFrame(const Presenter& p, const std::uint16_t* cells, int count) {
    if (!p.caps.backColourErase) return false;
    int changed = 0;
    for (int i = 0; i < count; ++i)
        if (p.shown[i] != looks(cells[i])) ++changed;
    return changed > count / 2;
}

void showTooSmall(Presenter* p, int columns, int rows, int wantedRows, ByteSink* sink) {
    if (p->tooSmall && p->tooSmallColumns == columns && p->tooSmallRows == rows) return;
    sinkPutText(sink, p->caps.sgr0);
    p->pen = penReset;
    clearTerminal(p, sink);
    char message[128];
    int length = std::snprintf(message, sizeof message,
                               "Please enlarge the terminal to at least %d x %d (now %d x %d)", screenColumns,
                               wantedRows, columns, rows);
    if (length < 0) length = 0;
    if (length >= static_cast<int>(sizeof message)) length = static_cast<int>(sizeof message) - 1;
    // Broken between words to fit the width; each line placed, so nothing wraps or
    // scrolls, and what does not fit the height is left out.
    int width = columns > 0 ? columns : 1;
    int row = 0;
    for (int start = 0; start < length && row < rows;) {
        while (start < length && message[start] == ' ') ++start;
        if (start >= length) break;
        int end = start + width < length ? start + width : length;
        if (end < length && message[end] != ' ') {
            int space = end;
            while (space > start && message[space] != ' ') --space;
            if (space > start) end = space;
        }
        const char* move = expandCapability(p->caps.cup, row, 0);
        if (row > 0 && move != nullptr) sinkPutText(sink, move);
        sinkPut(sink, message + start, static_cast<std::size_t>(end - start));
        start = end;
        ++row;
        if (move == nullptr) break;  // no way to start another line safely
    }
    p->cursorColumn = -1;
    p->cursorRow = -1;
    p->tooSmall = true;
    p->tooSmallColumns = columns;
    p->tooSmallRows = rows;
    p->needsClear = true;
}

}  // namespace

void presenterInit(Presenter* presenter, const TerminalCaps& caps) {
    presenter->caps = caps;
    presenter->tooSmall = false;
    presenter->tooSmallColumns = 0;
    presenter->tooSmallRows = 0;
    presenter->cursorVisible = -1;
    presenterInvalidate(presenter);
}

void presenterInvalidate(Presenter* presenter) {
    for (std::uint32_t& cell : presenter->shown) cell = unknownCell;
    presenter->needsClear = true;
    presenter->pen = penUnknown;
    presenter->cursorColumn = -1;
    presenter->cursorRow = -1;
    presenter->cursorVisible = -1;
}

void presenterUpdate(Presenter* p, const PresenterFrame& frame, ByteSink* sink) {
    int rows = frame.rows > 0 && frame.rows <= screenRows ? frame.rows : screenRows;
    int count = rows * screenColumns;
    if (frame.terminalColumns < screenColumns || frame.terminalRows < rows) {
        showTooSmall(p, frame.terminalColumns, frame.terminalRows, rows, sink);
        if (frame.bell) sinkPutText(sink, p->caps.bel);
        return;
    }
    p->tooSmall = false;

    std::uint16_t cells[cellCount];
    std::memcpy(cells, frame.cells, static_cast<std::size_t>(count) * sizeof cells[0]);
    if (frame.pointerShown && frame.pointerColumn >= 0 && frame.pointerColumn < screenColumns &&
        frame.pointerRow >= 0 && frame.pointerRow < rows) {
        std::uint16_t& cell = cells[frame.pointerRow * screenColumns + frame.pointerColumn];
        cell = static_cast<std::uint16_t>((cell & frame.screenMask) ^ frame.cursorMask);
    }

    if (p->needsClear || cheaperAsFullFrame(*p, cells, count)) startFullFrame(p, cells, count, sink);

    // Writing the terminal's very last cell scrolls it unless it holds the cursor back.
    bool lastCellScrolls = p->caps.autoMargins && !p->caps.eatNewlineGlitch &&
                           frame.terminalColumns == screenColumns && frame.terminalRows == rows;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < screenColumns; ++column) {
            int i = row * screenColumns + column;
            std::uint32_t wanted = looks(cells[i]);
            if (p->shown[i] == wanted) continue;
            if (lastCellScrolls && i == count - 1) {
                p->shown[i] = wanted;
                continue;
            }
            moveCursor(p, sink, cells, column, row);
            setPen(p, sink, drawingAttribute(*p, cells[i]));
            char glyph[4];
            int n = glyphBytes(static_cast<unsigned char>(cells[i] & 0xFF), glyph);
            sinkPut(sink, glyph, static_cast<std::size_t>(n));
            p->shown[i] = wanted;
            // At the right margin the terminal's cursor is in a state of its own.
            if (column + 1 >= screenColumns && frame.terminalColumns <= screenColumns) {
                p->cursorColumn = -1;
                if (!p->caps.eatNewlineGlitch) p->cursorRow = -1;
            } else {
                p->cursorColumn = column + 1;
            }
        }
    }

    if (frame.bell) sinkPutText(sink, p->caps.bel);

    bool cursorOnScreen = frame.cursorShown && frame.cursorColumn >= 0 &&
                          frame.cursorColumn < screenColumns && frame.cursorRow >= 0 &&
                          frame.cursorRow < rows;
    if (cursorOnScreen) {
        moveCursor(p, sink, cells, frame.cursorColumn, frame.cursorRow);
        if (p->cursorVisible != 1) {
            sinkPutText(sink, p->caps.cnorm);
            p->cursorVisible = 1;
        }
    } else if (p->cursorVisible != 0) {
        sinkPutText(sink, p->caps.civis);
        p->cursorVisible = 0;
    }
}

void presenterRelease(Presenter* p, int column, int row, bool nextLine, ByteSink* sink) {
    sinkPutText(sink, p->caps.sgr0);
    p->pen = penReset;
    sinkPutText(sink, p->caps.cnorm);
    p->cursorVisible = 1;
    if (!p->tooSmall) moveCursor(p, sink, nullptr, column, row);
    if (nextLine || p->tooSmall) {
        sinkPutText(sink, p->caps.cr);
        sinkPutText(sink, p->caps.ind[0] != '\0' ? p->caps.ind : "\n");
        p->cursorColumn = -1;
        p->cursorRow = -1;
    }
}

void presenterEraseBelow(Presenter* p, ByteSink* sink) {
    if (p->caps.ed[0] == '\0') return;
    sinkPutText(sink, p->caps.sgr0);
    p->pen = penReset;
    sinkPutText(sink, p->caps.ed);
    for (std::uint32_t& cell : p->shown) cell = unknownCell;
}

}  // namespace dos
