#include "rndl/screens.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "dos/screen.h"
#include "finder/shown_name.h"
#include "textui/boxes.h"
#include "textui/colour_schemes.h"
#include "textui/event_reader.h"
#include "textui/help_panels.h"
#include "textui/hot_spots.h"
#include "textui/message_area.h"
#include "textui/setup_record.h"
#include "textui/toolkit_state.h"

namespace {

constexpr char titleText[] = "QUILD Phone Book Manager";
constexpr int titleColumn = 29;
constexpr int areaLeft = 2;    // the list and the fields: screen columns 2-56
constexpr int areaWidth = 55;
constexpr int footRow = 25;
constexpr int nameWidth = 31;
constexpr int columnWidth = 11;
constexpr int lowerBoxRow = 20;

void fullScreenWindow() { dos::setWindow(1, 1, dos::screenColumns, dos::screenRows); }

void writeAt(int column, int row, const char* text) {
    dos::gotoXY(column, row);
    dos::writeText(text);
}

// The area's row padded with blanks, so a shorter text leaves nothing of a longer one.
void writeAreaRow(int row, const char* text) {
    char line[areaWidth + 1];
    std::snprintf(line, sizeof line, "%-*.*s", areaWidth, areaWidth, text);
    writeAt(areaLeft, row, line);
}

void columnText(const EntryRecord& record, int offset, char* text) {
    text[0] = '\0';
    if (offset >= 0) copyField(record, offset, text);
}

void listLine(const PhoneBook& book, int entry, char* line, int size) {
    EntryRecord record;
    readEntryRecord(book, entry, &record);
    char name[shownNameSize];
    composeShownName(record, name, sizeof name);
    char first[fieldCopySize], second[fieldCopySize];
    columnText(record, book.layout.columns.column1Offset, first);
    columnText(record, book.layout.columns.column2Offset, second);
    std::snprintf(line, static_cast<std::size_t>(size), "%-*.*s %-*.*s %-*.*s", nameWidth, nameWidth, name, columnWidth,
                  columnWidth, first, columnWidth, columnWidth, second);
}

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
    std::snprintf(line, sizeof line, "%.38s  %d %s", session.book.fileName, count, count == 1 ? "entry" : "entries");
    writeAt(areaLeft, 2, line);
    dos::setWindow(1, 2, dos::screenColumns, dos::screenRows);
    homeWindow = saveTextState();
    if (messageSave == nullptr) messageSave = new (std::nothrow) unsigned char[messageSaveSize];
    bool colour = colourDisplay != 0;
    screenForeground = setupByte(colour ? 3 : 1);
    screenBackground = setupByte(colour ? 4 : 2);
    resetWindow();
}

void drawBrowse(const RndlSession& session) {
    drawFrame(session);
    showHelpPanel(BrowsePanel, 0);
    fullScreenWindow();
    selectScreenScheme();
    const PhoneBook& book = session.book;
    char heading[areaWidth + 1];
    std::snprintf(heading, sizeof heading, "%-*s %-*.*s %-*.*s", nameWidth, "Name", columnWidth, columnWidth,
                  columnLabel(book, book.layout.columns.column1Offset), columnWidth, columnWidth,
                  columnLabel(book, book.layout.columns.column2Offset));
    writeAreaRow(firstListRow - 1, heading);
    int count = entryCount(book);
    for (int row = 0; row < listRows; ++row) {
        int position = session.top + row;
        char line[areaWidth + 1] = "";
        if (position < count) listLine(book, static_cast<int>(book.sorted[static_cast<std::size_t>(position)]), line, sizeof line);
        setColourScheme(position == session.current && position < count ? 2 : 3);
        if (position >= count) selectScreenScheme();
        writeAreaRow(firstListRow + row, line);
        if (position < count)
            setHotSpotRow(areaLeft - 1, areaLeft + areaWidth - 2, static_cast<std::int16_t>(firstListRow + row - 1),
                          static_cast<std::int16_t>(listClickBase + row));
    }
    if (count == 0) {
        selectScreenScheme();
        writeAreaRow(firstListRow, "The book has no entries yet: F3 adds one.");
    }
    drawFoot(session);
    resetWindow();
}

void drawFields(const PhoneBook& book, const EntryValues& values, int highlighted) {
    fullScreenWindow();
    for (int field = 0; field < book.layout.fields.fieldCount; ++field) {
        char line[areaWidth + 1];
        std::snprintf(line, sizeof line, "%-13.13s %s", book.label[field], values.field[field]);
        setColourScheme(field == highlighted ? 2 : 3);
        writeAreaRow(firstFieldRow + field, line);
        setHotSpotRow(areaLeft - 1, areaLeft + areaWidth - 2, static_cast<std::int16_t>(firstFieldRow + field - 1),
                      static_cast<std::int16_t>(fieldClickBase + field));
    }
    resetWindow();
}

void drawFoot(const RndlSession& session) {
    fullScreenWindow();
    selectScreenScheme();
    char line[79];
    if (session.notice[0] != '\0')
        std::snprintf(line, sizeof line, "%-78.78s", session.notice);
    else if (session.typed[0] != '\0')
        std::snprintf(line, sizeof line, "Find: %-72.72s", session.typed);
    else
        std::snprintf(line, sizeof line, "%-78s", "Type a name to find it");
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
    std::snprintf(blank, sizeof blank, "%-*s", areaLeft + areaWidth - valueColumn, "");
    writeAt(valueColumn, row, blank);
    dos::gotoXY(valueColumn, row);
}
