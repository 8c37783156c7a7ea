// KNOBS's fields and values: which byte each row edits and what it takes, the value
// refused outside its range with the old one kept, and the record a new user starts
// from.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dos/keyboard.h"
#include "dos/screen.h"
#include "knobs/knobs_session.h"
#include "knobs/setup_fields.h"
#include "textui/input_wait.h"
#include "textui/setup_record.h"
#include "textui/toolkit_state.h"

namespace {

// Only the low byte of a text mode cell is the character. The mask drops the attribute above it,
// so comparisons hold whatever colours are in use.
std::string screenText(int column, int row, int length) {
    std::string text;
    for (int c = column; c < column + length; ++c) text += static_cast<char>(dos::screenCell(c, row) & 0xFF);
    return text;
}

TEST(SetupFields, EveryEditedByteWithItsRange) {
    SetupFieldList list;
    buildSetupFields(list);
    struct Expected {
        int offset, highest, scheme;
        const char* labelStart;
    };
    // Row i is compared with list.fields[i], so the order counts as much as the numbers: the tests
    // below pick fields by index, 9 for the clock at byte 10 and 11 for byte 99. Scheme s keeps
    // its text colour at byte 2s - 1 and its background at 2s, so scheme 3 has bytes 5 and 6.
    // Scheme 0 marks a row outside the four schemes.
    const Expected expected[setupFieldCount] = {
        {0, 1, 0, "Colour display"},   {1, 15, 1, "Scheme 1 text"},  {2, 7, 1, "Scheme 1 back"},
        {3, 15, 2, "Scheme 2 text"},   {4, 7, 2, "Scheme 2 back"},   {5, 15, 3, "Scheme 3 text"},
        {6, 7, 3, "Scheme 3 back"},    {7, 15, 4, "Scheme 4 text"},  {8, 7, 4, "Scheme 4 back"},
        {10, 1, 0, "Clock"},           {11, 127, 0, "Blank delay"},  {99, 255, 0, "Mouse cursor"},
        {100, 1, 0, "F1  HELP.EXE "},  {101, 1, 0, "F2  RNDL.COM "}, {102, 1, 0, "F3  CALENDAR.EXE "},
        {103, 1, 0, "F4  AGENDIUM.EXE "}, {104, 1, 0, "F5  no program "}, {105, 1, 0, "F6  no program "},
        {106, 1, 0, "F7  no program "}, {107, 1, 0, "F8  COMMAND.COM "}, {108, 1, 0, "F9  KNOBS.EXE "},
    };
    for (int i = 0; i < setupFieldCount; ++i) {
        const SetupField& field = list.fields[i];
        EXPECT_EQ(field.offset, expected[i].offset) << i;
        EXPECT_EQ(field.highest, expected[i].highest) << i;
        EXPECT_EQ(field.scheme, expected[i].scheme) << i;
        // Searching backwards from position 0 can match only at the start, so this checks a prefix
        // and leaves the rest of the label free.
        EXPECT_EQ(std::string(field.label).rfind(expected[i].labelStart, 0), 0u) << field.label;
    }
}

TEST(SetupFields, ValuesAreTheBytesAsUnsigned) {
    SetupFieldList list;
    buildSetupFields(list);
    std::memset(&setupRecord, 0, sizeof setupRecord);
    // The record's bytes are signed, so 255 is held as -1. Reading it back has to go through
    // unsigned, or the field would show a value below its range.
    setFieldValue(list.fields[11], 255);  // the mouse cursor character
    EXPECT_EQ(setupRecord.bytes[99], -1);
    EXPECT_EQ(fieldValue(list.fields[11]), 255);
}

class TakingValues : public ::testing::Test {
protected:
    void SetUp() override {
        buildSetupFields(session.fields);
        std::memset(&setupRecord, 0, sizeof setupRecord);
        // An old value that is neither 0 nor an end of the range, so a kept value can't be
        // mistaken for a cleared or clamped one.
        setupRecord.bytes[1] = 7;
        homeWindow = {1, 2, 80, 25, 7, 3, 1, 1};
        dos::setTextMode(dos::textModeColour80);
        dos::setWindow(1, 1, dos::screenColumns, dos::screenRows);
        dos::clearWindow();
        session.current = 1;  // scheme 1's text colour, 0-15
    }
    KnobsSession session;
};

TEST_F(TakingValues, InRangeValuesAreKeptAndTakeEffect) {
    takeValue(session, 15);
    EXPECT_EQ(setupRecord.bytes[1], 15);
    takeValue(session, 0);
    EXPECT_EQ(setupRecord.bytes[1], 0);
    session.current = 9;  // the clock
    takeValue(session, 1);
    EXPECT_EQ(clockShown, 1);
    takeValue(session, 0);
    EXPECT_EQ(clockShown, 0);
}

TEST_F(TakingValues, NothingTypedLeavesTheOldValue) {
    // -1 stands for an empty entry; 0 can't, as it is a value the field takes.
    takeValue(session, -1);
    EXPECT_EQ(setupRecord.bytes[1], 7);
}

// The key shows only after the event reader has slept once; what the screen held
// then is kept.
std::string messageWhileWaiting;
bool keyShown = false;
// Hides the scripted key until sleepOnce has run, which forces takeValue through a wait with its
// message on the screen.
bool keyAfterOneSleep() { return keyShown && dos::keyWaiting(); }
bool sleepOnce(int) {
    messageWhileWaiting = screenText(6, 21, 63);
    keyShown = true;
    return true;
}
constexpr InputSource oneSleep = {keyAfterOneSleep, sleepOnce};

TEST_F(TakingValues, AValueOutOfRangeIsRefusedWithAMessageUntilAKey) {
    unsigned char underMessage[messageSaveSize];
    // messageSave is global and points at this test's local buffer, so it is set back to null
    // before the buffer goes out of scope.
    messageSave = underMessage;
    keyShown = false;
    useInputSource(&oneSleep);
    dos::useScriptedKeys("x", 1);
    takeValue(session, 16);
    useInputSource(nullptr);
    EXPECT_EQ(setupRecord.bytes[1], 7);
    EXPECT_EQ(messageWhileWaiting, "16 is out of range (0 to 15); the value stays 7.  Press any key");
    EXPECT_TRUE(dos::inputEnded()) << "the message waited for the key";
    EXPECT_EQ(screenText(6, 21, 63), std::string(63, ' ')) << "the screen under the message is back";
    dos::useScriptedKeys(nullptr, 0);
    messageSave = nullptr;
}

TEST(DefaultRecord, ReadableSchemesTheClockFiveMinutesAndTheInstallersSlots) {
    for (bool colour : {true, false}) {
        // 0x55 is 85, which no check below accepts, so a byte the defaults fail to set shows up.
        // An untouched scheme pair fails too, as both bytes give 5 under the mask.
        std::memset(&setupRecord, 0x55, sizeof setupRecord);
        fillDefaultSetupRecord(colour);
        EXPECT_EQ(setupRecord.bytes[0], colour ? 1 : 0);
        // The mask drops the bright bit: text 8 on background 0 counts as the same colour, and 15
        // on 7 does too.
        for (int scheme = 1; scheme <= 4; ++scheme)
            EXPECT_NE(setupRecord.bytes[scheme * 2 - 1] & 7, setupRecord.bytes[scheme * 2] & 7)
                << "scheme " << scheme << " must not be text on its own colour";
        EXPECT_EQ(setupRecord.bytes[10], 1);
        EXPECT_EQ(setupRecord.bytes[11], 5);
        EXPECT_EQ(setupRecord.bytes[99], 0);
        for (int slot = 0; slot < 9; ++slot)
            EXPECT_EQ(setupRecord.bytes[100 + slot], (slot == 0 || slot == 1 || slot == 7 || slot == 8) ? 1 : 0)
                << slot;
        EXPECT_EQ(setupRecord.bytes[9], 0);
        for (int i = 12; i < 99; ++i) EXPECT_EQ(setupRecord.bytes[i], 0) << i;
    }
}

}  // namespace
