/*
 * Paints the text screens of the phone book: the frame, the list, an entry's fields, the foot row
 * and the two places where text is typed. The painting functions first make the window the whole
 * screen and then write at fixed rows and columns. Most of them finish with resetWindow, but
 * openLowerBox and openFieldEdit leave window, colours and cursor set for the input that follows.
 * drawFrame clears the screen, so a caller draws it first and puts fields, panels and foot on top.
 */
#include "rndl/screens.h"

#include <cstdio>
#include <cstring>

#include "dos/screen.h"
#include "finder/shown_name.h"
#include "textui/boxes.h"
#include "textui/colour_schemes.h"
#include "textui/event_reader.h"
#include "textui/help_panels.h"
#include "textui/hot_spots.h"
#include "textui/message_area.h"
#include "textui/setup_record.h"
#include "textui/full_screen.h"
#include "textui/toolkit_state.h"

namespace {

constexpr char titleText[] = "QUILD Phone Book Manager";
constexpr int titleColumn = 29;
constexpr int areaLeft = 2;    // the list and the fields: screen columns 2-56
constexpr int areaWidth = 55;
constexpr int footRow = 25;
constexpr int lowerBoxRow = 20;

// What each screen's keys do, where the panel has no room to say it.
constexpr const char* footKeys[] = {
    "Type a name to find it",
    "F10 or Esc goes back to the list",
    "Enter goes to the next field, on the last adds the entry; Esc adds nothing",
    "Enter edits the chosen field; F10 writes the entry, Esc leaves it as it was",
    "Enter keeps the new text; Esc leaves the field as it was",
};
// drawFoot indexes footKeys with the FootScreen value, so the texts must stand in the enum's
// order. The check covers only their number: FOOT_EDIT_TEXT is 4, so there must be five.
static_assert(sizeof footKeys / sizeof footKeys[0] == FOOT_EDIT_TEXT + 1, "a foot text for every screen");

// The rows and columns in these functions count from the screen's corner, so this has to come
// before the first writeAt.
void fullScreenWindow() { dos::setWindow(1, 1, dos::screenColumns, dos::screenRows); }

void writeAt(int column, int row, const char* text) {
    dos::gotoXY(column, row);
    dos::writeText(text);
}

// The area's row padded with blanks, so a shorter text leaves nothing of a longer one.
void writeAreaRow(int row, const char* text) {
    // Width and precision are both areaWidth, so the text always comes out at exactly 55
    // characters, with one place more for the terminator.
    char line[areaWidth + 1];
    std::snprintf(line, sizeof line, "%-*.*s", areaWidth, areaWidth, text);
    writeAt(areaLeft, row, line);
}

// A list column is as wide as the name finder's (room for a usual phone number), or
// as its field when that is shorter; a column the layout lacks takes no room. The name
// has what is left of the area.
constexpr int listColumnWidth = 15;

struct ListLayout {
    int nameWidth;
    int columnWidth[2];
    int columnOffset[2];
};

// The room runs from offset to the end of the field that holds it, at most 15. A field of 25
// characters gives 15, one of 8 gives 8, and a column starting 20 into the field of 25 gives 5. An
// offset inside no field gets the full 15, a negative one gets 0.
int columnRoom(const PhoneBook& book, int offset) {
    if (offset < 0) return 0;
    const FieldLayout& fields = book.layout.fields;
    for (int i = 0; i < fields.fieldCount; ++i) {
        int end = fields.offset[i] + fields.length[i];
        if (offset >= fields.offset[i] && offset < end)
            return end - offset < listColumnWidth ? end - offset : listColumnWidth;
    }
    return listColumnWidth;
}

ListLayout listLayout(const PhoneBook& book) {
    ListLayout layout;
    layout.columnOffset[0] = book.layout.columns.column1Offset;
    layout.columnOffset[1] = book.layout.columns.column2Offset;
    layout.nameWidth = areaWidth;
    for (int i = 0; i < 2; ++i) {
        layout.columnWidth[i] = columnRoom(book, layout.columnOffset[i]);
        // The extra 1 is the blank layOutLine puts before each column. Two columns of 15 leave the
        // name 55 - 16 - 16 = 23 characters; a single one of 8 leaves 46.
        if (layout.columnWidth[i] > 0) layout.nameWidth -= layout.columnWidth[i] + 1;
    }
    return layout;
}

// The name and the columns, each padded or cut to its width, into line (areaWidth + 1).
void layOutLine(const ListLayout& layout, const char* name, const char* const column[2], char* line) {
    // Each part is padded and cut to its width, so the count returned is also where the next part
    // starts. With the widths from listLayout the parts add up to areaWidth and fill the line
    // exactly.
    int at = std::snprintf(line, areaWidth + 1, "%-*.*s", layout.nameWidth, layout.nameWidth, name);
    for (int i = 0; i < 2; ++i) {
        int width = layout.columnWidth[i];
        if (width > 0)
            at += std::snprintf(line + at, static_cast<std::size_t>(areaWidth + 1 - at), " %-*.*s", width, width, column[i]);
    }
}

void listLine(const PhoneBook& book, const ListLayout& layout, int entry, char* line) {
    EntryRecord record;
    readEntryRecord(book, entry, &record);
    char name[shownNameSize];
    composeShownName(record, name, sizeof name);
    char first[fieldCopySize] = "", second[fieldCopySize] = "";
    // A width of 0 means the layout has no such column and its offset is negative, so the record
    // must not be read there.
    if (layout.columnWidth[0] > 0) copyField(record, layout.columnOffset[0], first);
    if (layout.columnWidth[1] > 0) copyField(record, layout.columnOffset[1], second);
    const char* const columns[2] = {first, second};
    layOutLine(layout, name, columns, line);
}

// Gives an empty heading when the layout lacks the column or no field covers its offset.
const char* columnLabel(const PhoneBook& book, int offset) {
    int field = offset < 0 ? -1 : fieldAtRecordOffset(book, offset);
    return field < 0 ? "" : book.label[field];
}

}  // namespace

