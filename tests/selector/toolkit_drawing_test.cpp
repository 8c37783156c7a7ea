// Colour schemes, the home window, frames and the message area on the headless screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dos/screen.h"
#include "textui/setup_record.h"
#include "tests/selector/scripted_world.h"
#include "textui/boxes.h"
#include "textui/colour_schemes.h"
#include "textui/message_area.h"
#include "textui/toolkit_state.h"

using scripted::attributeAt;
using scripted::screenText;

namespace {

// Starts each test from a reset world with known scheme colours, and reads results back from the
// screen, not from the toolkit's own variables.
class ToolkitDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        scripted::resetWorld();
        // Distinct colours per scheme; scheme 2's text colour blinks.
        const std::int8_t colours[] = {0, 1, 2, static_cast<std::int8_t>(0x8E), 3, 4, 5, 6, 7};
        // Scheme n, from 1 to 4, takes its text colour from byte 2n - 1 and its background from
        // byte 2n. Scheme 3 thus reads bytes 5 and 6, text 4 on background 5. Byte 0 belongs to
        // none of them.
        std::memcpy(setupRecord.bytes, colours, sizeof colours);
    }

    static int currentAttribute() {
        dos::TextInfo info;
        dos::getTextInfo(&info);
        return info.attribute;
    }
};

TEST_F(ToolkitDrawing, SchemesTakeTheirColoursFromTheSetupRecord) {
    struct Case {
        int scheme;
        int colour;
        int expected;
    };
    // An attribute is background * 16 + text. For scheme 2 that is 48 + 0x8E = 190, or 0xBE: the
    // blink bit sits above the three background bits, so the sum doesn't disturb it.
    const Case cases[] = {
        {1, 0, 2 * 16 + 1},
        {2, 0, 3 * 16 + 0x8E},  // blink bit kept, other high bits dropped
        {3, 0, 5 * 16 + 4},
        {4, 0, 7 * 16 + 6},
        {5, 1, 4 * 16 + 15},  // white on red with colour
        {5, 0, 0 * 16 + 15},  // white on black without
    };
    for (const Case& c : cases) {
        colourDisplay = static_cast<std::int16_t>(c.colour);
        // No case expects 0x5A, so a scheme that sets nothing can't pass on the colours left by
        // the case before it.
        dos::setTextAttr(0x5A);
        EXPECT_EQ(setColourScheme(static_cast<std::int16_t>(c.scheme)), 0);
        EXPECT_EQ(currentAttribute(), c.expected) << "scheme " << c.scheme << " colour " << c.colour;
    }
}

TEST_F(ToolkitDrawing, SchemeFiveIgnoresTheSetupRecord) {
    std::memset(setupRecord.bytes, 0x33, sizeof setupRecord.bytes);
    colourDisplay = 1;
    setColourScheme(5);
    EXPECT_EQ(currentAttribute(), 4 * 16 + 15);
}

TEST_F(ToolkitDrawing, SchemesOutsideOneToFiveChangeNothing) {
    for (int colour : {0, 1}) {
        colourDisplay = static_cast<std::int16_t>(colour);
        for (int scheme : {0, 6, -1}) {
            dos::setTextAttr(0x5A);
            EXPECT_EQ(setColourScheme(static_cast<std::int16_t>(scheme)), 0);
            EXPECT_EQ(currentAttribute(), 0x5A) << scheme;
        }
    }
}

TEST_F(ToolkitDrawing, ANewRecordShowsAtTheNextSelection) {
    setColourScheme(1);
    EXPECT_EQ(currentAttribute(), 2 * 16 + 1);
    // Changing the bytes does not touch the screen; the new pair, 14 on 1, takes effect when the
    // scheme is selected again, even though its number is the same.
    setupRecord.bytes[1] = 14;
    setupRecord.bytes[2] = 1;
    setColourScheme(1);
    EXPECT_EQ(currentAttribute(), 1 * 16 + 14);
}

TEST_F(ToolkitDrawing, ResetWindowBeforeAnyHomeChangesOnlyTheColours) {
    dos::setWindow(10, 5, 30, 12);
    // The colours have to give way to scheme 1's 0x21 while the window set above stays as it is.
    dos::setTextAttr(0x5A);
    resetWindow();
    dos::TextInfo info;
    dos::getTextInfo(&info);
    EXPECT_EQ(info.winLeft, 10);
    EXPECT_EQ(info.winTop, 5);
    EXPECT_EQ(info.winRight, 30);
    EXPECT_EQ(info.winBottom, 12);
    EXPECT_EQ(info.attribute, 2 * 16 + 1);
}

