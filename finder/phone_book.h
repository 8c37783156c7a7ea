// The phone-book data file as the finder reads it: an optional descriptor of the entry
// layout, then entries of one line per field, read into fixed 275-byte records.
#pragma once

#include <cstdint>

#include "dos/files.h"

constexpr int entryRecordSize = 275;
constexpr int lineBufferSize = 80;   // so one read takes at most 79 bytes of a line
constexpr int titleBufferSize = 22;  // group titles: at most 21 bytes
constexpr int maxFieldCount = 15;
constexpr int maxGroupCount = 12;
constexpr int maxRowCount = 5;

struct EntryRecord {
    char text[entryRecordSize];
};

struct FieldLayout {
    std::int16_t fieldCount;
    std::int16_t length[maxFieldCount];
    std::uint16_t offset[maxFieldCount];
};

struct NameComposition {
    std::int16_t primaryOffset;
    char separator;
    std::int16_t secondaryOffset;  // negative: names have no second part
};

struct ListColumns {
    std::int16_t column1Offset;  // negative: the column is not shown
    std::int16_t column2Offset;
};

struct PhoneBookLayout {
    FieldLayout fields;
    NameComposition name;
    ListColumns columns;
};

// The layout in force for the whole run; readDescriptor sets it.
extern PhoneBookLayout layoutInForce;

void useDefaultLayout();

// 1: a descriptor was read and the file stands at its first entry; 0: no descriptor,
// the file is rewound and the default layout is in force; -1: the file can't be read.
// A layout that would reach outside the record is refused with -1, and so is a file
// without descriptor that can't be rewound (a pipe).
int readDescriptor(dos::DosFile* file);

// 1 when all lines of an entry were read into the record; 0 when the file ended first.
int readEntry(dos::DosFile* file, EntryRecord* entry);

// Drops every CR and LF at the end of the text.
void stripLineEnd(char* text);

// The first blank at or after start and below limit, stopping at the end of the text;
// -1 when there is none.
int findBlank(const char* line, int start, int limit);

// A decimal number as the descriptor holds it: leading white space, a sign, digits;
// kept to its low 16 bits.
std::int16_t readNumber(const char* text);

// The length of the field text at offset, never looking past the record's end (or
// past limit characters).
int fieldTextLength(const EntryRecord& entry, int offset, int limit);
