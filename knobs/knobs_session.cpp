/*
 * Runs the setup editor as a loop of draw, wait for one event, act. Edits go straight into the
 * shared record buffer and take effect on the screen at once, but reach the file only with F10.
 * startKnobs must come before runKnobs: it builds the field list, fills the buffer and notes a
 * failed read, which makes runKnobs stop before any editing.
 */
#include "knobs/knobs_session.h"

#include <cstdio>

#include "dos/display_kind.h"
#include "dos/key_codes.h"
#include "knobs/knobs_screen.h"
#include "textui/event_reader.h"
#include "textui/field_input.h"
#include "textui/full_screen.h"
#include "textui/keys_sounds.h"
#include "textui/setup_record.h"
#include "textui/toolkit_state.h"

namespace {

// openValueEdit places the cursor, so nothing may draw between it and the reading of the number.
void editCurrentField(KnobsSession& session) {
    openValueEdit(session.current);
    takeValue(session, readNumberField(valueWidth));
}

void moveHighlight(KnobsSession& session, int step) {
    // Adding the count keeps the sum from going negative, so the highlight wraps: from field 0 up
    // is (0 - 1 + 21) % 21 = 20, and from 20 down is 0.
    session.current = (session.current + step + setupFieldCount) % setupFieldCount;
}

}  // namespace

void startKnobs(KnobsSession& session) {
    buildSetupFields(session.fields);
    session.current = 0;
    session.recordUnread = false;
    // A record read only in part is shown in the default colours, so that the message
    // saying so can be read; it is never saved.
    if (!readSetupRecord(setupFileName, &session.recordUnread) || session.recordUnread)
        fillDefaultSetupRecord(dos::displayShowsColour());
    // The buffer must be filled by now, since the toolkit's settings and the mouse cursor
    // character are taken from it.
    takeSetupAtStart();
    setUpMouse(mouseCursorCharacter());
    clickSound();
}

void takeValue(KnobsSession& session, int value) {
    if (value == -1) return;
    const SetupField& field = session.fields.fields[session.current];
    // For a text colour, whose highest is 15, 16 is refused and 15 is stored. setFieldValue does
    // not check the value, so this test is what keeps the record in range.
    if (value < 0 || value > field.highest) {
        char text[80];
        std::snprintf(text, sizeof text, "%d is out of range (0 to %d); the value stays %d.  Press any key", value,
                      field.highest, fieldValue(field));
        showMessage(text);
        return;
    }
    setFieldValue(field, value);
    // The screen shows the new colours, clock and delay at once.
    takeSetupAtStart();
}

int runKnobs(KnobsSession& session) {
    if (session.recordUnread) {
        drawKnobsScreen(session.fields, session.current);
        showMessage("Unable to read SELPREFS.DAT; the file is as it was.  Press any key", MessageEnd::leaveShown);
        return knobsReadFailed;
    }
    for (;;) {
        // Redrawn on every turn, which brings back the selection panel after an edit and shows a
        // moved highlight or changed colours.
        drawKnobsScreen(session.fields, session.current);
        KeyCode key = readEvent();
        if (key == KEY_UP) {
            moveHighlight(session, -1);
        } else if (key == KEY_DOWN) {
            moveHighlight(session, 1);
        } else if (key == KEY_ENTER) {
            editCurrentField(session);
        } else if (key >= fieldClickBase && key < fieldClickBase + setupFieldCount) {
            session.current = key - fieldClickBase;
            // The clicked row must be drawn as current before the edit opens, because
            // openValueEdit repaints only the value and not the highlight.
            drawKnobsScreen(session.fields, session.current);
            editCurrentField(session);
        } else if (key == KEY_ESC) {
            // The edits in the buffer are simply left behind; the file has not been touched.
            return knobsLeft;
        } else if (key == KEY_F10) {
            if (writeSetupRecord(setupFileName)) return knobsSaved;
            showMessage("Unable to write SELPREFS.DAT; the file is as it was.  Press any key",
                        MessageEnd::leaveShown);
            return knobsWriteFailed;
        }
    }
}