TEST_F(ToolkitDrawing, ResetWindowGoesHomeInSchemeOne) {
    // The first four values are the left, top, right and bottom edges checked below. The cursor is
    // expected at 1, 1 counted from the window's corner, which is screen row 2.
    homeWindow = {1, 2, 80, 25, 7, 3, 1, 1};
    dos::setWindow(10, 5, 30, 12);
    resetWindow();
    dos::TextInfo info;
    dos::getTextInfo(&info);
    EXPECT_EQ(info.winLeft, 1);
    EXPECT_EQ(info.winTop, 2);
    EXPECT_EQ(info.winRight, 80);
    EXPECT_EQ(info.winBottom, 25);
    EXPECT_EQ(info.curX, 1);
    EXPECT_EQ(info.curY, 1);
    EXPECT_EQ(info.attribute, 2 * 16 + 1);
}

// The frame's cells as text rows, from its top-left corner.
std::vector<std::string> frameRows(int column, int row, int width, int rows) {
    std::vector<std::string> out;
    for (int r = 0; r < rows; ++r) out.push_back(screenText(column, row + r, width));
    return out;
}

// Each frame is drawn on a screen of dots and read back with a border of one cell,
// so that a cell written outside the frame shows as well as a missing one.
TEST_F(ToolkitDrawing, BoxCoversItsColumnsAndRowsAndNothingElse) {
    struct Case {
        const char* name;
        std::int16_t column, row, innerWidth, height, doubleLine;
        std::vector<std::string> rows;  // from (column - 1, row - 1)
    };
    // The bottom edge lands on row + height, so height 2 leaves one row of sides, height 1 none,
    // and height 0 puts both edges on the same row. The dots left inside the first frame show that
    // drawBox doesn't clear its interior.
    const Case cases[] = {
        {"the blanker's clock frame", 5, 3, 7, 2, 0,
         {"...........", ".\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF.", ".\xB3.......\xB3.", ".\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9.",
          "..........."}},
        {"height one has no sides", 2, 2, 3, 1, 1,
         {".......", ".\xC9\xCD\xCD\xCD\xBB.", ".\xC8\xCD\xCD\xCD\xBC.", "......."}},
        {"height zero writes the bottom over the top", 2, 2, 3, 0, 0,
         {".......", ".\xC0\xC4\xC4\xC4\xD9.", "......."}},
    };
    for (const Case& c : cases) {
        scripted::fillScreen('.', 7);
        drawBox(c.column, c.row, c.innerWidth, c.height, c.doubleLine);
        // Two corners and one border dot on either side: an inner width of 7 reads back 11
        // columns.
        int width = c.innerWidth + 4;
        EXPECT_EQ(frameRows(c.column - 1, c.row - 1, width, static_cast<int>(c.rows.size())), c.rows) << c.name;
    }
}

TEST_F(ToolkitDrawing, BoxIsPlacedInTheCurrentWindowWithTheCurrentColours) {
    // The window begins at screen row 2, so the box's row 1 is read back at row 2 and its bottom
    // edge, two further down, at row 4.
    dos::setWindow(1, 2, 80, 25);
    dos::setTextAttr(0x1E);
    drawBox(10, 1, 2, 2, 1);
    EXPECT_EQ(screenText(10, 2, 4), "\xC9\xCD\xCD\xBB");
    EXPECT_EQ(screenText(10, 3, 4), "\xBA  \xBA");
    EXPECT_EQ(screenText(10, 4, 4), "\xC8\xCD\xCD\xBC");
    EXPECT_EQ(attributeAt(10, 2), 0x1E);
    EXPECT_EQ(attributeAt(13, 4), 0x1E);
}

TEST_F(ToolkitDrawing, OverWideBoxStaysWithinTheScreenRow) {
    dos::setWindow(1, 1, 80, 25);
    // With corners at columns 1 and 79, 77 columns are left between them out of the 500 asked for.
    drawBox(1, 1, 500, 2, 0);  // clamped to the widest line a row holds
    EXPECT_EQ(screenText(1, 1, 1), "\xDA");
    EXPECT_EQ(screenText(79, 1, 1), "\xBF");
}

