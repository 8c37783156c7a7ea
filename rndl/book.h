// A phone book as the manager holds it: the file's bytes as they were read, where each
// entry lies in them, and the order in which the list shows the entries. Entries are
// found exactly as the name finder finds them, so what the manager lists is what
// GLIMPSER searches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dos/files.h"
#include "dos/large_block.h"
#include "finder/data_file.h"
#include "finder/phone_book.h"
#include "finder/shown_name.h"

// A field's value as it can be written: at most one line of the file.
constexpr int fieldValueSize = lineBufferSize;

struct EntryValues {
    char field[maxFieldCount][fieldValueSize];
};

// A field's label: the descriptor's name for it, or the default layout's.
constexpr int fieldLabelSize = 28;

struct PhoneBook {
    char fileName[pbkNameSize];  // the DOS name it is read from and written to
    char* bytes;                 // the whole file (dos/large_block.h)
    std::size_t size;
    std::size_t capacity;        // the block bytes lies in
    std::size_t entriesStart;  // the first byte after the descriptor
    std::size_t entriesEnd;    // after the last complete entry; what follows is kept as it stands
    dos::LargeVector<std::uint64_t> entryStart;  // file order, one more than there are entries
    std::vector<std::uint32_t> sorted;      // the list's order, as file-order numbers
    bool fullyOrdered;  // false: sorted holds only the list's first rows (loadBookFirstRows)
    PhoneBookLayout layout;
    char label[maxFieldCount][fieldLabelSize];
    bool hasDescriptor;
    bool utf8;        // the book's character set (finder/book_charset.h); values are shown in CP437
    char lineEnd[3];  // the file's own: CR LF, or LF
    dos::FileIdentity identity;  // the version of the file the bytes are
};

enum BookLoadResult : int {
    BOOK_LOADED = 0,
    BOOK_MISSING = 1,     // no such file
    BOOK_UNREADABLE = 2,  // the name finder could not read it either
    BOOK_NO_MEMORY = 3,
};

// Reads the whole file. A file of no bytes is an empty book of the default layout, and
// so is a book that does not exist (BOOK_MISSING, for the caller to offer creating it).
// The layout in force becomes the book's.
int loadBook(const char* fileName, PhoneBook* book);

// As loadBook, but only the list's first rows are put in order, which takes one pass
// over the names instead of a sort: enough to show the list's top at once.
// finishOrder then orders the rest.
int loadBookFirstRows(const char* fileName, PhoneBook* book, int rows);

// Puts the whole list in order after loadBookFirstRows; false when memory ran out (the
// list then still holds only its first rows).
bool finishOrder(PhoneBook* book);

// An empty book of the default layout, no descriptor, CR LF line ends, not yet written.
void startNewBook(const char* fileName, PhoneBook* book);

void releaseBook(PhoneBook* book);

// Moves the book's bytes into a block of at least bytes; false when memory ran out
// (the book is then as it was).
bool growBookBytes(PhoneBook* book, std::size_t bytes);

int entryCount(const PhoneBook& book);

// The bytes of entry i (file order), line ends included.
// Inline: sorting a large book asks for every entry's.
inline const char* entryBytes(const PhoneBook& book, int i) { return book.bytes + book.entryStart[static_cast<std::size_t>(i)]; }
inline std::size_t entryLength(const PhoneBook& book, int i) {
    std::size_t at = static_cast<std::size_t>(i);
    return static_cast<std::size_t>(book.entryStart[at + 1] - book.entryStart[at]);
}

// One piece of the entry bytes at data[at] as the book's reader takes it (a line, or 79
// bytes of it; in a UTF-8 book 79 characters).
std::size_t bookPieceLength(const PhoneBook& book, const char* data, std::size_t size, std::size_t at);

// Whether field of entry i holds characters that code page 437 lacks (a UTF-8 book's
// "?"): a new value typed there replaces them.
bool fieldHasUnshownCharacters(const PhoneBook& book, int i, int field);

// The field's text in UTF-8 as the file holds it (a UTF-8 book's own bytes).
std::string fieldTextUtf8(const PhoneBook& book, int i, int field);

// The entry read into a record as the name finder reads it.
void readEntryRecord(const PhoneBook& book, int i, EntryRecord* record);

// The entry's fields, each as its own text.
void readEntryValues(const PhoneBook& book, int i, EntryValues* values);

// The most characters field i takes in this book: its length, and never more than a
// line of the file holds with its line end.
int fieldCapacity(const PhoneBook& book, int field);

// The field that lies at a record offset; -1 when none begins there.
int fieldAtRecordOffset(const PhoneBook& book, int offset);

// Sorts the list by shown name, letter case aside (file order among equal names).
void sortBook(PhoneBook* book);

// Puts only the list's first rows in order, as sortBook would order them.
void orderFirstRows(PhoneBook* book, int rows);

// The list's first rows gathered a few entries at a time, while the book is still
// being read: the entries looked at so far, and the smallest names among them.
struct FirstRow {
    std::uint32_t entry;
    int length;
    char name[shownNameSize];
};

struct FirstRows {
    std::size_t wanted;
    bool nameBeginsTheEntry;  // an entry's first bytes bound its name from below
    std::vector<FirstRow> rows;  // in list order
    std::uint64_t lastKey;       // the last row's first eight bytes, once there are enough
    std::size_t next;            // the first entry not yet looked at
};

void startFirstRows(const PhoneBook& book, int rows, FirstRows* first);
// Looks at the entries from first->next up to (not including) entry end.
void gatherFirstRows(const PhoneBook& book, std::size_t end, FirstRows* first);
// Makes the rows gathered from every entry the list (or sorts a book of no more
// entries than rows).
void takeFirstRows(PhoneBook* book, FirstRows* first);

// The file is read this many bytes at a time, each part looked through while it is
// still in the processor's cache; tests make the parts small to try their borders.
constexpr std::size_t defaultLoadPartBytes = std::size_t{1} << 20;
void setLoadPartBytes(std::size_t bytes);

// The shown name of entry i with letter case folded, for comparing; its length.
int foldedShownName(const PhoneBook& book, int i, char* name, int size);

// The first list position whose shown name, case aside, is not below the text; the
// number of entries when every name is below it.
int firstListPositionFrom(const PhoneBook& book, const char* text);

// Whether the shown name at the list position begins with the text, case aside.
bool listNameBegins(const PhoneBook& book, int position, const char* text);

// The list position of entry i (file order); -1 when there is no such entry.
int listPositionOf(const PhoneBook& book, int i);

