// The virtual text screen and the console library's text-window operations on it.
#include "dos/screen.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "dos/screen_host.h"

namespace dos {

namespace {

constexpr std::uint8_t normalAttribute = 7;  // light grey on black: the terminal's own is unknown
// The attribute is the high byte and the character the low one: 7 * 256 + 32 = 0x0720.
constexpr std::uint16_t blankCell = normalAttribute * 256 + ' ';

// Window and cursor are kept in screen cells; gotoXY, whereX and whereY convert to and from window
// positions. The array itself counts from 0, hence the - 1 at each access.
struct VirtualScreen {
    std::uint16_t cells[screenRows][screenColumns];
    // The window, screen cells from 1.
    int winLeft = 1, winTop = 1, winRight = screenColumns, winBottom = screenRows;
    // The cursor in screen cells from 1; the BIOS may put it outside the window.
    int cursorColumn = 1, cursorRow = 1;
    std::uint8_t attribute = normalAttribute;
    bool cursorHidden = false;
    bool bellPending = false;
    // Raised by touch() even when an operation leaves the cells as they were, so a new value means
    // a possible change, not a certain one.
    unsigned long changes = 0;
};

VirtualScreen makeScreen() {
    VirtualScreen s;
    for (auto& row : s.cells)
        for (auto& cell : row) cell = blankCell;
    return s;
}

VirtualScreen screen = makeScreen();

bool onScreen(int column, int row) {
    return column >= 1 && column <= screenColumns && row >= 1 && row <= screenRows;
}

// With both corners on the screen and in order, every cell between them is on it too, so callers
// may index without further checks.
bool validRect(int left, int top, int right, int bottom) {
    return onScreen(left, top) && onScreen(right, bottom) && left <= right && top <= bottom;
}

void touch() { ++screen.changes; }

void fillRow(int row, int left, int right, std::uint16_t cell) {
    for (int c = left; c <= right; ++c) screen.cells[row - 1][c - 1] = cell;
}

// Rows are copied from the top down, so each is read before it is overwritten. The freed bottom
// row takes the current attribute, not the normal one.
void scrollWindowUp() {
    for (int r = screen.winTop; r < screen.winBottom; ++r)
        for (int c = screen.winLeft; c <= screen.winRight; ++c)
            screen.cells[r - 1][c - 1] = screen.cells[r][c - 1];
    fillRow(screen.winBottom, screen.winLeft, screen.winRight, screen.attribute * 256 + ' ');
    touch();
}

// Writes start inside the window even when the BIOS left the cursor elsewhere.
void keepCursorInWindow() {
    if (screen.cursorColumn < screen.winLeft) screen.cursorColumn = screen.winLeft;
    if (screen.cursorColumn > screen.winRight) screen.cursorColumn = screen.winRight;
    if (screen.cursorRow < screen.winTop) screen.cursorRow = screen.winTop;
    if (screen.cursorRow > screen.winBottom) screen.cursorRow = screen.winBottom;
}

// The column stays as it is. The cursor must already be inside the window, since one below it
// would scroll instead of moving; putChar sees to that first.
void lineFeed() {
    if (screen.cursorRow < screen.winBottom)
        ++screen.cursorRow;
    else
        scrollWindowUp();
}

}  // namespace

void setWindow(int left, int top, int right, int bottom) {
    if (!validRect(left, top, right, bottom)) return;
    screen.winLeft = left;
    screen.winTop = top;
    screen.winRight = right;
    screen.winBottom = bottom;
    // A hidden cursor stays hidden here; clearWindow, gotoXY and putChar are what show it again.
    screen.cursorColumn = left;
    screen.cursorRow = top;
    touch();
}

void clearWindow() {
    for (int r = screen.winTop; r <= screen.winBottom; ++r)
        fillRow(r, screen.winLeft, screen.winRight, screen.attribute * 256 + ' ');
    screen.cursorColumn = screen.winLeft;
    screen.cursorRow = screen.winTop;
    screen.cursorHidden = false;
    touch();
}

void gotoXY(int column, int row) {
    if (column < 1 || row < 1) return;
    // A window over columns 10 to 20 is 20 - 10 + 1 = 11 wide, so column 11 is the last accepted
    // and lands on cell 10 + 11 - 1 = 20.
    if (column > screen.winRight - screen.winLeft + 1) return;
    if (row > screen.winBottom - screen.winTop + 1) return;
    screen.cursorColumn = screen.winLeft + column - 1;
    screen.cursorRow = screen.winTop + row - 1;
    screen.cursorHidden = false;
    touch();
}

// May be zero or negative after setBiosCursor: a cursor in cell 5 with the window starting at 10
// gives -4.
int whereX() { return screen.cursorColumn - screen.winLeft + 1; }
int whereY() { return screen.cursorRow - screen.winTop + 1; }

void putChar(char c) {
    keepCursorInWindow();
    screen.cursorHidden = false;
    switch (c) {
    case '\r':
        screen.cursorColumn = screen.winLeft;
        break;
    case '\n':
        lineFeed();
        break;
    case '\b':
        // Moves without erasing, and stops at the left edge instead of going back to the row
        // above.
        if (screen.cursorColumn > screen.winLeft) --screen.cursorColumn;
        break;
    case '\a':
        screen.bellPending = true;
        break;
    default:
        // Without the unsigned cast, a signed char such as 0xE9 (-23) would borrow from the
        // attribute: 0x0700 - 23 = 0x06E9.
        screen.cells[screen.cursorRow - 1][screen.cursorColumn - 1] =
            static_cast<std::uint16_t>(screen.attribute * 256 + static_cast<unsigned char>(c));
        // The wrap happens at once, not at the next character, so filling the window's bottom
        // right cell scrolls it up.
        if (++screen.cursorColumn > screen.winRight) {
            screen.cursorColumn = screen.winLeft;
            lineFeed();
        }
        break;
    }
    touch();
}

void writeText(const char* text) {
    if (text == nullptr) return;
    for (; *text != '\0'; ++text) putChar(*text);
}

void screenPrintf(const char* format, ...) {
    char small[512];
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf uses up args, so a second pass for long text needs its own copy.
    va_copy(again, args);
    int length = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (length < 0) {
        va_end(again);
        return;
    }
    if (static_cast<std::size_t>(length) < sizeof small) {
        va_end(again);
        writeText(small);
        return;
    }
    // length leaves out the terminating NUL, hence the extra byte.
    std::string large(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(large.data(), large.size(), format, again);
    va_end(again);
    writeText(large.c_str());
}

// Affects later writes only; no cell changes, so touch() is not called.
void setTextAttr(int attribute) { screen.attribute = static_cast<std::uint8_t>(attribute & 0xFF); }

void setTextColor(int colour) {
    // Keeps the background bits and replaces foreground and blink: 0x17 with colour 0x8E becomes
    // 0x9E.
    screen.attribute = static_cast<std::uint8_t>((screen.attribute & 0x70) | (colour & 0x8F));
}

void setTextBackground(int colour) {
    // Keeps foreground and blink: 0x9E with colour 4 becomes 0xCE.
    screen.attribute = static_cast<std::uint8_t>((screen.attribute & 0x8F) | ((colour & 0x07) << 4));
}

// The buffer must hold width * height * 2 bytes, 4000 for the whole screen; its size cannot be
// checked here.
int saveRect(int left, int top, int right, int bottom, void* buffer) {
    if (buffer == nullptr || !validRect(left, top, right, bottom)) return 0;
    auto* out = static_cast<unsigned char*>(buffer);
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) {
            std::uint16_t cell = screen.cells[r - 1][c - 1];
            *out++ = static_cast<unsigned char>(cell & 0xFF);
            *out++ = static_cast<unsigned char>(cell >> 8);
        }
    return 1;
}

int restoreRect(int left, int top, int right, int bottom, const void* buffer) {
    if (buffer == nullptr || !validRect(left, top, right, bottom)) return 0;
    const auto* in = static_cast<const unsigned char*>(buffer);
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) {
            // Low byte first, as saveRect stores it, whatever the host's byte order.
            screen.cells[r - 1][c - 1] = static_cast<std::uint16_t>(in[0] | (in[1] << 8));
            in += 2;
        }
    touch();
    return 1;
}

