// The list's order: entries sorted by their shown name, letter case aside. Names are
// compared eight bytes at a time as numbers, deeper bytes only where names share their
// first ones, so sorting a large book composes each name about once.
#include <algorithm>
#include <cstring>

#include "dos/codepage.h"
#include "finder/entry_scan.h"
#include "finder/shown_name.h"
#include "rndl/book.h"

namespace {

// Letter case set aside as DOS compares names, a table look-up a byte: every name of
// the book goes through it.
struct FoldTable {
    unsigned char capital[256];
    FoldTable() {
        for (int c = 0; c < 256; ++c) capital[c] = dos::cp437Capital(static_cast<unsigned char>(c));
    }
};

// Built before main, so a look-up costs no check of whether it has been.
const FoldTable foldTable;

inline unsigned char folded(unsigned char c) { return foldTable.capital[c]; }

// Twelve bytes, not sixteen: a million of them are what sorting costs in memory.
#pragma pack(push, 4)
struct SortItem {
    std::uint64_t key;  // eight bytes of the folded name from the depth sorted on
    std::uint32_t entry;
};
#pragma pack(pop)
static_assert(sizeof(SortItem) == 12);

std::uint64_t keyAt(const char* name, int length, int depth) {
    std::uint64_t key = 0;
    for (int i = 0; i < 8; ++i) {
        int at = depth * 8 + i;
        key = (key << 8) | (at < length ? static_cast<unsigned char>(name[at]) : 0u);
    }
    return key;
}

std::uint64_t nameKey(const PhoneBook& book, int entry, int depth) {
    char name[shownNameSize];
    int length = foldedShownName(book, entry, name, sizeof name);
    return keyAt(name, length, depth);
}

// The second eight bytes of every name, taken in the same pass as the first: the
// names that share their first ones are then told apart without going back to their
// entries one by one, all over the book.
struct SortKeys {
    const PhoneBook& book;
    const std::vector<std::uint64_t>& second;
};

bool keyBefore(const SortItem& a, const SortItem& b) {
    return a.key != b.key ? a.key < b.key : a.entry < b.entry;
}

void sortItems(const SortKeys& keys, SortItem* items, std::size_t count, int depth) {
    const PhoneBook& book = keys.book;
    if (depth == 1) {
        for (std::size_t i = 0; i < count; ++i) items[i].key = keys.second[items[i].entry];
    } else if (depth > 1) {
        for (std::size_t i = 0; i < count; ++i) items[i].key = nameKey(book, static_cast<int>(items[i].entry), depth);
    }
    std::sort(items, items + count, [](const SortItem& a, const SortItem& b) { return keyBefore(a, b); });
    // Names that agree on these eight bytes and go on past them are told apart deeper.
    for (std::size_t run = 0; run < count;) {
        std::size_t end = run + 1;
        while (end < count && items[end].key == items[run].key) ++end;
        if (end - run > 1 && (items[run].key & 0xFF) != 0 && depth * 8 + 8 < shownNameSize)
            sortItems(keys, items + run, end - run, depth + 1);
        run = end;
    }
}

int compareFolded(const char* name, int nameLength, const char* text, int textLength) {
    int common = nameLength < textLength ? nameLength : textLength;
    for (int i = 0; i < common; ++i) {
        unsigned char a = static_cast<unsigned char>(name[i]);
        unsigned char b = folded(static_cast<unsigned char>(text[i]));
        if (a != b) return a < b ? -1 : 1;
    }
    return nameLength < textLength ? -1 : (nameLength > textLength ? 1 : 0);
}

}  // namespace

