/*
 * Draws the two screens of HELP, the topics menu and the pages of one topic, and turns keys and
 * clicks into a choice or a page move. buildTopicsMenu has to fill the MenuList before chooseTopic
 * uses it; chooseTopic returns a topic's index, which showTopic takes to find its lines in the
 * HelpFile. Both screens begin with drawHelpScreen, which wipes whatever the other one left, hot
 * spots included. The setup record must be loaded by then, since the menu's colours are read from
 * it.
 */
#include "help/help_screens.h"

#include <cstdio>
#include <cstring>

#include "dos/screen.h"
#include "textui/boxes.h"
#include "textui/colour_schemes.h"
#include "textui/event_reader.h"
#include "textui/hot_spots.h"
#include "textui/setup_record.h"
#include "textui/full_screen.h"
#include "textui/toolkit_state.h"

namespace {

constexpr int menuRowWidth = 44;
constexpr const char* helpTitle = "QUILD Help Utility";
constexpr int helpTitleColumn = 32;
constexpr const char* topicsTitle = " QUILD Help Topics ";
constexpr const char* leaveTitle = "Leave Help";
constexpr const char* topicsHint = "Choose a topic by pressing the corresponding function key";
constexpr int topicsHintColumn = 12;

// The topic frame in home-window coordinates: the text between its lines.
constexpr int frameLeft = 1;
constexpr int frameTop = 2;
constexpr int frameInnerWidth = 77;
constexpr int textColumn = frameLeft + 2;
constexpr int textTopRow = frameTop + 1;
constexpr int footerRow = 24;  // screen row 25; row 24 stays blank

// One entry serves both the drawn name and its hot spot, so moving a column here moves the
// clickable cells too.
struct FooterKey {
    const char* text;
    int column;  // in the home window
    KeyCode key;
};

// The footer names the keys; a click on a name is that key.
constexpr FooterKey footerKeys[] = {
    {"PgUp", 2, KEY_PGUP}, {"PgDn", 8, KEY_PGDN}, {"Home", 14, KEY_HOME}, {"End", 20, KEY_END},
    {"Esc", 27, KEY_ESC},
};
constexpr const char* footerEscMeaning = "back to the topics";
constexpr int pageNumberColumn = 64;

void selectScreenColours() { setColourScheme(colourDisplay != 0 ? 2 : 1); }

void setMenuColours(MenuList& menu) {
    menu.normalForeground = setupByte(5);
    menu.normalBackground = setupByte(6);
    menu.highlightForeground = setupByte(3);
    menu.highlightBackground = setupByte(4);
}

// The count takes in the topics, the Leave row and a blank row at either end. Seven topics give
// count 10, top 10 and bottom 21, which leaves exactly ten rows between the two.
void placeTopicsMenu(MenuList& menu, int topics) {
    menu.left = 17;
    menu.right = 64;
    menu.count = static_cast<std::int16_t>(topics + 3);
    menu.top = static_cast<std::int16_t>(7 + topics / 2);
    menu.bottom = static_cast<std::int16_t>(menu.top + topics + 4);
}

// The fixed two-digit fields let a new number overwrite the old one without clearing: "Page  9"
// covers "Page 10" completely.
void writePageNumber(const TextPager& pager) {
    dos::gotoXY(pageNumberColumn, footerRow);
    dos::screenPrintf("Page %2d of %2d", pageNumber(pager), pageCount(pager));
}

void writeFooter() {
    clearHotSpots();
    for (const FooterKey& key : footerKeys) {
        dos::gotoXY(key.column, footerRow);
        dos::writeText(key.text);
        int last = key.column + static_cast<int>(std::strlen(key.text)) - 1;
        // hot spots count screen cells from 0: the window's column c is cell c - 1, its
        // row r (the window starts on screen row 2) is cell r
        setHotSpotRow(static_cast<std::int16_t>(key.column - 1), static_cast<std::int16_t>(last - 1),
                      static_cast<std::int16_t>(footerRow), key.key);
    }
    // Index 4 is the Esc entry, so the meaning stands after its three letters and a blank, at
    // column 31. Reordering footerKeys would put it beside another key.
    dos::gotoXY(footerKeys[4].column + 4, footerRow);
    dos::writeText(footerEscMeaning);
}

// Each row is blanked before its text is written, because a shorter line would leave the tail of
// the previous page showing. Rows past the topic's end stay blank. The pager counts lines within
// the topic, so topic.firstLine is added to reach the shared table.
void writeTopicLines(const HelpFile& file, const HelpTopic& topic, const TextPager& pager) {
    char blankLine[helpLineSize];
    std::memset(blankLine, ' ', helpLineWidth);
    blankLine[helpLineWidth] = '\0';
    for (int i = 0; i < topicPageLines; ++i) {
        dos::gotoXY(textColumn, textTopRow + i);
        dos::writeText(blankLine);
        int line = pager.firstLine + i;
        if (line >= topic.lineCount) continue;
        dos::gotoXY(textColumn, textTopRow + i);
        dos::writeText(file.lines[topic.firstLine + line]);
    }
}

// For a key that pages nothing the returned PAGER_FIRST has no meaning; the caller must test
// isPagingKey first.
PagerKey pagerKeyOf(KeyCode key, bool& isPagingKey) {
    isPagingKey = true;
    switch (key) {
    case KEY_HOME: return PAGER_FIRST;
    case KEY_PGUP: return PAGER_PREVIOUS;
    case KEY_PGDN: return PAGER_NEXT;
    case KEY_END: return PAGER_LAST;
    default: isPagingKey = false; return PAGER_FIRST;
    }
}

}  // namespace

