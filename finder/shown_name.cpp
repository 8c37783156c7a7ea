#include "finder/shown_name.h"

#include <cstdio>

void copyField(const EntryRecord& entry, int offset, char* copy) {
    int length = fieldTextLength(entry, offset, fieldCopySize - 1);
    std::snprintf(copy, fieldCopySize, "%.*s", length, length ? entry.text + offset : "");
}

void composeShownName(const EntryRecord& entry, char* name, int size) {
    const NameComposition& composition = layoutInForce.name;
    char primary[fieldCopySize];
    char secondary[fieldCopySize] = "";
    copyField(entry, composition.primaryOffset, primary);
    if (composition.secondaryOffset >= 0) copyField(entry, composition.secondaryOffset, secondary);
    if (secondary[0] == '\0') {
        std::snprintf(name, static_cast<std::size_t>(size), "%s", primary);
    } else {
        std::snprintf(name, static_cast<std::size_t>(size), "%s%c %s", primary,
                      composition.separator, secondary);
    }
}
