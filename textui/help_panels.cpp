#include "textui/help_panels.h"

#include "dos/screen.h"
#include "textui/colour_schemes.h"
#include "textui/hot_spots.h"
#include "textui/toolkit_state.h"

namespace {

constexpr char topLeft = '\xDA';
constexpr char topRight = '\xBF';
constexpr char bottomLeft = '\xC0';
constexpr char bottomRight = '\xD9';
constexpr char horizontal = '\xC4';
constexpr char vertical = '\xB3';
constexpr char jointUp = '\xC1';    // a back frame's right edge meeting a top line
constexpr char jointLeft = '\xB4';  // a back frame's bottom meeting a left side

// The widest inside that leaves a frame line and its NUL within one screen row.
constexpr int maxPanelWidth = 76;
constexpr int frameLineSize = maxPanelWidth + 4;

void buildLine(char (&line)[frameLineSize], char left, char fill, char right, int insideWidth) {
    int at = 0;
    line[at++] = left;
    for (int i = 0; i < insideWidth; ++i) line[at++] = fill;
    line[at++] = right;
    line[at] = '\0';
}

void writeAt(int column, int row, const char* text) {
    dos::gotoXY(column, row);
    dos::writeText(text);
}

void writeRepeated(char c, int count) {
    for (int i = 0; i < count; ++i) dos::putChar(c);
}

int boundedDepth(std::int16_t depth) {
    if (depth < 0) return 0;
    return depth > maxHelpPanelDepth ? maxHelpPanelDepth : depth;
}

}  // namespace

int showHelpPanel(const HelpPanel& panel, std::int16_t depth) {
    const int x = panel.column;
    const int y = panel.row;
    const int w = panel.width < 0 ? 0 : (panel.width > maxPanelWidth - 1 ? maxPanelWidth - 1 : panel.width);
    const int lineCount = panel.lineCount < 0 ? 0 : (panel.lineCount > helpPanelLineCapacity ? helpPanelLineCapacity
                                                                                             : panel.lineCount);
    const int d = boundedDepth(depth);

    char top[frameLineSize];
    char middle[frameLineSize];
    char bottom[frameLineSize];
    buildLine(top, topLeft, horizontal, topRight, w + 1);
    buildLine(middle, vertical, ' ', vertical, w + 1);
    buildLine(bottom, bottomLeft, horizontal, bottomRight, w + 1);

    clearHotSpots();
    resetWindow();

    // Frame i's top-left corner is at (x + i, y + i); frame d is the front one, the
    // left edges of those behind it run down its left.
    for (int i = 0; i <= d; ++i) {
        setColourScheme(1);
        dos::gotoXY(x, y + i);
        writeRepeated(vertical, i);
        setColourScheme(i == d ? 2 : 1);
        dos::writeText(top);
        if (i != d) dos::putChar(' ');
    }
    for (int n = d; n >= 1; --n) {
        setColourScheme(n == 1 ? 2 : 1);
        dos::gotoXY(x + w + d - n + 2, y + d - n + 1);
        dos::putChar(jointUp);
    }
    for (int i = 0; i <= lineCount - 2; ++i) {
        setColourScheme(1);
        dos::gotoXY(x, y + d + i + 1);
        writeRepeated(vertical, d);
        setColourScheme(2);
        dos::writeText(middle);
    }
    setColourScheme(2);
    writeAt(x + d, y + d + lineCount, middle);

    setColourScheme(1);
    for (int n = d; n >= 1; --n) {
        dos::gotoXY(x + d - n, y + lineCount + d - n + 1);
        dos::putChar(bottomLeft);
        if (n == 1) setColourScheme(2);
        dos::putChar(jointLeft);
    }
    setColourScheme(2);
    writeAt(x + d, y + d + lineCount + 1, bottom);

    // The front frame's inside, in screen cells.
    resetWindow();
    setColourScheme(2);
    const int screenLeft = homeWindow.left > 0 ? homeWindow.left - 1 : 0;
    const int screenTop = homeWindow.top > 0 ? homeWindow.top - 1 : 0;
    const int insideLeft = screenLeft + x + d + 1;
    const int insideTop = screenTop + y + d + 1;
    dos::setWindow(insideLeft, insideTop, insideLeft + w, insideTop + lineCount - 1);
    for (int i = 0; i < lineCount; ++i) {
        // Cut to the inside, so that a long line cannot wrap or scroll the panel.
        char text[helpPanelLineSize];
        int room = w < helpPanelLineSize - 1 ? w : helpPanelLineSize - 1;
        int at = 0;
        for (; at < room && panel.lines[i][at] != '\0'; ++at) text[at] = panel.lines[i][at];
        text[at] = '\0';
        writeAt(2, i + 1, text);
        setHotSpotRow(static_cast<std::int16_t>(insideLeft - 1), static_cast<std::int16_t>(insideLeft - 1 + w),
                      static_cast<std::int16_t>(insideTop - 1 + i), panel.keys[i]);
    }

    resetWindow();
    helpPanelDepth = static_cast<std::int16_t>(d);
    return 1;
}

int drawHelpPanel(const HelpPanel& panel, std::int16_t depth) { return showHelpPanel(panel, depth); }