// Adds the save buffer that messageArea works with. Mode 1 opens the area and keeps the screen
// beneath it, mode 2 puts that screen back.
class MessageAreaTest : public ToolkitDrawing {
protected:
    void SetUp() override {
        ToolkitDrawing::SetUp();
        messageSave = buffer;
    }
    // The global points into this fixture, so it must be cleared before the buffer goes away with
    // it.
    void TearDown() override { messageSave = nullptr; }
    unsigned char buffer[messageSaveSize] = {};
};

TEST_F(MessageAreaTest, OpensAFramedWindowInSchemeFour) {
    scripted::fillScreen('.', 7);
    messageArea(0);
    // cleared columns 3-75, double frame in columns 4-74
    EXPECT_EQ(screenText(2, 19, 4), ". \xC9\xCD");
    EXPECT_EQ(screenText(73, 19, 4), "\xCD\xBB .");
    EXPECT_EQ(screenText(3, 21, 3), " \xBA ");
    EXPECT_EQ(screenText(74, 21, 1), "\xBA");
    EXPECT_EQ(screenText(3, 23, 3), " \xC8\xCD");
    EXPECT_EQ(screenText(74, 23, 1), "\xBC");
    EXPECT_EQ(screenText(1, 24, 5), ".....");
    EXPECT_EQ(attributeAt(3, 19), 7 * 16 + 6);
    dos::TextInfo info;
    dos::getTextInfo(&info);
    EXPECT_EQ(info.winLeft, 3);
    EXPECT_EQ(info.winTop, 19);
    EXPECT_EQ(info.winRight, 75);
    EXPECT_EQ(info.winBottom, 23);
    // Counted from the window's corner at 3, 19, this is screen column 6, row 21, two columns
    // inside the left side of the frame.
    EXPECT_EQ(info.curX, 4);
    EXPECT_EQ(info.curY, 3);
    EXPECT_EQ(info.attribute, 7 * 16 + 6);
}

TEST_F(MessageAreaTest, SavedScreenComesBackCellForCell) {
    scripted::fillScreen('.', 7);
    // The area covers rows 19 to 23; a patterned row above and below it would show a restore that
    // reaches too far. Letters shift and colours change with the row, so a misplaced row can't
    // match.
    for (int row = 18; row <= 24; ++row) {
        dos::setWindow(1, 1, 80, 25);
        dos::gotoXY(1, row);
        dos::setTextAttr(row);
        for (int c = 0; c < 79; ++c) dos::putChar(static_cast<char>('A' + (c + row) % 26));
    }
    // Cells go in row by row: column c of row r is at (r - 1) * 80 + c - 1.
    std::vector<std::uint16_t> before;
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) before.push_back(dos::screenCell(column, row));

    messageArea(1);
    dos::writeText("Something to say");
    // Moves the window and colours away from the message area, so the restore can't depend on them
    // still being set.
    resetWindow();
    // The text's first letter went to column 6, row 21. Without this check, a messageArea that
    // drew nothing would pass the comparison below.
    EXPECT_NE(dos::screenCell(6, 21), before[20 * 80 + 5]);
    messageArea(2);

    std::vector<std::uint16_t> after;
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) after.push_back(dos::screenCell(column, row));
    EXPECT_EQ(after, before);
}

TEST_F(MessageAreaTest, WithoutABufferNothingIsSavedOrRestored) {
    // Undoes what SetUp did; both calls then have to cope with a null buffer.
    messageSave = nullptr;
    scripted::fillScreen('.', 7);
    messageArea(1);
    messageArea(2);
    EXPECT_EQ(screenText(4, 19, 1), "\xC9");  // the frame stays
}

TEST_F(MessageAreaTest, OtherModesDoNothing) {
    scripted::fillScreen('.', 7);
    // An attribute still at 0x5A afterwards means that neither call selected scheme 4.
    dos::setTextAttr(0x5A);
    messageArea(3);
    messageArea(-1);
    EXPECT_EQ(screenText(3, 19, 73), std::string(73, '.'));
    dos::TextInfo info;
    dos::getTextInfo(&info);
    EXPECT_EQ(info.attribute, 0x5A);
}

}  // namespace