void drawFrame(const RndlSession& session) {
    fullScreenWindow();
    selectScreenScheme();
    dos::clearWindow();
    writeAt(titleColumn, 1, titleText);
    char line[areaWidth + 1];
    int count = entryCount(session.book);
    // The name is cut at 38 so that the count stays visible: with two blanks, one more and
    // "entries" that makes 48 of 55 characters, leaving seven digits.
    std::snprintf(line, sizeof line, "%.38s  %d %s", session.book.fileName, count, count == 1 ? "entry" : "entries");
    writeAt(areaLeft, 2, line);
    takeHomeWindow();
    takeClockColours();
    resetWindow();
}

void drawBrowse(const RndlSession& session) {
    drawFrame(session);
    showHelpPanel(BrowsePanel, 0);
    // drawFrame ended with resetWindow, so the whole-screen window and the colours are set again
    // before the list is written.
    fullScreenWindow();
    selectScreenScheme();
    const PhoneBook& book = session.book;
    ListLayout layout = listLayout(book);
    char heading[areaWidth + 1];
    const char* const labels[2] = {columnLabel(book, layout.columnOffset[0]), columnLabel(book, layout.columnOffset[1])};
    layOutLine(layout, "Name", labels, heading);
    writeAreaRow(firstListRow - 1, heading);
    int count = entryCount(book);
    for (int row = 0; row < listRows; ++row) {
        int position = session.top + row;
        char line[areaWidth + 1] = "";
        if (position < count) listLine(book, layout, static_cast<int>(book.sorted[static_cast<std::size_t>(position)]), line);
        // The highlight needs both conditions: in an empty book current is 0 while no entry stands
        // there. Rows below the last entry are still written, as blanks in the screen's own
        // colours.
        setColourScheme(position == session.current && position < count ? 2 : 3);
        if (position >= count) selectScreenScheme();
        writeAreaRow(firstListRow + row, line);
        // Hot spots count rows and columns from 0, so screen columns 2-56 become 1-55 and row 4
        // becomes 3. The code tells the row on the screen, not the list position; browse adds top
        // to it. Blank rows get none.
        if (position < count)
            setHotSpotRow(areaLeft - 1, areaLeft + areaWidth - 2, static_cast<std::int16_t>(firstListRow + row - 1),
                          static_cast<std::int16_t>(listClickBase + row));
    }
    if (count == 0) {
        selectScreenScheme();
        writeAreaRow(firstListRow, "The book has no entries yet: F3 adds one.");
    }
    drawFoot(session, FOOT_BROWSE);
    resetWindow();
}

