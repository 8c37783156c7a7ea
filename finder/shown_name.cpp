#include "finder/shown_name.h"

#include <cstdio>
#include <cstring>

void copyField(const EntryRecord& entry, int offset, char* copy) {
    int length = fieldTextLength(entry, offset, fieldCopySize - 1);
    std::snprintf(copy, fieldCopySize, "%.*s", length, length ? entry.text + offset : "");
}

namespace {

// Appends what fits of text to name[0, size - 1).
int appendText(char* name, int at, int size, const char* text, int length) {
    int room = size - 1 - at;
    if (length > room) length = room;
    if (length > 0) std::memcpy(name + at, text, static_cast<std::size_t>(length));
    return at + (length > 0 ? length : 0);
}

}  // namespace

// Built by copying rather than formatting: the phone book manager composes the name of
// every entry of a book to sort it.
int composeShownName(const EntryRecord& entry, char* name, int size) {
    if (size <= 0) return 0;
    const NameComposition& composition = layoutInForce.name;
    int primaryLength = fieldTextLength(entry, composition.primaryOffset, fieldCopySize - 1);
    int secondaryLength = composition.secondaryOffset < 0
                              ? 0
                              : fieldTextLength(entry, composition.secondaryOffset, fieldCopySize - 1);
    int at = appendText(name, 0, size, entry.text + (primaryLength ? composition.primaryOffset : 0),
                        primaryLength);
    // A NUL separator ends the name where it stands, as it would end a formatted one.
    if (secondaryLength > 0 && composition.separator != '\0') {
        const char between[2] = {composition.separator, ' '};
        at = appendText(name, at, size, between, 2);
        at = appendText(name, at, size, entry.text + composition.secondaryOffset, secondaryLength);
    }
    name[at] = '\0';
    return at;
}
