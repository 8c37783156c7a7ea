/*
 * Draws the setup screen and its two temporary states, the opened value and the message. Fields
 * are laid out by index, one row each, and the same index goes into the row's hot spot, so a click
 * comes back as an event that names its field. Drawing switches to the whole screen as window,
 * because the positions here are screen positions. A full draw and a message end with resetWindow,
 * while an opened value leaves window, colours and cursor ready for typing.
 */
#include "knobs/knobs_screen.h"

#include <cstdio>

#include "dos/screen.h"
#include "textui/colour_schemes.h"
#include "textui/event_reader.h"
#include "textui/help_panels.h"
#include "textui/hot_spots.h"
#include "textui/message_area.h"
#include "textui/setup_record.h"
#include "textui/full_screen.h"
#include "textui/toolkit_state.h"

namespace {

// With 21 fields the last row is 3 + 20 = 23, which keeps clear of the hint in row 25. More fields
// would need a new layout.
constexpr int firstFieldRow = 3;  // screen rows 3-23
constexpr int bandLeft = 2;       // the fields' rows: screen columns 2-55
constexpr int bandRight = 55;
constexpr int sampleColumn = 46;
constexpr int titleColumn = 31;
constexpr int hintRow = 25;
constexpr int hintColumn = 3;

// The menu's colours: items in scheme 3, the highlight in scheme 2.
void fieldColours(bool highlighted) { setColourScheme(highlighted ? 2 : 3); }

// Expects the label to fit 38 characters; a longer one would push the value out of its column.
void drawField(const SetupFieldList& list, int index, bool highlighted) {
    const SetupField& field = list.fields[index];
    int row = fieldRow(index);
    dos::setWindow(1, 1, dos::screenColumns, dos::screenRows);
    fieldColours(highlighted);
    dos::gotoXY(bandLeft, row);
    char line[bandRight - bandLeft + 2];
    // One blank, 38 for the label and one more blank put the value in column 2 + 40 = 42, which is
    // valueColumn. The padding is 55 - 42 - 3 + 1 = 11, so the text is 54 characters, exactly
    // columns 2 to 55, and the buffer has one more for the ending null.
    std::snprintf(line, sizeof line, " %-38s %3d%*s", field.label, fieldValue(field),
                  bandRight - valueColumn - valueWidth + 1, "");
    dos::writeText(line);
    if (field.scheme != 0) {
        setColourScheme(static_cast<ColourScheme>(field.scheme));
        dos::gotoXY(sampleColumn, row);
        dos::writeText(" Sample ");
    }
    // Hot spots count rows and columns from 0, the screen positions from 1.
    setHotSpotRow(bandLeft - 1, bandRight - 1, static_cast<std::int16_t>(row - 1),
                  static_cast<std::int16_t>(fieldClickBase + index));
}

}  // namespace

int fieldRow(int index) { return firstFieldRow + index; }

void drawKnobsScreen(const SetupFieldList& list, int current) {
    dos::setWindow(1, 1, dos::screenColumns, dos::screenRows);
    selectScreenScheme();
    dos::clearWindow();
    dos::gotoXY(titleColumn, 1);
    dos::writeText("QUILD Setup Utility");
    dos::gotoXY(hintColumn, hintRow);
    dos::writeText("Arrow keys choose a field, Enter edits it, F10 saves, Esc leaves unsaved");

    takeHomeWindow();
    takeClockColours();

    showHelpPanel(EditSelectPanel, 0);
    for (int i = 0; i < setupFieldCount; ++i) drawField(list, i, i == current);
    resetWindow();
}

// The panel is changed first, so that window, colours and cursor are set last and still hold when
// the caller reads the number.
void openValueEdit(int current) {
    showHelpPanel(EditTextPanel, 0);
    dos::setWindow(1, 1, dos::screenColumns, dos::screenRows);
    fieldColours(true);
    int row = fieldRow(current);
    dos::gotoXY(valueColumn, row);
    dos::writeText("   ");
    dos::gotoXY(valueColumn, row);
}

void showMessage(const char* text, MessageEnd end) {
    messageArea(1);
    dos::writeText(text);
    // The event that ends the message is dropped, so the key pressed does not also act as a
    // command.
    readEvent();
    if (end == MessageEnd::putBack) messageArea(2);
    resetWindow();
}