namespace {

// One piece of a line as the name finder reads it (up to its LF, at most 79 bytes)
// and the text the record keeps of it: less its line end, up to a NUL, at most the
// field's length. One pass, for the short lines of names.
std::size_t scanPiece(const PhoneBook& book, int field, const char* data, std::size_t size, int* textLength) {
    std::size_t limit = size < lineBufferSize - 1 ? size : lineBufferSize - 1;
    std::size_t piece = limit, text = limit;
    for (std::size_t i = 0; i < limit; ++i) {
        char c = data[i];
        if (c == '\0' && text == limit) text = i;
        if (c == '\n') {
            piece = i + 1;
            if (text > i) text = i;
            break;
        }
    }
    while (text > 0 && (data[text - 1] == '\r' || data[text - 1] == '\n')) --text;
    std::size_t most = static_cast<std::size_t>(book.layout.fields.length[field]);
    if (most > fieldCopySize - 1) most = fieldCopySize - 1;
    *textLength = static_cast<int>(text < most ? text : most);
    return piece;
}

int appendFolded(char* name, int at, int size, const char* text, int length) {
    for (int i = 0; i < length && at < size - 1; ++i) name[at++] = static_cast<char>(folded(static_cast<unsigned char>(text[i])));
    return at;
}

// The shown name without building the whole record, for a layout whose name parts
// begin at fields (as they do but in odd descriptors); false for any other layout.
bool foldedNameFromPieces(const PhoneBook& book, int i, char* name, int size, int* length) {
    const NameComposition& composition = book.layout.name;
    int primary = fieldAtRecordOffset(book, composition.primaryOffset);
    int secondary = composition.secondaryOffset < 0 ? -2 : fieldAtRecordOffset(book, composition.secondaryOffset);
    if (book.utf8 || primary < 0 || secondary == -1) return false;
    const char* data = entryBytes(book, i);
    std::size_t bytes = entryLength(book, i);
    const char* text[2] = {"", ""};
    int textLength[2] = {0, 0};
    int last = primary > secondary ? primary : secondary;
    std::size_t at = 0;
    for (int field = 0; field <= last; ++field) {
        int kept = 0;
        std::size_t piece = scanPiece(book, field, data + at, bytes - at, &kept);
        for (int part = 0; part < 2; ++part) {
            if (field == (part == 0 ? primary : secondary)) {
                text[part] = data + at;
                textLength[part] = kept;
            }
        }
        at += piece;
    }
    int written = appendFolded(name, 0, size, text[0], textLength[0]);
    if (textLength[1] > 0 && composition.separator != '\0') {
        const char between[2] = {composition.separator, ' '};
        written = appendFolded(name, written, size, between, 2);
        written = appendFolded(name, written, size, text[1], textLength[1]);
    }
    name[written] = '\0';
    *length = written;
    return true;
}

}  // namespace

int foldedShownName(const PhoneBook& book, int i, char* name, int size) {
    int length = 0;
    if (foldedNameFromPieces(book, i, name, size, &length)) return length;
    EntryRecord record;
    readEntryRecord(book, i, &record);
    length = composeShownName(record, name, size);
    for (int at = 0; at < length; ++at) name[at] = static_cast<char>(folded(static_cast<unsigned char>(name[at])));
    return length;
}

void sortBook(PhoneBook* book) {
    std::size_t count = static_cast<std::size_t>(entryCount(*book));
    std::vector<SortItem> items(count);
    {
        std::vector<std::uint64_t> second(count);
        for (std::size_t i = 0; i < count; ++i) {
            char name[shownNameSize];
            int length = foldedShownName(*book, static_cast<int>(i), name, sizeof name);
            items[i] = {keyAt(name, length, 0), static_cast<std::uint32_t>(i)};
            second[i] = keyAt(name, length, 1);
        }
        sortItems(SortKeys{*book, second}, items.data(), count, 0);
    }
    book->sorted.resize(count);
    for (std::size_t i = 0; i < count; ++i) book->sorted[i] = items[i].entry;
    book->fullyOrdered = true;
}

