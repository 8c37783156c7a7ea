// SELPREFS.DAT: the 109-byte setup record, one byte a field, no header.
#pragma once

#include <cstdint>

constexpr int setupRecordSize = 109;

// The fields besides the colour bytes (1-8) and the enable bytes (100-108).
constexpr int colourDisplayByte = 0;
constexpr int clockByte = 10;
constexpr int blankDelayByte = 11;
constexpr int mouseCursorByte = 99;

struct SetupRecord {
    std::int8_t bytes[setupRecordSize];
};

// The process's one record buffer, all zero until the first read.
extern SetupRecord setupRecord;

// Reads one block of up to 109 bytes from the file in the current directory into the
// buffer; bytes beyond a short file keep their previous content. False when the file
// cannot be opened (the buffer is then untouched). readFailed, when given, tells
// whether the host failed the read part way: the buffer then holds what came before,
// which is no record to write back.
bool readSetupRecord(const char* fileName, bool* readFailed = nullptr);

// Writes the buffer as the whole file, replacing it only once all of it is written:
// a write that fails leaves the old file (or none) as it was. False on failure.
bool writeSetupRecord(const char* fileName);

// The record for a directory that has none: colour display as the display can show
// it, readable schemes, the clock, a 5-minute blank delay, the inverting mouse cursor,
// and the help utility, the phone book manager, DOS access and the setup utility
// listed. Every other byte 0.
void fillDefaultSetupRecord(bool colourShown);

// The toolkit's state at a program's start: colourDisplay, clockShown and
// idleBlankMinutes from bytes 0, 10 and 11, each sign-extended.
void takeSetupAtStart();

// A field, read as a signed byte and sign-extended.
inline std::int16_t setupByte(int offset) {
    return (offset >= 0 && offset < setupRecordSize) ? setupRecord.bytes[offset] : 0;
}
