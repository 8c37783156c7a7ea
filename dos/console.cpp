// The console of INSTALL and COMMAND: standard output as written, one write per call
// so that a child's output lands after everything written before it started.
//
// The cursor is tracked from what was written. A terminal moves its cursor the same
// way, including the wrap that waits after the last column, so the screen operations
// can move it relatively from where the tracking says it is.

#include "dos/console.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "dos/breaks.h"
#include "dos/codepage.h"
#include "dos/terminal.h"

namespace dos {

namespace {

constexpr int consoleColumns = 80;
constexpr int consoleRows = 25;

struct Cursor {
    int column = 1;
    int row = 1;
    bool pendingWrap = false;  // the last column was written; the next character wraps
};

Cursor cursor;
int lineFeedReturns = -1;  // the terminal adds CR to LF: 1, no: 0, not asked yet: -1

void newLine() {
    if (cursor.row < consoleRows) ++cursor.row;  // at the bottom the screen scrolls
}

void track(unsigned char c) {
    switch (c) {
    case '\r':
        cursor.column = 1;
        cursor.pendingWrap = false;
        return;
    case '\n':
        if (lineFeedReturns < 0) lineFeedReturns = terminalOutputAddsReturn() ? 1 : 0;
        if (lineFeedReturns) {
            cursor.column = 1;
            cursor.pendingWrap = false;
        }
        newLine();
        return;
    case '\b':
        if (cursor.pendingWrap)
            cursor.pendingWrap = false;
        else if (cursor.column > 1)
            --cursor.column;
        return;
    case '\t':
        if (cursor.pendingWrap) return;
        cursor.column = ((cursor.column - 1) / 8 + 1) * 8 + 1;
        if (cursor.column > consoleColumns) cursor.column = consoleColumns;
        return;
    default:
        break;
    }
    if (c < 0x20 || c == 0x7F) return;  // BEL and the other controls do not move it
    if (cursor.pendingWrap) {
        cursor.pendingWrap = false;
        cursor.column = 1;
        newLine();
    }
    if (cursor.column < consoleColumns)
        ++cursor.column;
    else
        cursor.pendingWrap = true;
}

bool sendCapability(const char* name) {
    const char* value = terminfoString(name);
    if (!value) return false;
    terminalWrite(value, std::strlen(value));
    return true;
}

bool sendParam(const char* name, int value) {
    char buf[64];
    if (!terminfoParam(name, value, 0, buf, sizeof buf)) return false;
    terminalWrite(buf, std::strlen(buf));
    return true;
}

// count steps with "cuf"-style parameters, or the one-step form repeated; a terminal
// that names neither still takes a backspace as one step left.
void moveBy(const char* many, const char* one, int count) {
    if (count <= 0) return;
    if (sendParam(many, count)) return;
    bool backspace = std::strcmp(one, "cub1") == 0 && !terminfoString(one);
    for (int i = 0; i < count; ++i) {
        if (backspace)
            terminalWrite("\b", 1);
        else
            sendCapability(one);
    }
}

// A pipe or file gets the program's bytes as they are. A terminal speaks UTF-8, where a
// code page 437 byte above 127 alone is no character at all: it gets the character
// the PC shows for it, in one write still.
void writeShown(const char* bytes, int count) {
    bool plain = true;
    for (int i = 0; i < count && plain; ++i) plain = static_cast<unsigned char>(bytes[i]) < 0x80;
    if (plain || !outputIsTerminal()) {
        terminalWrite(bytes, static_cast<std::size_t>(count));
        return;
    }
    std::vector<char> shown;
    shown.reserve(static_cast<std::size_t>(count) * 3);
    for (int i = 0; i < count; ++i) {
        unsigned char byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            shown.push_back(bytes[i]);
            continue;
        }
        char utf8[4];
        int length = encodeUtf8(cp437ToUnicode(byte), utf8);
        shown.insert(shown.end(), utf8, utf8 + length);
    }
    terminalWrite(shown.data(), shown.size());
}

// PC colour order (blue 1, green 2, cyan 3, red 4, ...) to the terminal's ANSI order.
constexpr int ansiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

void consoleWriteBytes(const char* bytes, int count) {
    checkBreak();
    if (!bytes || count <= 0) return;
    writeShown(bytes, count);
    for (int i = 0; i < count; ++i) track(static_cast<unsigned char>(bytes[i]));
}

void consoleWrite(const char* text) {
    if (!text) {
        checkBreak();
        return;
    }
    consoleWriteBytes(text, static_cast<int>(std::strlen(text)));
}

void consolePrintf(const char* format, ...) {
    char buf[1024];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    if (length < 0) {
        checkBreak();
        return;
    }
    if (static_cast<std::size_t>(length) < sizeof buf) {
        consoleWriteBytes(buf, length);
        return;
    }
    std::vector<char> big(static_cast<std::size_t>(length) + 1);
    va_start(args, format);
    std::vsnprintf(big.data(), big.size(), format, args);
    va_end(args);
    consoleWriteBytes(big.data(), length);
}

namespace {

// A colour set on the terminal is the program's: the terminal gets its own colours
// back whenever the program lets it go (at exit, on a signal, for a child) and the
// program's colour again when it takes it back. The reset is worked out beforehand
// since leaving may happen inside a signal handler.
int consoleColour = -1;
char resetBytes[64];
std::size_t resetLength = 0;

void applyColour(int colour);

void leaveConsole(LeaveReason) {
    if (consoleColour >= 0 && resetLength > 0) terminalWrite(resetBytes, resetLength);
}

void enterConsole() {
    if (consoleColour >= 0) applyColour(consoleColour);
}

void rememberColour(int colour) {
    if (consoleColour < 0) {
        // A terminal without sgr0 (TERM=dumb) was given no colour either.
        const char* reset = terminfoString("sgr0");
        if (!reset) reset = "";
        std::size_t length = std::strlen(reset);
        if (length < sizeof resetBytes) {
            std::memcpy(resetBytes, reset, length);
            resetLength = length;
        }
        terminalRegister(TerminalUser{leaveConsole, enterConsole});
    }
    consoleColour = colour;
}

void applyColour(int colour) {
    sendCapability("sgr0");
    int ansi = ansiColour[colour & 7];
    bool bright = colour >= 8;
    if (bright && terminalCaps().colours >= 16) {
        sendParam("setaf", ansi + 8);
        return;
    }
    if (bright) sendCapability("bold");
    sendParam("setaf", ansi);
}

}  // namespace

void consoleTextColor(int colour) {
    if (!outputIsTerminal()) return;
    colour &= 15;
    rememberColour(colour);
    applyColour(colour);
}

void consoleClearScreen() {
    if (outputIsTerminal()) sendCapability("clear");
    cursor = Cursor{};
}

int consoleWhereX() { return cursor.pendingWrap ? 1 : cursor.column; }

int consoleWhereY() {
    if (cursor.pendingWrap && cursor.row < consoleRows) return cursor.row + 1;
    return cursor.row;
}

void consoleGotoXY(int column, int row) {
    if (column < 1 || column > consoleColumns || row < 1 || row > consoleRows) return;
    if (outputIsTerminal()) {
        int fromColumn = cursor.column;
        int fromRow = cursor.row;
        if (cursor.pendingWrap) {
            // Terminals disagree on where the cursor stands after the last column was
            // written; a carriage return puts it on firm ground in the same row.
            if (!sendCapability("cr")) terminalWrite("\r", 1);
            fromColumn = 1;
        }
        if (row < fromRow) moveBy("cuu", "cuu1", fromRow - row);
        if (row > fromRow) {
            char probe[16];
            bool counted = terminfoParam("cud", 1, 0, probe, sizeof probe);
            moveBy("cud", "cud1", row - fromRow);
            if (!counted) {
                // the one-step form is often a line feed, which may return as well
                if (!sendCapability("cr")) terminalWrite("\r", 1);
                fromColumn = 1;
            }
        }
        if (column > fromColumn) moveBy("cuf", "cuf1", column - fromColumn);
        if (column < fromColumn) moveBy("cub", "cub1", fromColumn - column);
    }
    cursor.column = column;
    cursor.row = row;
    cursor.pendingWrap = false;
}

void consolePutDirect(char c) {
    if (outputIsTerminal()) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            terminalWrite(&c, 1);
        } else {
            // what the PC screen shows for the byte, not what a terminal would do with it
            char utf8[4];
            int length = encodeUtf8(cp437ToUnicode(byte), utf8);
            terminalWrite(utf8, static_cast<std::size_t>(length));
        }
    }
    unsigned char shown = static_cast<unsigned char>(c);
    track(shown < 0x20 || shown == 0x7F ? ' ' : shown);
}

}  // namespace dos
