/*
 * Draws a frame as two full lines, top and bottom, then the side characters row by row between
 * them. It sets no colours and leaves the cursor after the last character written.
 */
#include "textui/boxes.h"

#include "dos/screen.h"

namespace {

struct FrameSet {
    char topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

constexpr FrameSet singleFrame = {'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'};
constexpr FrameSet doubleFrame = {'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'};

// A line and its NUL fit in one screen row.
constexpr int maxInnerWidth = 77;

void buildLine(char* line, char left, char fill, char right, int width) {
    int at = 0;
    line[at++] = left;
    for (int i = 0; i < width; ++i) line[at++] = fill;
    line[at++] = right;
    line[at] = '\0';
}

}  // namespace

void drawBox(std::int16_t column, std::int16_t row, std::int16_t innerWidth, std::int16_t height,
             std::int16_t doubleLine) {
    const FrameSet& frame = doubleLine != 0 ? doubleFrame : singleFrame;
    int width = innerWidth;
    if (width < 0) width = 0;
    // At 77 a line is 79 characters and its NUL, the 80 bytes that top and bottom hold.
    if (width > maxInnerWidth) width = maxInnerWidth;

    char top[maxInnerWidth + 3];
    char bottom[maxInnerWidth + 3];
    buildLine(top, frame.topLeft, frame.horizontal, frame.topRight, width);
    buildLine(bottom, frame.bottomLeft, frame.horizontal, frame.bottomRight, width);

    dos::gotoXY(column, row);
    dos::writeText(top);
    dos::gotoXY(column, row + height);
    dos::writeText(bottom);
    // Just the rows between the two lines: height 2 gives one, height 1 or less none.
    for (int i = 1; i < height; ++i) {
        dos::gotoXY(column, row + i);
        dos::putChar(frame.vertical);
        // Counts from the limited width, so the right side still meets the corners when innerWidth
        // was cut.
        dos::gotoXY(column + width + 1, row + i);
        dos::putChar(frame.vertical);
    }
}
