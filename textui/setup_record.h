// SELPREFS.DAT: the 109-byte setup record, one byte a field, no header.
#pragma once

#include <cstdint>

constexpr int setupRecordSize = 109;

struct SetupRecord {
    std::int8_t bytes[setupRecordSize];
};

// The process's one record buffer, all zero until the first read.
extern SetupRecord setupRecord;

// Reads one block of up to 109 bytes from the file in the current directory into the
// buffer; bytes beyond a short file keep their previous content. False when the file
// cannot be opened (the buffer is then untouched).
bool readSetupRecord(const char* fileName);

// A field, read as a signed byte and sign-extended.
inline std::int16_t setupByte(int offset) {
    return (offset >= 0 && offset < setupRecordSize) ? setupRecord.bytes[offset] : 0;
}
