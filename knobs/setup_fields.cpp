/*
 * Maps the editable bytes of the setup record to a list of labelled fields, and reads and writes
 * those bytes for the editor. The list holds offsets and limits but no values, so each reading
 * comes from the shared record buffer and shows the latest edit.
 */
#include "knobs/setup_fields.h"

#include <cstdio>

#include "textui/app_slots.h"
#include "textui/setup_record.h"

namespace {

constexpr int schemeCount = 4;
constexpr int highestTextColour = 15;
constexpr int highestBackground = 7;
// The largest value that a signed record byte holds without turning negative.
constexpr int longestBlankDelay = 127;
constexpr int highestCharacter = 255;

void setField(SetupField& field, const char* label, int offset, int highest, int scheme) {
    std::snprintf(field.label, sizeof field.label, "%s", label);
    field.offset = offset;
    field.highest = highest;
    field.scheme = scheme;
}

}  // namespace

// The order here is the order on the screen. The entries must come to setupFieldCount, 1 + 4 * 2 +
// 3 + 9 = 21, since at is not checked against the array's end.
void buildSetupFields(SetupFieldList& list) {
    int at = 0;
    setField(list.fields[at++], "Colour display (0 no, 1 yes)", colourDisplayByte, 1, 0);
    for (int scheme = 1; scheme <= schemeCount; ++scheme) {
        char label[fieldLabelSize];
        std::snprintf(label, sizeof label, "Scheme %d text colour (0-15)", scheme);
        // Each scheme has two neighbouring bytes, text before background: scheme 1 lies at offsets
        // 1 and 2, scheme 4 at 7 and 8.
        setField(list.fields[at++], label, scheme * 2 - 1, highestTextColour, scheme);
        std::snprintf(label, sizeof label, "Scheme %d background (0-7)", scheme);
        setField(list.fields[at++], label, scheme * 2, highestBackground, scheme);
    }
    setField(list.fields[at++], "Clock shown (0 no, 1 yes)", clockByte, 1, 0);
    setField(list.fields[at++], "Blank delay, minutes (0 never)", blankDelayByte, longestBlankDelay, 0);
    setField(list.fields[at++], "Mouse cursor character (0-255)", mouseCursorByte, highestCharacter, 0);
    for (int slot = 0; slot < appSlotCount; ++slot) {
        const char* program = appSlotNames[slot].programFile[0] != '\0' ? appSlotNames[slot].programFile : "no program";
        char key[4];
        std::snprintf(key, sizeof key, "F%d", slot + 1);
        char label[fieldLabelSize];
        // The padding lines up the slots' labels and brings them to 37 characters for names of up
        // to 12, within the 38 that the screen row gives a label.
        std::snprintf(label, sizeof label, "%-3s %-12s listed (0 no, 1 yes)", key, program);
        setField(list.fields[at++], label, enableByteBase + slot, 1, 0);
    }
}

// Record bytes are signed, so the mask brings back the upper half: 200 is stored as -56 and read
// as 200 again.
int fieldValue(const SetupField& field) { return setupByte(field.offset) & 0xFF; }

// An offset outside the record is ignored without notice. The value is cut to one byte, so the
// caller must check its range first.
void setFieldValue(const SetupField& field, int value) {
    if (field.offset >= 0 && field.offset < setupRecordSize) setupRecord.bytes[field.offset] = static_cast<std::int8_t>(value);
}