void drawFields(const PhoneBook& book, const EntryValues& values, int highlighted) {
    fullScreenWindow();
    for (int field = 0; field < book.layout.fields.fieldCount; ++field) {
        char line[areaWidth + 1];
        // The label takes 13 characters and a blank follows, so the value starts in column 2 + 14
        // = 16. That is valueColumn, where openFieldEdit puts the cursor; the two must change
        // together.
        std::snprintf(line, sizeof line, "%-13.13s %s", book.label[field], values.field[field]);
        setColourScheme(field == highlighted ? 2 : 3);
        writeAreaRow(firstFieldRow + field, line);
        setHotSpotRow(areaLeft - 1, areaLeft + areaWidth - 2, static_cast<std::int16_t>(firstFieldRow + field - 1),
                      static_cast<std::int16_t>(fieldClickBase + field));
    }
    resetWindow();
}

void drawFoot(const RndlSession& session, FootScreen screen) {
    fullScreenWindow();
    selectScreenScheme();
    char line[79];
    // Every branch fills 78 characters, which wipes what stood there before; "Find: " takes 6 of
    // them and leaves 72 for the typed text.
    if (session.notice[0] != '\0')
        std::snprintf(line, sizeof line, "%-78.78s", session.notice);
    else if (screen == FOOT_BROWSE && session.typed[0] != '\0')
        std::snprintf(line, sizeof line, "Find: %-72.72s", session.typed);
    else
        std::snprintf(line, sizeof line, "%-78.78s", footKeys[screen]);
    writeAt(areaLeft, footRow, line);
    resetWindow();
}

KeyCode showMessage(const char* text) {
    messageArea(1);
    dos::writeText(text);
    KeyCode key = readEvent();
    messageArea(2);
    resetWindow();
    return key;
}

bool askYesNo(const char* question) {
    messageArea(1);
    dos::writeText(question);
    bool yes = false;
    for (;;) {
        KeyCode key = readEvent();
        if (key == 'y' || key == 'Y') {
            yes = true;
            break;
        }
        // Esc counts as no; any other key is passed over and the question stays.
        if (key == 'n' || key == 'N' || key == KEY_ESC) break;
    }
    messageArea(2);
    resetWindow();
    return yes;
}

void openLowerBox(const PhoneBook& book, int field) {
    fullScreenWindow();
    setColourScheme(4);
    drawBox(areaLeft, lowerBoxRow, areaWidth - 2, 3, 0);
    char line[areaWidth - 1];
    // The box's inside is 53 wide: one blank and 52 for the label here, 53 blanks on the row
    // below. The cursor then goes to column 4, under the label's first letter.
    std::snprintf(line, sizeof line, " %-*s", areaWidth - 3, book.label[field]);
    writeAt(areaLeft + 1, lowerBoxRow + 1, line);
    std::snprintf(line, sizeof line, "%-*s", areaWidth - 2, "");
    writeAt(areaLeft + 1, lowerBoxRow + 2, line);
    dos::gotoXY(areaLeft + 2, lowerBoxRow + 2);
}

void openFieldEdit(int field) {
    fullScreenWindow();
    setColourScheme(2);
    int row = firstFieldRow + field;
    char blank[areaWidth + 1];
    // Blanks out columns 16 to 56, which is 2 + 55 - 16 = 41 characters, so nothing of the old
    // value stays beside a shorter new one.
    std::snprintf(blank, sizeof blank, "%-*s", areaLeft + areaWidth - valueColumn, "");
    writeAt(valueColumn, row, blank);
    dos::gotoXY(valueColumn, row);
}