void getTextInfo(TextInfo* info) {
    if (info == nullptr) return;
    // Clamps rather than wraps: a cursor left of the window has a negative whereX(), which is
    // reported as 0.
    auto byte = [](int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    info->winLeft = byte(screen.winLeft);
    info->winTop = byte(screen.winTop);
    info->winRight = byte(screen.winRight);
    info->winBottom = byte(screen.winBottom);
    info->attribute = screen.attribute;
    info->normalAttribute = normalAttribute;
    info->currentMode = textModeColour80;
    info->screenHeight = screenRows;
    info->screenWidth = screenColumns;
    info->curX = byte(whereX());
    info->curY = byte(whereY());
}

void setTextMode(int) {
    // There is one mode, so the mode never changes and the screen is never cleared;
    // the cursor keeps its place on the screen.
    screen.winLeft = 1;
    screen.winTop = 1;
    screen.winRight = screenColumns;
    screen.winBottom = screenRows;
    // As the cursor keeps its screen cell, its window position can change: cell 15 in a window
    // starting at 10 was column 6 and is now 15.
    screen.attribute = normalAttribute;
    touch();
}

void setBiosCursor(int row, int column) {
    if (row < 0 || row >= screenRows || column < 0 || column >= screenColumns) {
        // The stored position is kept, so the next write still starts from there, moved into the
        // window if need be.
        screen.cursorHidden = true;
    } else {
        screen.cursorRow = row + 1;
        screen.cursorColumn = column + 1;
        screen.cursorHidden = false;
    }
    touch();
}

std::uint16_t screenCell(int column, int row) {
    if (!onScreen(column, row)) return 0;
    return screen.cells[row - 1][column - 1];
}

// Points at the live cells, row by row, not at a copy; later writes show through it.
const std::uint16_t* screenCells() { return &screen.cells[0][0]; }

// Converts to positions from 0, and fills them in even when the cursor is hidden.
bool screenHardwareCursor(int* column, int* row) {
    if (column != nullptr) *column = screen.cursorColumn - 1;
    if (row != nullptr) *row = screen.cursorRow - 1;
    return !screen.cursorHidden;
}

// Taking the bell clears it, so several BELs between two calls count as one.
bool screenTakeBell() {
    bool bell = screen.bellPending;
    screen.bellPending = false;
    return bell;
}

unsigned long screenChanges() { return screen.changes; }

void screenReset() {
    screen = makeScreen();
    touch();
}

}  // namespace dos
