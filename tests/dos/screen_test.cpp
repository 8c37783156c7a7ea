/*
 * Exercises the 80 by 25 text screen through the calls a program uses to write, move the cursor,
 * set windows and colours, and save rectangles, then checks the resulting cells. A cell is 16
 * bits, with the character in the low byte and the attribute in the high byte. Cells are addressed
 * from 1 in screen coordinates, while cursor positions count from 1 inside the current window. All
 * these calls work on one shared screen, so the fixture resets it around each test. The last tests
 * turn the cells into UTF-8 text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/screen.h"
#include "dos/screen_host.h"

namespace {

// The window, attribute, cursor and cells live outside the fixture, so a reset on both sides keeps
// one test's state from reaching the next.
class Screen : public ::testing::Test {
protected:
    void SetUp() override { dos::screenReset(); }
    void TearDown() override { dos::screenReset(); }
};

// For a cell of 0x1E41 this gives 'A', and attributeAt gives 0x1E.
char charAt(int column, int row) { return static_cast<char>(dos::screenCell(column, row) & 0xFF); }
int attributeAt(int column, int row) { return dos::screenCell(column, row) >> 8; }

// The characters of a row of cells, from column `from` for `count` cells.
std::string rowText(int row, int from = 1, int count = dos::screenColumns) {
    // Columns and rows here are those of the screen, whatever window is set. A column past 80
    // would add NUL characters, because cells off the screen read as 0.
    std::string s;
    for (int c = from; c < from + count; ++c) s += charAt(c, row);
    return s;
}

// 0x0720 is a blank (0x20) in attribute 7. Later tests use it as the mark of a cell nobody has
// touched.
TEST_F(Screen, StartsBlankInLightGrey) {
    for (int row = 1; row <= dos::screenRows; ++row)
        for (int column = 1; column <= dos::screenColumns; ++column)
            ASSERT_EQ(dos::screenCell(column, row), 0x0720);
    EXPECT_EQ(dos::whereX(), 1);
    EXPECT_EQ(dos::whereY(), 1);
}

TEST_F(Screen, WritingWrapsAtTheWindowEdgeAndScrollsItsContent) {
    dos::writeText("outside");
    dos::setWindow(10, 5, 14, 7);
    dos::setTextAttr(0x1E);
    // Fifteen characters fill the 5 by 3 window exactly. The scroll comes with the 'o' itself, not
    // with the character after it, so "abcde" is already gone and the cursor waits at column 1 of
    // an empty third row.
    dos::writeText("abcdefghijklmno");
    // The last cell of the window was written: the cursor wrapped and scrolled.
    EXPECT_EQ(rowText(5, 10, 5), "fghij");
    EXPECT_EQ(rowText(6, 10, 5), "klmno");
    EXPECT_EQ(rowText(7, 10, 5), "     ");
    EXPECT_EQ(attributeAt(14, 7), 0x1E) << "the new row is blank in the current attribute";
    EXPECT_EQ(dos::whereX(), 1);
    EXPECT_EQ(dos::whereY(), 3);
    dos::writeText("pq");
    EXPECT_EQ(rowText(7, 10, 5), "pq   ");
    // Nothing outside the window moved.
    EXPECT_EQ(rowText(1, 1, 7), "outside");
    EXPECT_EQ(rowText(5, 9, 1), " ");
    EXPECT_EQ(rowText(5, 15, 1), " ");
    EXPECT_EQ(attributeAt(15, 6), 0x07);
    EXPECT_EQ(rowText(4, 10, 5), "     ");
    EXPECT_EQ(rowText(8, 10, 5), "     ");
}

TEST_F(Screen, ControlCharacters) {
    dos::setWindow(5, 3, 20, 10);
    // CR goes back to the window's first column, which is screen column 5, so X replaces the 'a'
    // and leaves "bc" standing.
    dos::writeText("abc\rX");
    EXPECT_EQ(rowText(3, 5, 3), "Xbc");
    EXPECT_EQ(dos::whereX(), 2);
    dos::writeText("\n");
    EXPECT_EQ(dos::whereX(), 2) << "LF only moves down";
    EXPECT_EQ(dos::whereY(), 2);
    // The cursor is at column 2 of the window's second row. The first BS reaches column 1 and the
    // other two have no effect, so Y lands on screen column 5, row 4.
    dos::writeText("\b\b\bY");
    EXPECT_EQ(rowText(4, 5, 2), "Y ") << "BS stops at the window's left edge";

    // Taking the bell also clears it. This call drops one that may be pending, so that the first
    // take after the \a can only report that \a, and the second finds nothing.
    dos::screenTakeBell();
    dos::writeText("\a");
    EXPECT_EQ(dos::whereX(), 2) << "the bell does not move the cursor";
    EXPECT_EQ(rowText(4, 5, 3), "Y  ");
    EXPECT_TRUE(dos::screenTakeBell());
    EXPECT_FALSE(dos::screenTakeBell());
}

TEST_F(Screen, LineFeedAtTheBottomScrolls) {
    dos::setWindow(1, 24, 80, 25);
    // The window has two rows. The second LF comes on its bottom row, so "top" scrolls out,
    // "bottom" moves up to screen row 24 and the cursor stays on row 2.
    dos::writeText("top\r\nbottom\r\n");
    EXPECT_EQ(rowText(24, 1, 6), "bottom");
    EXPECT_EQ(rowText(25, 1, 6), "      ");
    EXPECT_EQ(dos::whereY(), 2);
}

TEST_F(Screen, WritingTheLastCellOfTheScreenStaysOnIt) {
    dos::gotoXY(80, 25);
    dos::setTextAttr(0x4F);
    // An attribute other than the default shows that the row scrolled in is filled with the
    // current one: blank cells become 0x4F20, not 0x0720.
    dos::putChar('Z');
    EXPECT_EQ(dos::whereX(), 1);
    EXPECT_EQ(dos::whereY(), 25);
    EXPECT_EQ(dos::screenCell(80, 24), 0x4F00 + 'Z') << "scrolled up one row";
    EXPECT_EQ(dos::screenCell(80, 25), 0x4F20);
}

TEST_F(Screen, GotoXYIsRelativeToTheWindowAndIgnoresPlacesOutside) {
    dos::setWindow(11, 6, 20, 10);
    dos::gotoXY(3, 2);
    EXPECT_EQ(dos::whereX(), 3);
    EXPECT_EQ(dos::whereY(), 2);
    // Window place (3, 2) is screen column 11 + 3 - 1 = 13 and row 6 + 2 - 1 = 7. The write moves
    // the cursor on to column 4, the place the loop below expects to find unchanged.
    dos::putChar('*');
    EXPECT_EQ(charAt(13, 7), '*');
    // The window is 10 columns by 5 rows, so 11 and 6 are the first values beyond it. A bad place
    // is ignored as a whole: {11, 1} neither stops at column 10 nor moves to row 1.
    const int outside[][2] = {{0, 1}, {1, 0}, {11, 1}, {1, 6}, {-5, -5}, {100000, 3}};
    for (const auto& place : outside) {
        dos::gotoXY(place[0], place[1]);
        EXPECT_EQ(dos::whereX(), 4) << place[0] << "," << place[1];
        EXPECT_EQ(dos::whereY(), 2) << place[0] << "," << place[1];
    }
    dos::gotoXY(10, 5);
    EXPECT_EQ(dos::whereX(), 10);
    EXPECT_EQ(dos::whereY(), 5);
}

TEST_F(Screen, WindowsThatAreNotOnTheScreenAreRefused) {
    dos::setWindow(5, 5, 10, 10);
    // Each of the first four breaks one screen limit, the next two have their edges in the wrong
    // order, and the last is negative throughout. The window set before must survive with all four
    // edges unchanged.
    const int bad[][4] = {{0, 1, 80, 25}, {1, 0, 80, 25}, {1, 1, 81, 25},  {1, 1, 80, 26},
                          {10, 1, 9, 25}, {1, 10, 80, 9}, {-1, -1, -1, -1}};
    for (const auto& r : bad) {
        dos::setWindow(r[0], r[1], r[2], r[3]);
        dos::TextInfo info{};
        dos::getTextInfo(&info);
        EXPECT_EQ(info.winLeft, 5) << r[0] << "," << r[1] << "," << r[2] << "," << r[3];
        EXPECT_EQ(info.winTop, 5);
        EXPECT_EQ(info.winRight, 10);
        EXPECT_EQ(info.winBottom, 10);
    }
    dos::setWindow(7, 7, 7, 7);  // a single cell is a window
    dos::setTextAttr(0x20);
    dos::writeText("ab");
    EXPECT_EQ(dos::screenCell(7, 7), 0x2020) << "each write scrolled the one-cell window";
    EXPECT_EQ(dos::screenCell(8, 7), 0x0720);
    EXPECT_EQ(dos::screenCell(6, 7), 0x0720);
    EXPECT_EQ(dos::screenCell(7, 6), 0x0720);
    EXPECT_EQ(dos::screenCell(7, 8), 0x0720);
}

TEST_F(Screen, ClearWindowUsesTheCurrentAttributeInsideTheWindowOnly) {
    dos::writeText("xxxxxxxxxxxxxxxxxxxx");
    dos::setWindow(3, 1, 6, 2);
    // Moves the cursor off the window's first cell, so that the check at the end shows clearWindow
    // bringing it back there.
    dos::gotoXY(2, 2);
    dos::setTextAttr(0x5A);
    dos::clearWindow();
    EXPECT_EQ(rowText(1, 1, 8), "xx    xx");
    EXPECT_EQ(dos::screenCell(3, 2), 0x5A20);
    EXPECT_EQ(dos::screenCell(6, 1), 0x5A20);
    EXPECT_EQ(dos::screenCell(7, 1), 0x0700 + 'x');
    EXPECT_EQ(dos::screenCell(2, 2), 0x0720);
    EXPECT_EQ(dos::whereX(), 1);
    EXPECT_EQ(dos::whereY(), 1);
}

TEST_F(Screen, AttributeBits) {
    struct Case {
        int start;
        enum { attr, colour, background } op;
        int value;
        int expected;
    };
    // A text colour replaces the low four bits and bit 7 and keeps the background: 0x17 with 0x8C
    // gives 0x10 + 0x8C = 0x9C, and 0x9C with 0x0E loses bit 7 and gives 0x1E. A background uses
    // only its low three bits and keeps the rest: 0x97 with 0x0D gives 0x87 + 0x50 = 0xD7. A whole
    // attribute is cut to eight bits.
    const Case cases[] = {
        {0x00, Case::attr, 0x1E, 0x1E},       {0x00, Case::attr, 0x1FE, 0xFE},
        {0x17, Case::colour, 0x0C, 0x1C},     {0x17, Case::colour, 0x8C, 0x9C},
        {0x9C, Case::colour, 0x0E, 0x1E},     {0x17, Case::colour, 0x7F, 0x1F},
        {0x17, Case::background, 0x04, 0x47}, {0x97, Case::background, 0x0D, 0xD7},
        {0x4E, Case::background, 0xF8, 0x0E},
    };
    for (const Case& c : cases) {
        dos::setTextAttr(c.start);
        if (c.op == Case::attr) dos::setTextAttr(c.value);
        if (c.op == Case::colour) dos::setTextColor(c.value);
        if (c.op == Case::background) dos::setTextBackground(c.value);
        dos::TextInfo info{};
        dos::getTextInfo(&info);
        EXPECT_EQ(info.attribute, c.expected) << std::hex << c.start << " op " << c.op << " " << c.value;
    }
    dos::setTextAttr(0x9C);
    dos::putChar('q');
    EXPECT_EQ(dos::screenCell(1, 1), 0x9C00 + 'q');
}

TEST_F(Screen, TextInfo) {
    dos::setWindow(2, 3, 40, 20);
    dos::setTextAttr(0x30);
    dos::gotoXY(5, 6);
    dos::TextInfo info{};
    dos::getTextInfo(&info);
    EXPECT_EQ(info.winLeft, 2);
    EXPECT_EQ(info.winTop, 3);
    EXPECT_EQ(info.winRight, 40);
    EXPECT_EQ(info.winBottom, 20);
    EXPECT_EQ(info.attribute, 0x30);
    EXPECT_EQ(info.normalAttribute, 7);
    EXPECT_EQ(info.currentMode, dos::textModeColour80);
    EXPECT_EQ(info.screenWidth, 80);
    EXPECT_EQ(info.screenHeight, 25);
    // The cursor is reported relative to the window; on the screen this place is column 6, row 8.
    EXPECT_EQ(info.curX, 5);
    EXPECT_EQ(info.curY, 6);
}

TEST_F(Screen, TextModeResetsWindowAndAttributeButKeepsTheScreen) {
    dos::setTextAttr(0x1F);
    dos::writeText("keep me");
    dos::setWindow(10, 10, 20, 20);
    dos::setTextMode(dos::textModeColour80);
    dos::TextInfo info{};
    dos::getTextInfo(&info);
    EXPECT_EQ(info.winLeft, 1);
    EXPECT_EQ(info.winTop, 1);
    EXPECT_EQ(info.winRight, 80);
    EXPECT_EQ(info.winBottom, 25);
    EXPECT_EQ(info.attribute, 7);
    EXPECT_EQ(rowText(1, 1, 7), "keep me");
    // Cells keep the attribute they were written in; only the one for later writes goes back to 7.
    EXPECT_EQ(attributeAt(1, 1), 0x1F);
}

TEST_F(Screen, SavedRectangleComesBackCellForCell) {
    // Every cell but the last, whose writing would scroll the screen.
    for (int row = 1; row <= 25; ++row) {
        // The row number serves as the attribute, so a cell restored to the wrong row shows up
        // even where the letters agree. Eighty writes wrap to the next row, so no gotoXY is
        // needed.
        dos::setTextAttr(row);
        for (int column = 1; column <= (row == 25 ? 79 : 80); ++column)
            dos::putChar(static_cast<char>('A' + (row + column) % 26));
    }
    std::vector<unsigned char> saved(2 * 5 * 3);
    // A rectangle that touches the last column and row is still on the screen. Its 3 by 3 cells
    // take 18 of the 30 bytes, and the next save writes over them.
    ASSERT_EQ(dos::saveRect(78, 23, 80, 25, saved.data()), 1) << "wrongly refused";
    ASSERT_EQ(dos::saveRect(10, 4, 14, 6, saved.data()), 1);
    // Two bytes a cell, character first, row by row.
    EXPECT_EQ(saved[0], 'A' + (4 + 10) % 26);
    EXPECT_EQ(saved[1], 4);
    EXPECT_EQ(saved[2 * 5], 'A' + (5 + 10) % 26);
    EXPECT_EQ(saved[2 * 5 + 1], 5);

    std::vector<std::uint16_t> before;
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) before.push_back(dos::screenCell(column, row));
    dos::setWindow(8, 3, 16, 7);
    dos::setTextAttr(0x70);
    dos::clearWindow();
    dos::setWindow(1, 1, 80, 25);
    // Zero bytes are cell contents like others, so this fills the rectangle with 0x0000. Whatever
    // the last restore failed to write would then differ from the picture taken before.
    ASSERT_EQ(dos::restoreRect(8, 3, 16, 7, std::vector<unsigned char>(2 * 9 * 5, 0).data()), 1);
    std::vector<unsigned char> wider(2 * 9 * 5);
    for (int i = 0, row = 3; row <= 7; ++row)
        for (int column = 8; column <= 16; ++column, i += 2) {
            // The picture is stored row by row from index 0, so column 8 of row 3 is at 2 * 80 + 7
            // = 167.
            std::uint16_t cell = before[static_cast<std::size_t>((row - 1) * 80 + column - 1)];
            wider[static_cast<std::size_t>(i)] = static_cast<unsigned char>(cell & 0xFF);
            wider[static_cast<std::size_t>(i) + 1] = static_cast<unsigned char>(cell >> 8);
        }
    ASSERT_EQ(dos::restoreRect(8, 3, 16, 7, wider.data()), 1);
    // The whole screen is compared, which also shows that nothing around the rectangle was
    // changed.
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column)
            ASSERT_EQ(dos::screenCell(column, row),
                      before[static_cast<std::size_t>((row - 1) * 80 + column - 1)])
                << column << "," << row;
}

TEST_F(Screen, RectanglesOffTheScreenAreRefusedWithoutTouchingAnything) {
    const int bad[][4] = {{0, 1, 5, 5}, {1, 1, 81, 5}, {1, 20, 5, 26},
                          {5, 5, 4, 5}, {5, 5, 5, 4},  {-3, -3, 2, 2}};
    unsigned char guard[64];
    for (const auto& r : bad) {
        // The same filled buffer goes to restoreRect, so a refused rectangle that was drawn after
        // all would leave 0xAAAA cells for the loop at the end to find.
        for (unsigned char& b : guard) b = 0xAA;
        EXPECT_EQ(dos::saveRect(r[0], r[1], r[2], r[3], guard), 0);
        for (unsigned char b : guard) ASSERT_EQ(b, 0xAA) << "written into the buffer";
        EXPECT_EQ(dos::restoreRect(r[0], r[1], r[2], r[3], guard), 0);
    }
    EXPECT_EQ(dos::saveRect(1, 1, 2, 2, nullptr), 0);
    EXPECT_EQ(dos::restoreRect(1, 1, 2, 2, nullptr), 0);
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) ASSERT_EQ(dos::screenCell(column, row), 0x0720);
}

TEST_F(Screen, CellsOutsideTheScreenReadAsNothing) {
    // 0 differs from a blank cell, which reads 0x0720, so a caller can tell the two apart.
    EXPECT_EQ(dos::screenCell(0, 1), 0);
    EXPECT_EQ(dos::screenCell(81, 1), 0);
    EXPECT_EQ(dos::screenCell(1, 26), 0);
    EXPECT_EQ(dos::screenCell(-1, -1), 0);
    EXPECT_EQ(dos::screenCell(80, 25), 0x0720);
}

TEST_F(Screen, BiosCursorHidesOutsideTheScreenUntilPlacedAgain) {
    int column = -1, row = -1;
    // This call takes the row first and counts from 0, as does the place reported by
    // screenHardwareCursor. Row 4, column 9 is therefore whereX 10 and whereY 5.
    dos::setBiosCursor(4, 9);
    EXPECT_TRUE(dos::screenHardwareCursor(&column, &row));
    EXPECT_EQ(column, 9);
    EXPECT_EQ(row, 4);
    EXPECT_EQ(dos::whereX(), 10);
    EXPECT_EQ(dos::whereY(), 5);

    dos::setBiosCursor(25, 80);  // the park position, one past the last cell
    EXPECT_FALSE(dos::screenHardwareCursor(&column, &row));
    dos::gotoXY(3, 3);
    EXPECT_TRUE(dos::screenHardwareCursor(&column, &row));
    EXPECT_EQ(column, 2);

    dos::setBiosCursor(-1, 0);
    EXPECT_FALSE(dos::screenHardwareCursor(&column, &row));
    dos::putChar('x');
    EXPECT_TRUE(dos::screenHardwareCursor(&column, &row));
    EXPECT_EQ(charAt(3, 3), 'x') << "the hidden cursor kept its place";
}

TEST_F(Screen, WritingAfterTheBiosPlacedTheCursorOutsideTheWindowStaysInside) {
    dos::setWindow(10, 10, 20, 12);
    // Unlike gotoXY, this call is not bound to the window, so the next write has to bring the
    // cursor back inside, here to the window's first cell.
    dos::setBiosCursor(0, 0);
    dos::putChar('w');
    EXPECT_EQ(charAt(1, 1), ' ');
    EXPECT_EQ(charAt(10, 10), 'w');
}

TEST_F(Screen, PrintfLongerThanAnyLine) {
    // Of the 600 characters, 560 fill seven rows and 40 go on the eighth. "|42" takes columns 41
    // to 43 there, which leaves the cursor at 44.
    std::string text(600, 'x');
    dos::screenPrintf("%s|%d", text.c_str(), 42);
    EXPECT_EQ(rowText(8, 1, 44), std::string(40, 'x') + "|42 ");
    EXPECT_EQ(dos::whereX(), 44);
    EXPECT_EQ(dos::whereY(), 8);
}

// ---- the screen dump ----

std::string dump() {
    // Room for the longest dump: up to three UTF-8 bytes for each cell and a line end for each
    // row.
    char buffer[25 * (80 * 3 + 1)];
    std::size_t n = dos::screenDumpText(dos::screenCells(), buffer, sizeof buffer);
    return std::string(buffer, n);
}

TEST_F(Screen, DumpDropsTrailingBlanksAndEmptyRows) {
    EXPECT_EQ(dump(), "");
    dos::setTextAttr(0x1F);
    dos::writeText("  Hello   ");
    dos::gotoXY(1, 3);
    dos::writeText("\xC9\xCD\xBB \x01");
    dos::gotoXY(1, 5);
    dos::writeText("x");
    dos::gotoXY(80, 5);
    // 0xFF counts as a blank in the dump: here it does not stretch row 5 to column 80, and row 7,
    // which holds nothing else, is left out. Empty rows between written ones stay as bare line
    // ends.
    dos::writeText("\xFF");
    dos::gotoXY(1, 7);
    dos::writeText(" \xFF ");
    EXPECT_EQ(dump(), "  Hello\n\n\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 \xE2\x98\xBA\n\nx\n");
}

TEST_F(Screen, DumpOfAFullScreen) {
    // Stops one cell short, since filling the last one would scroll the screen. That cell stays
    // blank, so the last line expected is one three-byte block shorter.
    for (int i = 0; i < 80 * 25 - 1; ++i) dos::putChar('\xDB');
    std::string text = dump();
    std::string line;
    for (int i = 0; i < 80; ++i) line += "\xE2\x96\x88";
    std::string expected;
    for (int row = 1; row < 25; ++row) expected += line + "\n";
    expected += line.substr(0, line.size() - 3) + "\n";
    EXPECT_EQ(text, expected);
}

TEST_F(Screen, DumpIntoASmallBufferStopsAtItsEnd) {
    dos::writeText("abcdefgh\r\nij");
    char buffer[6] = {};
    char guard = 'G';
    // The result is the length of the whole dump, not of what fitted: 8 + 1 + 2 + 1 = 12 with both
    // line ends. Only five bytes are stored, and the sixth must keep its zero.
    std::size_t n = dos::screenDumpText(dos::screenCells(), buffer, 5);
    EXPECT_EQ(n, 12u);
    EXPECT_EQ(std::string(buffer, 5), "abcde");
    EXPECT_EQ(buffer[5], '\0');
    EXPECT_EQ(guard, 'G');
}

}  // namespace
