// The scan's inner loop on blocks of the file held in memory. The entries are found
// exactly as readEntry finds them line by line (79-byte pieces, CR LF or LF), but
// where the lines are short one vector pass over the bytes counts the line ends and
// finds the places where the text may begin, so an entry that can't match costs no
// copy and hardly a look.
#pragma once

#include <cstddef>

#include "finder/phone_book.h"
#include "finder/search.h"

struct ScanTarget {
    MatchTable* table;
    const char* searchText;  // upper-cased
    MatchSink sink;
    int matches;
    // Stop before the first entry that holds a byte above 127: until the book's
    // character set is known, only text both sets read alike is scanned.
    bool stopAtHighByte = false;
};

enum BlockResult : int {
    BLOCK_DONE = 0,      // every complete entry of the block was scanned
    BLOCK_TOO_MANY = 1,  // a 96th match reached the sink
    BLOCK_HIGH_BYTE = 2,  // stopAtHighByte: *used is where the entry with the byte begins
};

// Scans the complete entries at the start of data[0, size) with the layout in force;
// *used is where the first incomplete one begins (the caller keeps those bytes for the
// next block). ended: nothing follows the block, so its last line needs no line end.
// allowFast false takes the line-by-line road for every entry.
int scanBlock(ScanTarget* target, const char* data, std::size_t size, bool ended,
              std::size_t* used, bool allowFast = true);

// The widest vector steps the short-line road may take (64, 32 or 16 bytes) where the
// processor has them: 64, the widest, but for tests of the narrower roads.
void limitStepWidth(std::size_t bytes);

// The widest steps this processor takes within that limit: 64, 32 or 16 bytes. A
// width of 32 or more promises the AVX2, POPCNT and BMI instructions.
std::size_t widestStepBytes();

// The longest an entry can be in the file: 15 pieces of 79 bytes.
constexpr std::size_t maxEntryBytes = maxFieldCount * (lineBufferSize - 1);

// One piece as a read with the 80-byte line buffer takes it: up to and including the
// next LF, at most 79 bytes. Its length, or 0 when the block does not hold all of it.
std::size_t pieceLength(const char* data, std::size_t size, std::size_t pos, bool ended);

// Stores a piece in field i of the entry as readEntry stores a line.
void storeField(EntryRecord* entry, int field, const char* piece, std::size_t length);
