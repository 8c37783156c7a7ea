// The help panels: the stack of frames at depths 0, 1, 2 and above, cell for cell
// with their colours, the texts of the five legends and their hot spots.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dos/mouse_driver.h"
#include "dos/screen.h"
#include "tests/selector/scripted_world.h"
#include "textui/event_reader.h"
#include "textui/help_panels.h"
#include "textui/hot_spots.h"
#include "textui/setup_record.h"
#include "textui/toolkit_state.h"

using scripted::attributeAt;
using scripted::world;

namespace {

// A text attribute byte keeps the background in its high four bits and the foreground in its low
// four, so 0x1E is background 1 with foreground 14. SetUp splits both schemes along that line, and
// expectPicture compares whole bytes.
constexpr int schemeOne = 0x1E;  // yellow on blue
constexpr int schemeTwo = 0x70;  // black on grey
// The attribute the screen is filled with before drawing. It has to differ from both schemes, or
// expectPicture could not tell a cell that was never drawn from one that was.
constexpr int untouched = 0x07;

// Pictures of screen columns 56-80 from row 2: frame pieces drawn as [ ] ( ) ~ !,
// the joints as ^ (0xC1) and { (0xB4); "." is a cell left as it was.
char screenPiece(char picture) {
    // A character with no case of its own stands for itself, which lets the legends be typed as
    // plain text inside the pictures. The eight picture characters therefore cannot appear as
    // literal text in a legend drawn this way.
    switch (picture) {
        case '[': return '\xDA';
        case ']': return '\xBF';
        case '(': return '\xC0';
        case ')': return '\xD9';
        case '~': return '\xC4';
        case '!': return '\xB3';
        case '^': return '\xC1';
        case '{': return '\xB4';
        default: return picture;
    }
}

// Screen columns and rows count from 1 here. The first character of a picture line is column 56,
// so a frame corner at index 2 lies in column 58.
constexpr int pictureColumn = 56;
constexpr int pictureRow = 2;

// Each test draws a panel over a screen filled with dots and then reads the cells back. SetUp is
// also called by hand inside the table tests, because one case's frames would otherwise still be
// on the screen for the next.
class HelpPanels : public ::testing::Test {
protected:
    void SetUp() override {
        scripted::resetWorld();
        // The record takes each scheme as foreground first, then background: 0x1E goes in as 14
        // and 1, and 0x70 as 0 and 7.
        setupRecord.bytes[1] = schemeOne & 0x0F;
        setupRecord.bytes[2] = schemeOne >> 4;
        setupRecord.bytes[3] = schemeTwo & 0x0F;
        setupRecord.bytes[4] = schemeTwo >> 4;
        scripted::fillScreen('.', untouched);
        // The first four numbers are the window's left, top, right and bottom edges, the ones
        // LeavesTheHomeWindowInSchemeOne expects to find again after a panel has been drawn.
        homeWindow = {1, 2, 80, 25, 7, 3, 1, 1};
    }

