// The list's order: entries sorted by their shown name, letter case aside. Names are
// compared eight bytes at a time as numbers, deeper bytes only where names share their
// first ones, so sorting a large book composes each name about once.
#include <algorithm>
#include <cstring>

#include "finder/shown_name.h"
#include "rndl/book.h"

namespace {

struct SortItem {
    std::uint64_t key;  // eight bytes of the folded name from the depth sorted on
    std::uint32_t entry;
};

std::uint64_t nameKey(const PhoneBook& book, int entry, int depth) {
    char name[shownNameSize];
    int length = foldedShownName(book, entry, name, sizeof name);
    std::uint64_t key = 0;
    for (int i = 0; i < 8; ++i) {
        int at = depth * 8 + i;
        key = (key << 8) | (at < length ? static_cast<unsigned char>(name[at]) : 0u);
    }
    return key;
}

bool keyBefore(const SortItem& a, const SortItem& b) {
    return a.key != b.key ? a.key < b.key : a.entry < b.entry;
}

void sortItems(const PhoneBook& book, SortItem* items, std::size_t count, int depth) {
    if (depth > 0) {
        for (std::size_t i = 0; i < count; ++i) items[i].key = nameKey(book, static_cast<int>(items[i].entry), depth);
    }
    std::sort(items, items + count, keyBefore);
    // Names that agree on these eight bytes and go on past them are told apart deeper.
    for (std::size_t run = 0; run < count;) {
        std::size_t end = run + 1;
        while (end < count && items[end].key == items[run].key) ++end;
        if (end - run > 1 && (items[run].key & 0xFF) != 0 && depth * 8 + 8 < shownNameSize)
            sortItems(book, items + run, end - run, depth + 1);
        run = end;
    }
}

int compareFolded(const char* name, int nameLength, const char* text, int textLength) {
    int common = nameLength < textLength ? nameLength : textLength;
    for (int i = 0; i < common; ++i) {
        unsigned char a = static_cast<unsigned char>(name[i]);
        unsigned char b = foldLetterCase(static_cast<unsigned char>(text[i]));
        if (a != b) return a < b ? -1 : 1;
    }
    return nameLength < textLength ? -1 : (nameLength > textLength ? 1 : 0);
}

}  // namespace

unsigned char foldLetterCase(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
    switch (c) {
        case 0x81: return 0x9A;  // ü
        case 0x82: return 0x90;  // é
        case 0x84: return 0x8E;  // ä
        case 0x86: return 0x8F;  // å
        case 0x87: return 0x80;  // ç
        case 0x91: return 0x92;  // æ
        case 0x94: return 0x99;  // ö
        case 0xA4: return 0xA5;  // ñ
        default: return c;
    }
}

int foldedShownName(const PhoneBook& book, int i, char* name, int size) {
    EntryRecord record;
    readEntryRecord(book, i, &record);
    int length = composeShownName(record, name, size);
    for (int at = 0; at < length; ++at) name[at] = static_cast<char>(foldLetterCase(static_cast<unsigned char>(name[at])));
    return length;
}

void sortBook(PhoneBook* book) {
    std::size_t count = static_cast<std::size_t>(entryCount(*book));
    std::vector<SortItem> items(count);
    for (std::size_t i = 0; i < count; ++i) items[i] = {nameKey(*book, static_cast<int>(i), 0), static_cast<std::uint32_t>(i)};
    sortItems(*book, items.data(), count, 0);
    book->sorted.resize(count);
    for (std::size_t i = 0; i < count; ++i) book->sorted[i] = items[i].entry;
}

int firstListPositionFrom(const PhoneBook& book, const char* text) {
    int textLength = static_cast<int>(std::strlen(text));
    int low = 0, high = static_cast<int>(book.sorted.size());
    while (low < high) {
        int middle = low + (high - low) / 2;
        char name[shownNameSize];
        int length = foldedShownName(book, static_cast<int>(book.sorted[static_cast<std::size_t>(middle)]), name, sizeof name);
        if (compareFolded(name, length, text, textLength) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

bool listNameBegins(const PhoneBook& book, int position, const char* text) {
    if (position < 0 || position >= static_cast<int>(book.sorted.size())) return false;
    char name[shownNameSize];
    int length = foldedShownName(book, static_cast<int>(book.sorted[static_cast<std::size_t>(position)]), name, sizeof name);
    int textLength = static_cast<int>(std::strlen(text));
    return length >= textLength && compareFolded(name, textLength, text, textLength) == 0;
}

int listPositionOf(const PhoneBook& book, int i) {
    for (std::size_t at = 0; at < book.sorted.size(); ++at) {
        if (static_cast<int>(book.sorted[at]) == i) return static_cast<int>(at);
    }
    return -1;
}
