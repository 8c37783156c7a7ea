// Taking the text to search for, and the one pass over the entries that collects the
// entries whose name fields hold it.
#pragma once

#include <cstdint>

#include "dos/files.h"
#include "dos/key_codes.h"
#include "finder/phone_book.h"

// Waits for a key, without echo.
KeyCode nextKey();

enum class FieldClass { printable };  // codes 32 to 126

constexpr int typedNameSize = 40;
constexpr int typedNameWidth = 38;

// Edits text in place at the cursor, width characters at most (text holds width + 1
// bytes or more). 0 after Enter; the key when one of exitKeys (ended by 0) ended it;
// -1 after Esc when it is not an exit key, or when the text is already too long.
int editField(int width, char* text, FieldClass accepted, const KeyCode* exitKeys);

// The argument itself when it begins with an ASCII letter; otherwise the text typed at
// the prompt. Null when no memory for the typed text can be had.
char* takeSearchText(char* argument);

constexpr int matchTableSlots = 96;
constexpr int maxMatches = matchTableSlots - 1;  // the slot after the last match is read into

struct MatchTable {
    EntryRecord* slots[matchTableSlots];
};

// Takes the 96 records, one by one; false when memory runs out.
bool allocateMatchTable(MatchTable* table);

using MatchSink = void (*)(const EntryRecord& entry, int index);

enum ScanResult : int {
    SCAN_NO_MATCH = 0,
    SCAN_TOO_MANY = -1,
};

// True when the name field at offset, upper-cased, holds the upper-cased search text.
bool fieldHolds(const EntryRecord& entry, int offset, const char* searchText);

bool entryMatches(const EntryRecord& entry, const char* searchText);

// The number of matches (1 to 95); SCAN_NO_MATCH; or SCAN_TOO_MANY as soon as a 96th
// match has reached the sink. The file stays open: its owner closes it.
int scanEntries(dos::DosFile* file, MatchTable* table, const char* searchText, MatchSink sink);