    // Compares the screen with the picture: characters, and for the colour map a
    // digit per cell (1 and 2 the schemes, . untouched).
    static void expectPicture(const std::vector<std::string>& characters, const std::vector<std::string>& colours,
                              const char* what) {
        // The colour picture is read with the same row and column indexes as the character
        // picture, so it needs at least as many rows, each at least as long. Whole rows are
        // compared, so a failure prints the complete line rather than a single cell.
        for (std::size_t r = 0; r < characters.size(); ++r) {
            int row = pictureRow + static_cast<int>(r);
            std::string wanted;
            std::string got;
            std::string wantedColours;
            std::string gotColours;
            for (std::size_t c = 0; c < characters[r].size(); ++c) {
                int column = pictureColumn + static_cast<int>(c);
                wanted += screenPiece(characters[r][c]);
                // The low byte of a screen cell is its character; the attribute is fetched
                // separately.
                got += static_cast<char>(dos::screenCell(column, row) & 0xFF);
                int attribute = attributeAt(column, row);
                // An attribute outside the three known ones becomes '?', which no expected picture
                // contains, so it always shows up as a mismatch.
                gotColours += attribute == schemeOne ? '1' : attribute == schemeTwo ? '2' : attribute == untouched ? '.' : '?';
                wantedColours += colours[r][c];
            }
            EXPECT_EQ(got, wanted) << what << ", screen row " << row;
            EXPECT_EQ(gotColours, wantedColours) << what << ", colours of screen row " << row;
        }
    }
};

// EditTextPanel: lines 0, 2, 5 and 7 hold text.
const std::vector<std::string> depthZero = {
    ".........................",
    "..[~~~~~~~~~~~~~~~~~]....",
    "..!      Edit       !....",
    "..!                 !....",
    "..!  Type new text  !....",
    "..!                 !....",
    "..!                 !....",
    "..! Enter .. Accept !....",
    "..!                 !....",
    "..! Esc ..... Abort !....",
    "..!                 !....",
    "..!                 !....",
    "..(~~~~~~~~~~~~~~~~~)....",
    ".........................",
};
// With no frame behind it the panel is a single block of 19 by 12 cells in scheme two, and scheme
// one does not appear at all.
const std::vector<std::string> depthZeroColours = {
    ".........................",
    "..2222222222222222222....",
    "..2222222222222222222....",
    "..2222222222222222222....",
    "..2222222222222222222....",
    "..2222222222222222222....",
    "..2222222222222222222....",
    "..2222222222222222222....",
    "..2222222222222222222....",
    "..2222222222222222222....",
    "..2222222222222222222....",
    "..2222222222222222222....",
    "..2222222222222222222....",
    ".........................",
};

// The front frame sits one column right of and one row below the one behind. Where the rear
// frame's right side comes down on the front's top line there is a ^ joint, and where its bottom
// line runs into the front's left side there is a { joint.
const std::vector<std::string> depthOne = {
    ".........................",
    "..[~~~~~~~~~~~~~~~~~] ...",
    "..![~~~~~~~~~~~~~~~~^]...",
    "..!!      Edit       !...",
    "..!!                 !...",
    "..!!  Type new text  !...",
    "..!!                 !...",
    "..!!                 !...",
    "..!! Enter .. Accept !...",
    "..!!                 !...",
    "..!! Esc ..... Abort !...",
    "..!!                 !...",
    "..({                 !...",
    "...(~~~~~~~~~~~~~~~~~)...",
    ".........................",
};
// The rear frame's top row is coloured for 20 cells although the frame is 19 wide: the blank after
// its corner takes scheme one as well. The joints belong to the front frame and have scheme two.
const std::vector<std::string> depthOneColours = {
    ".........................",
    "..11111111111111111111...",
    "..12222222222222222222...",
    "..12222222222222222222...",
    "..12222222222222222222...",
    "..12222222222222222222...",
    "..12222222222222222222...",
    "..12222222222222222222...",
    "..12222222222222222222...",
    "..12222222222222222222...",
    "..12222222222222222222...",
    "..12222222222222222222...",
    "..12222222222222222222...",
    "...2222222222222222222...",
    ".........................",
};

// Both rear frames are in scheme one and only the front one is in scheme two. Its corner is now at
// column 60, row 5, two steps from the rearmost corner at column 58, row 3.
const std::vector<std::string> depthTwo = {
    ".........................",
    "..[~~~~~~~~~~~~~~~~~] ...",
    "..![~~~~~~~~~~~~~~~~^] ..",
    "..!![~~~~~~~~~~~~~~~~^]..",
    "..!!!      Edit       !..",
    "..!!!                 !..",
    "..!!!  Type new text  !..",
    "..!!!                 !..",
    "..!!!                 !..",
    "..!!! Enter .. Accept !..",
    "..!!!                 !..",
    "..!!! Esc ..... Abort !..",
    "..({!                 !..",
    "...({                 !..",
    "....(~~~~~~~~~~~~~~~~~)..",
    ".........................",
};
const std::vector<std::string> depthTwoColours = {
    ".........................",
    "..11111111111111111111...",
    "..111111111111111111111..",
    "..112222222222222222222..",
    "..112222222222222222222..",
    "..112222222222222222222..",
    "..112222222222222222222..",
    "..112222222222222222222..",
    "..112222222222222222222..",
    "..112222222222222222222..",
    "..112222222222222222222..",
    "..112222222222222222222..",
    "..112222222222222222222..",
    "...12222222222222222222..",
    "....2222222222222222222..",
    ".........................",
};

TEST_F(HelpPanels, FramesStackBehindThePanelAtEachDepth) {
    struct Case {
        int depth;
        const std::vector<std::string>& characters;
        const std::vector<std::string>& colours;
        int depthDrawn;
    };
    // Depth 5 expects the picture of depth 2 and a helpPanelDepth of 2: larger depths are cut down
    // to 2, and the stored value is the depth drawn, not the one asked for.
    const Case cases[] = {
        {0, depthZero, depthZeroColours, 0},
        {1, depthOne, depthOneColours, 1},
        {2, depthTwo, depthTwoColours, 2},
        {5, depthTwo, depthTwoColours, 2},
    };
    for (const Case& c : cases) {
        SetUp();
        EXPECT_EQ(showHelpPanel(EditTextPanel, static_cast<std::int16_t>(c.depth)), 1);
        expectPicture(c.characters, c.colours, ("depth " + std::to_string(c.depth)).c_str());
        EXPECT_EQ(helpPanelDepth, c.depthDrawn);
    }
}

TEST_F(HelpPanels, TheSecondEntryPointDrawsTheSame) {
    EXPECT_EQ(drawHelpPanel(EditTextPanel, 1), 1);
    expectPicture(depthOne, depthOneColours, "drawHelpPanel");
}

TEST_F(HelpPanels, LeavesTheHomeWindowInSchemeOne) {
    // At depth 2 the front frame is in scheme two, so finding scheme one afterwards shows that the
    // colours were set again once the panel was finished.
    showHelpPanel(ViewPanel, 2);
    dos::TextInfo info;
    dos::getTextInfo(&info);
    EXPECT_EQ(info.winLeft, 1);
    EXPECT_EQ(info.winTop, 2);
    EXPECT_EQ(info.winRight, 80);
    EXPECT_EQ(info.winBottom, 25);
    EXPECT_EQ(info.attribute, schemeOne);
}

TEST_F(HelpPanels, EveryLegendHasItsLinesWhereTheFrameHoldsThem) {
    struct Case {
        const HelpPanel& panel;
        const char* name;
        std::vector<std::string> lines;
    };
    // Four legends are listed here; the fifth, EditTextPanel, is covered by the pictures. Each has
    // exactly ten entries, empty ones included, because the loop below reads indexes 0 to 9.
    const Case cases[] = {
        {EditSelectPanel, "EditSelectPanel",
         {"     Edit", "", " Use arrow keys", "to select field", "   then press  ", " Enter to begin", "    the edit", "",
          "Done/Quit - F10", ""}},
        {AddPanel, "AddPanel",
         {"     Add", "", "Type requested", "information in", "lower box then", "", "Enter ..... add", "",
          "Esc ..... abort", ""}},
        {ViewPanel, "ViewPanel",
         {"      VIEW     ", "", "F1 ....... Help", "", "F5 ..... Delete", "F6 ...... Print", "F7 ....... Edit",
          "F9 ....... Dial", "F10 ...... Done", ""}},
        {BrowsePanel, "BrowsePanel",
         {"F1 ....... Help", "Enter .... View", "F3 ........ Add", "F5 ..... Delete", "F6 ...... Print",
          "F7 ....... Edit", "F9 ....... Dial", "F10 ...... Done", "Use PgUp, PgDn,", "or    to select"}},
    };
    for (const Case& c : cases) {
        SetUp();
        showHelpPanel(c.panel, 0);
        for (int i = 0; i < 10; ++i) {
            // inside the front frame at depth 0: screen columns 59-75 from row 4; the
            // text starts in its second column
            std::string padded = c.lines[static_cast<std::size_t>(i)];
            // The longest line has 15 characters, so padding to 16 cuts nothing and also checks
            // that the rest of the row, up to column 75, is blank.
            padded.resize(16, ' ');
            EXPECT_EQ(scripted::screenText(60, 4 + i, 16), padded) << c.name << " line " << i;
            EXPECT_EQ(attributeAt(59, 4 + i), schemeTwo) << c.name << " line " << i;
        }
    }
}

TEST_F(HelpPanels, OnlyThePanelsLinesAreHotSpots) {
    setHotSpotRow(0, 79, 20, 99);  // something bound before
    showHelpPanel(BrowsePanel, 1);
    // depth 1: the inside is screen columns 60-76 from row 5, so 0-based 59-75 from 4
    const KeyCode keys[] = {KEY_F1, KEY_ENTER, KEY_F3, KEY_F5, KEY_F6, KEY_F7, KEY_F9, KEY_F10, 0, 0};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(hotSpotAt(59, 4 + i), keys[i]) << "line " << i;
        EXPECT_EQ(hotSpotAt(75, 4 + i), keys[i]) << "line " << i;
        EXPECT_EQ(hotSpotAt(58, 4 + i), 0) << "the frame, line " << i;
        EXPECT_EQ(hotSpotAt(76, 4 + i), 0) << "the frame, line " << i;
    }
    // 0-based row 3 is screen row 4, the top line of the front frame at depth 1.
    EXPECT_EQ(hotSpotAt(59, 3), 0) << "the top line";
    EXPECT_EQ(hotSpotAt(0, 20), 0) << "the map was cleared first";
}

TEST_F(HelpPanels, AClickOnTheViewLineGivesEnter) {
    scripted::useScriptedMouse();
    showHelpPanel(BrowsePanel, 0);
    // depth 0: line 1 is screen row 5, 0-based row 4
    world.onWait.push_back([] { dos::mouseReportButton(0, true, 63, 4); });
    world.onWait.push_back([] { dos::mouseReportButton(0, false, 63, 4); });
    EXPECT_EQ(readEvent(), KEY_ENTER);
}

}  // namespace
