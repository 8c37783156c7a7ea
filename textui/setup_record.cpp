// Reading SELPREFS.DAT into the process's one record buffer.
#include "textui/setup_record.h"

#include <cstring>

#include "dos/files.h"

SetupRecord setupRecord;

bool readSetupRecord(const char* fileName) {
    dos::DosFile* file = dos::openFile(fileName, "rb");
    if (file == nullptr) return false;
    // Read into a block of our own so that a short file replaces only the bytes it
    // holds, whatever the read does with the rest of its buffer.
    std::int8_t block[setupRecordSize] = {};
    int got = dos::readBytes(file, block, setupRecordSize);
    dos::closeFile(file);
    if (got > setupRecordSize) got = setupRecordSize;
    if (got > 0) std::memcpy(setupRecord.bytes, block, static_cast<std::size_t>(got));
    return true;
}
