// Adding, changing and deleting entries. Each change is written at once, as one
// replacing write, with the book locked against other writers; the descriptor, the
// order and the bytes of every other entry stay as they were. When another program
// changed the file after it was read, the book is read again and the change made on
// what is there now.
#pragma once

#include <string>

#include "rndl/book.h"

enum ChangeResult : int {
    CHANGE_WRITTEN = 0,
    CHANGE_WRITTEN_AFTER_RELOAD = 1,  // the book was read again first
    CHANGE_ENTRY_GONE = 2,            // read again: the entry is no longer there; nothing written
    CHANGE_NOT_WRITTEN = 3,           // the file could not be written; the book is as before
    CHANGE_BOOK_UNREADABLE = 4,       // read again: the file can no longer be read
    CHANGE_REFUSED = 5,               // it would leave a file the name finder can't read
};

// Fields' values go into the file with control characters as blanks and cut to the
// field's capacity, so each stays one line within the field's length.
void fitValue(const PhoneBook& book, int field, char* value);

// The new entry goes after the last one. *entry: its number in file order.
int addEntry(PhoneBook* book, const EntryValues& values, int* entry);

// An entry's values in UTF-8, for a UTF-8 book to keep characters that code page 437
// lacks; each already one line within its field's characters.
struct Utf8Values {
    std::string field[maxFieldCount];
};

// All of them after the last entry, in one write; the book is read again after it.
// A UTF-8 book takes utf8 (when given, one for each) instead of the values.
int addEntries(PhoneBook* book, const EntryValues* values, int count, const Utf8Values* utf8 = nullptr);

// Fields whose value did not change keep their bytes. *entry: the entry's number now
// (the book may have been read again).
int editEntry(PhoneBook* book, int* entry, const EntryValues& values);

int deleteEntry(PhoneBook* book, int entry);

// Whether the file is still the version the book was read from.
bool bookChangedOnDisk(const PhoneBook& book);
