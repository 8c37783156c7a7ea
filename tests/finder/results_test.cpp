// The finder's screen: title line, result lines, the live list and the pager.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dos/screen_host.h"
#include "finder/phone_book.h"
#include "finder/results.h"
#include "tests/finder/finder_fixture.h"

using finder_test::screenAttribute;
using finder_test::screenRow;

namespace {

const std::string keyBar = "     Press a key - PgUp, PgDn, Home, or End.   Press the Esc key to exit";

// The sizes are the default field lengths plus the ending zero: 37 + 1, 22 + 1 and 20 + 1. Longer
// text is cut there and cannot reach the next field; the other fields stay empty.
EntryRecord defaultRecord(const char* last, const char* first, const char* column1, const char* column2) {
    EntryRecord entry{};
    std::snprintf(entry.text + 0, 38, "%s", last);
    std::snprintf(entry.text + 38, 23, "%s", first);
    std::snprintf(entry.text + 182, 21, "%s", column1);
    std::snprintf(entry.text + 203, 21, "%s", column2);
    return entry;
}

// Text that is already wide enough is returned uncut. It also restores the trailing blanks that
// screenRow leaves out.
std::string pad(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

class FinderScreen : public ::testing::Test {
protected:
    // The Pager tests call this again between their cases to get a clean screen, so it must work
    // more than once on one object.
    void SetUp() override {
        dos::screenReset();
        useDefaultLayout();
        drawTitle();
    }
};

TEST_F(FinderScreen, TitleLineAndWindow) {
    std::string title = titleLine();
    ASSERT_EQ(title.size(), 79u);
    EXPECT_EQ(title.rfind("     QUILD RONDELLA Name Finder - ", 0), 0u);
    EXPECT_EQ(pad(screenRow(1), 79), title);
    for (int column = 1; column <= 79; ++column) EXPECT_EQ(screenAttribute(column, 1), barAttribute) << column;
    EXPECT_EQ(screenAttribute(80, 1), normalAttribute);
    EXPECT_EQ(screenAttribute(1, 2), normalAttribute);
    // Window line 2 is screen row 3; the window scrolls below the title, never over it.
    EXPECT_EQ(dos::whereX(), 1);
    EXPECT_EQ(dos::whereY(), 2);
    // More lines than the window has rows, so it must scroll.
    for (int i = 0; i < 30; ++i) dos::writeText("line\r\n");
    EXPECT_EQ(pad(screenRow(1), 79), title);
}

TEST_F(FinderScreen, ResultLineFormsFollowTheListColumns) {
    const EntryRecord entry = defaultRecord("Smith", "Ann", "555-0100", "555-0199");
    const std::string name = pad("Smith, Ann", 40);
    // The form depends on which offsets are negative. With both columns the line starts at the
    // left edge, with one it is indented by eight blanks and with none by eleven.
    const struct {
        int column1, column2;
        std::string line;
    } cases[] = {
        {182, 203, "  7  " + name + " " + pad("555-0100", 15) + " 555-0199"},
        {182, -1, "          7  " + name + " 555-0100"},
        {-1, 203, "          7  " + name + " 555-0199"},
        {-1, -1, "             7  Smith, Ann"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        dos::clearWindow();
        dos::gotoXY(1, 2);
        layoutInForce.columns = {static_cast<std::int16_t>(c.column1), static_cast<std::int16_t>(c.column2)};
        // The second argument counts from 0 and the line shows it plus one, so 6 appears as 7.
        showEntry(entry, 6);
        EXPECT_EQ(screenRow(3), c.line);
        EXPECT_EQ(dos::whereX(), 1);
        // The line has been ended, so the next entry can follow without any positioning.
        EXPECT_EQ(dos::whereY(), 3);
    }
}

TEST_F(FinderScreen, NumbersPadToTwoPlacesAndEmptySecondPartDropsTheSeparator) {
    showEntry(defaultRecord("Smith", "", "", ""), 94);
    EXPECT_EQ(screenRow(3), " 95  Smith");
    // The separator depends on the second part alone: an empty first part still gives ", Ann".
    showEntry(defaultRecord("", "Ann", "", "x"), 0);
    EXPECT_EQ(screenRow(4), "  1  " + pad(", Ann", 40) + " " + pad("", 15) + " x");
}

TEST_F(FinderScreen, LongNameIsShownWholeAndPushesTheColumns) {
    // Both parts have their full default length: 37 + 2 + 22 = 61 characters where the name column
    // has 40.
    const std::string last(37, 'L');
    const std::string first(22, 'F');
    showEntry(defaultRecord(last.c_str(), first.c_str(), "555-0100", "555-0199"), 0);
    // 91 characters: the line wraps at column 80 onto the next row.
    std::string line = "  1  " + last + ", " + first + " " + pad("555-0100", 15) + " 555-0199";
    ASSERT_EQ(line.size(), 91u);
    EXPECT_EQ(pad(screenRow(3), 80), line.substr(0, 80));
    EXPECT_EQ(screenRow(4), line.substr(80));
}

TEST_F(FinderScreen, OtherSeparatorAndNamesOfOwnLayout) {
    // The parts trade places, with the first name as the first part. The blank after the separator
    // is added by the output and is not part of the layout.
    layoutInForce.name = {38, '/', 0};
    layoutInForce.columns = {-1, -1};
    showEntry(defaultRecord("Smith", "Ann", "", ""), 0);
    EXPECT_EQ(screenRow(3), "             1  Ann/ Smith");
}

TEST_F(FinderScreen, LiveListStartsAPageWithEvery21stMatch) {
    std::vector<EntryRecord> entries;
    for (int i = 0; i < 43; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Name%02d", i + 1);
        entries.push_back(defaultRecord(name, "", "", ""));
    }
    // Matches 0 to 20 fill screen rows 3 to 23; the next one clears them and starts again at row
    // 3.
    for (int k = 0; k < 21; ++k) listMatch(entries[k], k);
    EXPECT_EQ(screenRow(2), "");
    EXPECT_EQ(screenRow(3), "  1  Name01");
    EXPECT_EQ(screenRow(23), " 21  Name21");
    listMatch(entries[21], 21);
    EXPECT_EQ(screenRow(3), " 22  Name22");
    EXPECT_EQ(screenRow(4), "");
    for (int k = 22; k < 43; ++k) listMatch(entries[k], k);
    // Index 42 is 2 * 21, so the last match stands alone on the third page.
    EXPECT_EQ(screenRow(3), " 43  Name43");
    EXPECT_EQ(screenRow(4), "");
}

class Pager : public FinderScreen {
protected:
    void fill(int n) {
        // The vector gets its full size before any address is taken. Growing it afterwards could
        // move the records and leave the pointers in the table dangling.
        records.assign(static_cast<std::size_t>(n), EntryRecord{});
        for (int i = 0; i < n; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "Name%02d", i + 1);
            records[static_cast<std::size_t>(i)] = defaultRecord(name, "", "", "");
            table.slots[i] = &records[static_cast<std::size_t>(i)];
        }
        for (int k = 0; k < n; ++k) listMatch(records[static_cast<std::size_t>(k)], k);
        writeKeyBar();
        // The state as a search leaves it, with the live list still showing and no page chosen by
        // a key yet.
        state = {n, n, n};
    }
    // The first and last match numbers on the page shown.
    std::pair<int, int> shownPage() {
        // Stays 0 if a row holds no number, so a page that is not full cannot pass for a full one.
        int first = 0, last = 0;
        std::sscanf(screenRow(3).c_str(), "%d", &first);
        std::sscanf(screenRow(23).c_str(), "%d", &last);
        return {first, last};
    }
    std::vector<EntryRecord> records;
    MatchTable table{};
    PagerState state{};
};

// A page holds 21 matches, and the last one is filled up from above. With 50 matches its top index
// is 50 - 21 = 29, shown as 30; PgUp gives 29 - 21 = 8, shown as 9, and the next one stops at 0.
TEST_F(Pager, PageArithmeticOf22And50Matches) {
    const struct {
        int n;
        std::vector<KeyCode> keys;
        std::vector<std::pair<int, int>> pages;
    } cases[] = {
        {22, {KEY_PGUP, KEY_PGUP}, {{2, 22}, {1, 21}}},
        {22, {KEY_HOME, KEY_PGDN}, {{1, 21}, {2, 22}}},
        {22, {KEY_HOME, KEY_END}, {{1, 21}, {2, 22}}},
        {50, {KEY_PGUP, KEY_PGUP, KEY_PGUP}, {{30, 50}, {9, 29}, {1, 21}}},
        {50, {KEY_HOME, KEY_PGDN, KEY_PGDN, KEY_PGDN}, {{1, 21}, {22, 42}, {30, 50}, {30, 50}}},
        {50, {KEY_END, KEY_PGUP, KEY_PGDN}, {{30, 50}, {9, 29}, {30, 50}}},
        {95, {KEY_HOME, KEY_PGDN, KEY_PGDN, KEY_PGDN, KEY_PGDN}, {{1, 21}, {22, 42}, {43, 63}, {64, 84}, {75, 95}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        SetUp();
        fill(c.n);
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(pageKey(table, &state, c.keys[i]));
            EXPECT_EQ(shownPage(), c.pages[i]);
            EXPECT_EQ(screenRow(25), keyBar);
            // The key bar's text has 72 characters, and the cursor waits right behind it.
            EXPECT_EQ(dos::whereX(), 73);
            EXPECT_EQ(dos::whereY(), 24);
        }
    }
}

TEST_F(Pager, PageUpFromTheSecondPageDependsOnItsTop) {
    // Takes the old top, the number of matches and the key, and keeps the result between 0 and 50
    // - 21 = 29: from 7 a page down gives 28, from 8 it gives 29, and from 21 a page up gives 0.
    EXPECT_EQ(movedTop(21, 50, KEY_PGUP), 0);
    EXPECT_EQ(movedTop(22, 50, KEY_PGUP), 1);
    EXPECT_EQ(movedTop(50, 50, KEY_PGUP), 29);
    EXPECT_EQ(movedTop(7, 50, KEY_PGDN), 28);
    EXPECT_EQ(movedTop(8, 50, KEY_PGDN), 29);
    EXPECT_EQ(movedTop(50, 50, KEY_PGDN), 29);  // from the live list's last page
    EXPECT_EQ(movedTop(29, 50, KEY_END), 29);
    EXPECT_EQ(movedTop(29, 50, 'x'), 29);
}

TEST_F(Pager, KeyThatLeavesTheTopInPlaceWritesNothing) {
    fill(50);
    // Comparing this counter shows whether anything was written at all, which the screen's text
    // cannot show when a page is redrawn unchanged.
    unsigned long before = dos::screenChanges();
    for (KeyCode key : {KeyCode{'x'}, KeyCode{13}, KeyCode{315}, KeyCode{328}}) {
        ASSERT_TRUE(pageKey(table, &state, key));
    }
    EXPECT_EQ(dos::screenChanges(), before);
    EXPECT_EQ(screenRow(3), " 43  Name43");  // still the live list's last page

    ASSERT_TRUE(pageKey(table, &state, KEY_HOME));
    before = dos::screenChanges();
    ASSERT_TRUE(pageKey(table, &state, KEY_HOME));
    ASSERT_TRUE(pageKey(table, &state, KEY_PGUP));
    EXPECT_EQ(dos::screenChanges(), before);

    ASSERT_TRUE(pageKey(table, &state, KEY_END));
    before = dos::screenChanges();
    ASSERT_TRUE(pageKey(table, &state, KEY_END));
    ASSERT_TRUE(pageKey(table, &state, KEY_PGDN));
    EXPECT_EQ(dos::screenChanges(), before);

    // Home, End, Home: each one moves, so each one redraws.
    for (KeyCode key : {KEY_HOME, KEY_END, KEY_HOME}) {
        before = dos::screenChanges();
        ASSERT_TRUE(pageKey(table, &state, key));
        EXPECT_NE(dos::screenChanges(), before);
    }
    EXPECT_EQ(shownPage(), std::make_pair(1, 21));
}

TEST_F(Pager, EscWritesTheFarewellBelowTheScrolledKeyBar) {
    fill(22);
    // False tells the caller to stop reading keys; the other keys return true.
    EXPECT_FALSE(pageKey(table, &state, KEY_ESC));
    // The key bar has moved up three rows from row 25.
    EXPECT_EQ(screenRow(22), keyBar);
    EXPECT_EQ(screenRow(23), "");
    EXPECT_EQ(screenRow(24), "     Thank you for using the RONDELLA name locator!");
    EXPECT_EQ(screenRow(25), "");
    EXPECT_EQ(screenAttribute(6, 24), normalAttribute);
}

TEST_F(FinderScreen, KeyBarIs79CellsInTheBarAttribute) {
    writeKeyBar();
    // The bar goes on past its text to column 79 and leaves out column 80, where output wraps and
    // could scroll the window from its bottom row.
    for (int column = 1; column <= 79; ++column) EXPECT_EQ(screenAttribute(column, 25), barAttribute) << column;
    EXPECT_EQ(screenAttribute(80, 25), normalAttribute);
    EXPECT_EQ(screenRow(24), "");  // nothing scrolled
    EXPECT_EQ(dos::whereX(), 73);
}

}  // namespace
