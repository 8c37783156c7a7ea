// An entry's shown name and the text of one of its fields, as the result list shows
// them and the phone book manager sorts and lists them.
#pragma once

#include "finder/phone_book.h"

// A field's text as a string of its own: up to lineBufferSize - 1 characters, never
// read past the record's end.
constexpr int fieldCopySize = lineBufferSize;
void copyField(const EntryRecord& entry, int offset, char* copy);

// The two name fields, each up to 79 characters, the separator and a blank.
constexpr int shownNameSize = 2 * (fieldCopySize - 1) + 3;

// The primary name part; when the secondary one is not empty, the separator, a blank
// and the secondary part after it (in the default layout "Last, First").
// Returns the length of the name written (it may be cut to size - 1).
int composeShownName(const EntryRecord& entry, char* name, int size);
