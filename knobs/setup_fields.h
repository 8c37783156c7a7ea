// The fields of the setup record that KNOBS edits, one screen row each, in the order
// they are shown.
#pragma once

constexpr int setupFieldCount = 21;
constexpr int fieldLabelSize = 40;

struct SetupField {
    char label[fieldLabelSize];
    int offset;   // the record byte
    int highest;  // the values taken: 0 to highest
    int scheme;   // a colour of this scheme, whose sample the row shows; 0 for none
};

struct SetupFieldList {
    SetupField fields[setupFieldCount];
};

// The colour-display flag, the text and background colours of schemes 1 to 4, the
// clock flag, the blank delay, the mouse cursor character and the nine slots' enable
// bytes, each slot named by its key and program.
void buildSetupFields(SetupFieldList& list);

// The field's byte in the record buffer, 0-255.
int fieldValue(const SetupField& field);
void setFieldValue(const SetupField& field, int value);
