// Finding where a book's entries begin in its bytes, as the name finder reads them: a
// line is cut into pieces of at most 79 bytes (the last ending at its LF, or at the end
// of the file), and an entry is so many pieces as the layout has fields. The search can
// go a part of the file at a time, as the file is read.
#pragma once

#include <cstddef>

#include "rndl/book.h"

// Where the byte-wise search for entries stands: the line it is in, how many pieces
// of the entry came before it, and the next 64-byte step.
struct EntrySearch {
    std::size_t fields;
    std::size_t lineStart;
    std::size_t piecesInEntry;
    std::size_t at;
};

// A search from the book's first entry, with the layout in force.
EntrySearch startEntrySearch(const PhoneBook& book);

// The entries whose 64-byte steps lie wholly below available; the bytes past the last
// whole step wait for more bytes, or for finishEntrySearch. untilHighByte: stops before
// a step that holds a byte above 127, for the character set to be looked at first.
void searchEntries(PhoneBook* book, EntrySearch* search, std::size_t available, bool untilHighByte);

// The entries in the bytes after the last step, once the whole file is there; sets
// entriesEnd and ends the list of starts.
void finishEntrySearch(PhoneBook* book, EntrySearch* search);

// Room in the list of starts for a file of this size, without counting its lines.
void reserveEntries(PhoneBook* book, std::size_t fileSize);

// The entries of all the book's bytes at once (a UTF-8 book's counted in characters);
// false when memory ran out.
bool findEntries(PhoneBook* book);
