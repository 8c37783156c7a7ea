// Reading SELPREFS.DAT into the process's one record buffer.
#include "textui/setup_record.h"

#include <cstring>

#include "dos/files.h"
#include "textui/app_slots.h"
#include "textui/toolkit_state.h"

SetupRecord setupRecord;

namespace {

// Scheme 1 grey on black (the home colours, the whole screen without colour), 2 white
// on blue (the screen with colour, the highlight, the clock), 3 black on grey (menu
// items), 4 yellow on red (messages).
constexpr std::int8_t defaultColours[] = {7, 0, 15, 1, 0, 7, 14, 4};
constexpr int firstColourByte = 1;
constexpr std::int8_t defaultBlankMinutes = 5;
constexpr int defaultSlots[] = {0, 1, 7, 8};

}  // namespace

bool readSetupRecord(const char* fileName, bool* readFailed) {
    std::int8_t block[setupRecordSize] = {};
    int got;
    {
        dos::FileHandle file{dos::openFile(fileName, "rb")};
        if (!file) return false;
        // Read into a block of our own so that a short file replaces only the bytes it
        // holds, whatever the read does with the rest of its buffer.
        got = dos::readBytes(file.get(), block, setupRecordSize);
        if (readFailed) *readFailed = dos::fileReadFailed(file.get());
    }
    if (got > setupRecordSize) got = setupRecordSize;
    if (got > 0) std::memcpy(setupRecord.bytes, block, static_cast<std::size_t>(got));
    return true;
}

bool writeSetupRecord(const char* fileName) {
    dos::FileHandle file{dos::openFileReplacing(fileName)};
    if (!file || dos::writeBytes(file.get(), setupRecord.bytes, setupRecordSize) != setupRecordSize) return false;
    return dos::closeFile(file.release()) == 0;
}

void fillDefaultSetupRecord(bool colourShown) {
    std::memset(setupRecord.bytes, 0, sizeof setupRecord.bytes);
    setupRecord.bytes[colourDisplayByte] = colourShown ? 1 : 0;
    std::memcpy(setupRecord.bytes + firstColourByte, defaultColours, sizeof defaultColours);
    setupRecord.bytes[clockByte] = 1;
    setupRecord.bytes[blankDelayByte] = defaultBlankMinutes;
    for (int slot : defaultSlots) setupRecord.bytes[enableByteBase + slot] = 1;
}

void takeSetupAtStart() {
    colourDisplay = setupByte(colourDisplayByte);
    clockShown = setupByte(clockByte);
    idleBlankMinutes = setupByte(blankDelayByte);
}