namespace {

// A bound that no entry's first eight bytes of folded name lie below, taken from its
// first field alone where the name begins with that field: those bytes as far as the
// field's text surely goes, then zeros. An entry whose bound lies above a name's
// first eight bytes comes after that name, without its name being composed.
std::uint64_t keyBound(const PhoneBook& book, int i, bool nameBeginsTheEntry) {
    if (!nameBeginsTheEntry) {
        char name[shownNameSize];
        int length = foldedShownName(book, i, name, sizeof name);
        return keyAt(name, length, 0);
    }
    const unsigned char* data = reinterpret_cast<const unsigned char*>(entryBytes(book, i));
    std::size_t most = entryLength(book, i);
    std::size_t fieldLength = static_cast<std::size_t>(book.layout.fields.length[0]);
    if (most > fieldLength) most = fieldLength;
    if (most > 8) most = 8;
    std::uint64_t key = 0;
    std::size_t at = 0;
    // A control byte ends the text or is in it: either way the bytes before it are
    // the name's own, and zeros after them stay below whatever follows.
    for (; at < most && data[at] >= ' '; ++at) key = (key << 8) | folded(data[at]);
    return at == 0 ? 0 : key << (8 * (8 - at));
}

// Whether the entry with this name comes before the row in the list.
bool listedBefore(const char* name, int length, std::uint32_t entry, const FirstRow& row) {
    int common = length < row.length ? length : row.length;
    int order = std::memcmp(name, row.name, static_cast<std::size_t>(common));
    if (order == 0) order = length < row.length ? -1 : (length > row.length ? 1 : 0);
    return order < 0 || (order == 0 && entry < row.entry);
}

}  // namespace

void startFirstRows(const PhoneBook& book, int rows, FirstRows* first) {
    first->wanted = static_cast<std::size_t>(rows > 0 ? rows : 1);
    int primary = fieldAtRecordOffset(book, book.layout.name.primaryOffset);
    first->nameBeginsTheEntry = primary == 0 && !book.utf8;
    first->rows.clear();
    first->rows.reserve(first->wanted);
    first->lastKey = 0;
    first->next = 0;
}

void gatherFirstRows(const PhoneBook& book, std::size_t end, FirstRows* first) {
    // The smallest names so far, in list order; once there are enough, an entry must
    // come before the last of them to join.
    std::vector<FirstRow>& rows = first->rows;
    const std::size_t wanted = first->wanted;
    const bool nameFirst = first->nameBeginsTheEntry && book.layout.fields.length[0] > 0;
    for (std::size_t i = first->next; i < end; ++i) {
        int e = static_cast<int>(i);
        if (rows.size() == wanted) {
            // Most entries are passed over on their first byte alone, which is where
            // their bound's top byte comes from (the text is never empty before it).
            unsigned char lead = static_cast<unsigned char>(*entryBytes(book, e));
            if (nameFirst && lead >= ' ' && folded(lead) > first->lastKey >> 56) continue;
            if (keyBound(book, e, first->nameBeginsTheEntry) > first->lastKey) continue;
        }
        FirstRow row;
        row.entry = static_cast<std::uint32_t>(i);
        row.length = foldedShownName(book, e, row.name, sizeof row.name);
        if (rows.size() == wanted) {
            if (!listedBefore(row.name, row.length, row.entry, rows.back())) continue;
            rows.pop_back();
        }
        std::size_t at = rows.size();
        while (at > 0 && listedBefore(row.name, row.length, row.entry, rows[at - 1])) --at;
        rows.insert(rows.begin() + static_cast<long>(at), row);
        if (rows.size() == wanted) first->lastKey = keyAt(rows.back().name, rows.back().length, 0);
    }
    if (end > first->next) first->next = end;
}

void takeFirstRows(PhoneBook* book, FirstRows* first) {
    if (static_cast<std::size_t>(entryCount(*book)) <= first->wanted) {
        sortBook(book);
        return;
    }
    book->sorted.clear();
    for (const FirstRow& row : first->rows) book->sorted.push_back(row.entry);
    book->fullyOrdered = false;
}

void orderFirstRows(PhoneBook* book, int rows) {
    FirstRows first;
    startFirstRows(*book, rows, &first);
    if (static_cast<std::size_t>(entryCount(*book)) > first.wanted)
        gatherFirstRows(*book, static_cast<std::size_t>(entryCount(*book)), &first);
    takeFirstRows(book, &first);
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