// Builds a row of exactly 44 characters with the key name flush right. "Leave Help" with F10 takes
// positions 0 to 10, dots fall on 13 to 37, and "F10 " starts at 40. The dots depend on the
// position in the row, not on the title's length, so they line up from row to row. The item must
// hold at least 45 characters with the NUL.
void formatTopicItem(char (&item)[menuTextSize], const char* title, int functionKey) {
    char key[8];
    std::snprintf(key, sizeof key, "F%d ", functionKey);
    int keyStart = menuRowWidth - static_cast<int>(std::strlen(key));
    int length = std::snprintf(item, sizeof item, " %.*s", helpTitleSize - 1, title);
    if (length > keyStart - 2) length = keyStart - 2;
    // a blank after the title, then dots on the odd columns, as in every row
    item[length++] = ' ';
    while (length < keyStart - 1) {
        item[length] = length % 2 == 1 ? '.' : ' ';
        ++length;
    }
    item[length++] = ' ';
    std::snprintf(item + length, sizeof item - length, "%s", key);
}

// Zeroing the menu leaves the first and last rows empty, without a key. Topic t goes into row t +
// 1 with key F1 + t; the cap of seven topics ends at F7, clear of the F10 that leaves.
void buildTopicsMenu(const HelpFile& file, MenuList& menu) {
    std::memset(&menu, 0, sizeof menu);
    std::snprintf(menu.title, sizeof menu.title, "%s", topicsTitle);
    int topics = file.topicCount < helpTopicCapacity ? file.topicCount : helpTopicCapacity;
    for (int t = 0; t < topics; ++t) {
        formatTopicItem(menu.items[t + 1], file.topics[t].title, t + 1);
        menu.keys[t + 1] = static_cast<KeyCode>(KEY_F1 + t);
    }
    formatTopicItem(menu.items[topics + 1], leaveTitle, 10);
    menu.keys[topics + 1] = KEY_F10;
    placeTopicsMenu(menu, topics);
}

void drawHelpScreen() {
    dos::setWindow(1, 1, dos::screenColumns, dos::screenRows);
    selectScreenColours();
    dos::clearWindow();
    dos::gotoXY(helpTitleColumn, 1);
    dos::writeText(helpTitle);
    // The title belongs on the screen's top row, so it is written while the window is still the
    // whole screen; afterwards coordinates count from the home window.
    takeHomeWindow();
    clearHotSpots();
    takeClockColours();
}

// Returns the chosen topic counted from 0, or -1 to leave HELP. The highlighted argument must be a
// valid topic index, as it becomes a function key by adding it to KEY_F1.
int chooseTopic(MenuList& menu, int highlighted) {
    drawHelpScreen();
    dos::gotoXY(topicsHintColumn, footerRow);
    dos::writeText(topicsHint);
    setMenuColours(menu);

    MenuSelection selection = {};
    selection.pending = static_cast<KeyCode>(KEY_F1 + highlighted);
    resetWindow();
    drawMenu(menu);
    showSelection(menu, selection);
    for (;;) {
        KeyCode key = readEvent();
        // F10 leaves at once, as Esc does; the Leave row is there for the mouse and Enter
        if (key == KEY_F10) return -1;
        MenuResult result = menuKey(key, menu, selection);
        if (result == MENU_CANCELLED) return -1;
        if (result == MENU_CHOSEN) {
            KeyCode choice = selection.pending;
            if (choice == KEY_F10) return -1;
            int topic = choice - KEY_F1;
            // Taking 3 from the count gives back the number of topics: a count of 10 admits
            // indexes 0 to 6.
            if (topic >= 0 && topic < menu.count - 3) return topic;
            // any other choice ("*") only puts the highlight back
            selection.pending = selection.current = static_cast<KeyCode>(KEY_F1 + highlighted);
            showSelection(menu, selection);
            continue;
        }
        if (result == MENU_MOVED || result == MENU_REDRAW) showSelection(menu, selection);
    }
}

// Redraws only the text rows and the page number; the frame, title and footer must already be on
// the screen from showTopic.
void drawTopicPage(const HelpFile& file, int topic, const TextPager& pager) {
    const HelpTopic& entry = file.topics[topic];
    resetWindow();
    selectScreenColours();
    writeTopicLines(file, entry, pager);
    writePageNumber(pager);
}

void showTopic(const HelpFile& file, int topic) {
    const HelpTopic& entry = file.topics[topic];
    drawHelpScreen();
    selectScreenColours();
    drawBox(frameLeft, frameTop, frameInnerWidth, topicPageLines + 1, 1);
    // A full title of 30 characters, its two blanks and the NUL fill these 33 bytes exactly.
    char title[helpTitleSize + 2];
    std::snprintf(title, sizeof title, " %s ", entry.title);
    // The frame is 79 columns wide with its side lines, so a padded title of 7 characters starts
    // at 1 + 72 / 2 = 37.
    dos::gotoXY(frameLeft + (frameInnerWidth + 2 - static_cast<int>(std::strlen(title))) / 2, frameTop);
    dos::writeText(title);
    writeFooter();

    TextPager pager = startPager(entry.lineCount, topicPageLines);
    drawTopicPage(file, topic, pager);
    for (;;) {
        KeyCode key = readEvent();
        // F10 goes back to the menu here, whereas in chooseTopic it leaves HELP.
        if (key == KEY_ESC || key == KEY_F10) return;
        bool paging = false;
        PagerKey move = pagerKeyOf(key, paging);
        if (paging && movePager(pager, move)) drawTopicPage(file, topic, pager);
    }
}
