/*
 * Changes entries of a book by cutting one range out of its bytes and putting others there, first
 * in the file and then in memory. The public calls pack their arguments into a Change and hand it
 * to applyChange, which holds the file lock while it compares identities, reads the book again if
 * the file differs, works out one Splice and writes the result. The same Splice then updates the
 * loaded bytes, the entry starts and the sorted list. When that update can't be made, the book is
 * read from the file again.
 */
#include "rndl/book_change.h"

#include <cstring>
#include <string>
#include <utility>

#include "dos/codepage_text.h"
#include "dos/file_lock.h"
#include "finder/entry_scan.h"
#include "finder/shown_name.h"

namespace {

enum ChangeKind { ADD, EDIT, DELETE };

// Borrows the caller's values, which must live until applyChange returns. The original bytes are a
// copy, because reading the book again releases the block they came from.
struct Change {
    ChangeKind kind;
    int entry;              // EDIT, DELETE: file order
    std::string original;   // EDIT, DELETE: the entry's bytes when the user chose it
    const EntryValues* values;
    int valueCount;         // ADD: the entries added, one after another
    const Utf8Values* utf8Values;  // ADD to a UTF-8 book: the values as they are to be written
};

// Where a change cuts the file and what it puts there.
struct Splice {
    // Offsets into the book's bytes before the change, with to just past the last byte cut. Both
    // are equal for an addition. They hold for file and memory alike only while the book's bytes
    // stay untouched between the two steps.
    std::size_t from, to;
    std::string insert;
    std::size_t entryOffset;  // where in insert an added entry begins
};

bool sameValues(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// A value as the file holds it: a UTF-8 book gets the characters in UTF-8.
std::string storedForm(const PhoneBook& book, const char* value) {
    return book.utf8 ? dos::utf8OfCp437(value, std::strlen(value)) : std::string(value);
}

std::string newEntryBytes(const PhoneBook& book, const EntryValues& values, const Utf8Values* utf8 = nullptr) {
    std::string bytes;
    for (int field = 0; field < book.layout.fields.fieldCount; ++field) {
        // These values are written as given, without fitValue, so the caller must already have cut
        // them to one line each.
        if (utf8 && book.utf8) {
            bytes += utf8->field[field] + book.lineEnd;
            continue;
        }
        char value[fieldValueSize];
        std::memcpy(value, values.field[field], sizeof value);
        value[fieldValueSize - 1] = '\0';
        // Fitting comes before conversion: here a character is still one byte, so the capacity
        // counts characters even if the UTF-8 form grows longer.
        fitValue(book, field, value);
        bytes += storedForm(book, value);
        bytes += book.lineEnd;
    }
    return bytes;
}

// Walks the old entry's pieces alongside the new values, so that each field is either copied byte
// for byte or written anew.
std::string editedEntryBytes(const PhoneBook& book, int entry, const EntryValues& values) {
    EntryValues before;
    readEntryValues(book, entry, &before);
    const char* data = entryBytes(book, entry);
    std::size_t size = entryLength(book, entry);
    std::string bytes;
    std::size_t at = 0;
    for (int field = 0; field < book.layout.fields.fieldCount; ++field) {
        std::size_t length = bookPieceLength(book, data, size, at);
        char value[fieldValueSize];
        std::memcpy(value, values.field[field], sizeof value);
        value[fieldValueSize - 1] = '\0';
        // Compared before fitting, and in the form the user was shown. An untouched field thus
        // keeps characters code page 437 lacks, and its own line end or the lack of one.
        if (sameValues(value, before.field[field])) {
            bytes.append(data + at, length);
        } else {
            fitValue(book, field, value);
            bytes += storedForm(book, value);
            bytes += book.lineEnd;
        }
        // Moves on by the old piece's length even when the field was rewritten, since at counts in
        // the old bytes.
        at += length;
    }
    return bytes;
}

// The entry the change was meant for in a book read again: the one at the same place
// if its bytes are the same, else the first with the same bytes; -1 when none is.
int findAgain(const PhoneBook& book, const Change& change) {
    int count = entryCount(book);
    auto matches = [&](int i) {
        return entryLength(book, i) == change.original.size() &&
               std::memcmp(entryBytes(book, i), change.original.data(), change.original.size()) == 0;
    };
    if (change.entry < count && matches(change.entry)) return change.entry;
    for (int i = 0; i < count; ++i) {
        if (matches(i)) return i;
    }
    return -1;
}

Splice spliceFor(const PhoneBook& book, const Change& change) {
    if (change.kind == ADD) {
        std::size_t at = book.entriesEnd;
        std::string insert;
        // A last line without its line end gets one, or the new entry would join it.
        if (at > 0 && book.bytes[at - 1] != '\n') insert = book.lineEnd;
        // With a book of 100 bytes ending without a line feed and CR LF line ends, insert starts
        // with 2 bytes, so the new entry begins at 100 + 2 = 102.
        std::size_t entryOffset = insert.size();
        for (int i = 0; i < change.valueCount; ++i)
            insert += newEntryBytes(book, change.values[i], change.utf8Values ? &change.utf8Values[i] : nullptr);
        return {at, at, insert, entryOffset};
    }
    std::size_t from = static_cast<std::size_t>(book.entryStart[static_cast<std::size_t>(change.entry)]);
    std::size_t to = from + entryLength(book, change.entry);
    if (change.kind == DELETE) return {from, to, "", 0};
    return {from, to, editedEntryBytes(book, change.entry, *change.values), 0};
}

// Writes the whole book anew: the bytes before the cut, the insert, and the bytes after the cut.
bool writeSpliced(const PhoneBook& book, const Splice& splice) {
    dos::FileHandle file{dos::openFileReplacing(book.fileName)};
    if (!file) return false;
    struct Part {
        const char* bytes;
        std::size_t length;
    };
    const Part parts[] = {
        {book.bytes, splice.from},
        {splice.insert.data(), splice.insert.size()},
        {book.bytes + splice.to, book.size - splice.to},
    };
    for (const Part& part : parts) {
        if (!dos::writeAll(file.get(), part.bytes, part.length)) return false;
    }
    // The handle gives the file up first, so that it is closed once and a failure on closing
    // counts as a failed write.
    return dos::closeFile(file.release()) == 0;
}

// Where entry e (not in the list) belongs: after every name below its own, and after
// equal names of entries before it in the file.
int listPositionFor(const PhoneBook& book, int e) {
    // A binary search, so the list must already be in this order, and the entry's bytes and start
    // must be up to date. For entry 1, SMITH, in a list 2 ADAMS, 0 SMITH, 3 SMITH, the search
    // passes 0, stops before 3 and gives position 2.
    char name[shownNameSize];
    int length = foldedShownName(book, e, name, sizeof name);
    int low = 0, high = static_cast<int>(book.sorted.size());
    while (low < high) {
        int middle = low + (high - low) / 2;
        int other = static_cast<int>(book.sorted[static_cast<std::size_t>(middle)]);
        char otherName[shownNameSize];
        int otherLength = foldedShownName(book, other, otherName, sizeof otherName);
        int common = length < otherLength ? length : otherLength;
        int order = std::memcmp(otherName, name, static_cast<std::size_t>(common));
        // When one name begins the other, the shorter comes first: SMIT before SMITH.
        if (order == 0) order = otherLength < length ? -1 : (otherLength > length ? 1 : 0);
        if (order < 0 || (order == 0 && other < e))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void removeFromList(PhoneBook* book, int e) {
    int position = listPositionOf(*book, e);
    if (position >= 0) book->sorted.erase(book->sorted.begin() + position);
}

// The book in memory as the file now is; false when memory ran out (the caller then
// reads the book again).
bool applyInMemory(PhoneBook* book, const Change& change, const Splice& splice, int* entry) {
    // Only a single addition is followed in memory.
    if (change.kind == ADD && change.valueCount != 1) return false;  // read again instead
    std::size_t removed = splice.to - splice.from;
    std::size_t added = splice.insert.size();
    std::size_t newSize = book->size - removed + added;
    // Growing copies the old size's bytes, so it must come before size is changed. One byte beyond
    // the text is kept spare.
    if (newSize + 1 > book->capacity && !growBookBytes(book, newSize + 1)) return false;
    // The tail moves before the insert is copied in, or a longer insert would overwrite it. Source
    // and target may overlap, hence memmove.
    std::memmove(book->bytes + splice.from + added, book->bytes + splice.to, book->size - splice.to);
    std::memcpy(book->bytes + splice.from, splice.insert.data(), added);
    book->size = newSize;
    long long shift = static_cast<long long>(added) - static_cast<long long>(removed);
    book->entriesEnd = static_cast<std::size_t>(static_cast<long long>(book->entriesEnd) + shift);

    try {
        if (change.kind == ADD) {
            int e = entryCount(*book);
            // The last element of entryStart marks the end of the entries. It becomes the new
            // entry's start, and a new end is pushed after it; listPositionFor needs both to read
            // the name.
            book->entryStart.back() = splice.from + splice.entryOffset;
            book->entryStart.push_back(book->entriesEnd);
            book->sorted.insert(book->sorted.begin() + listPositionFor(*book, e), static_cast<std::uint32_t>(e));
            *entry = e;
            return true;
        }
        removeFromList(book, change.entry);
        std::size_t e = static_cast<std::size_t>(change.entry);
        // Runs through the end mark too. Deleting entry 1 from starts 0, 40, 90, 120 shifts by -50
        // to 0, 40, 40, 70, and erasing element 1 leaves 0, 40, 70.
        for (std::size_t i = e + 1; i < book->entryStart.size(); ++i)
            book->entryStart[i] = static_cast<std::uint64_t>(static_cast<long long>(book->entryStart[i]) + shift);
        if (change.kind == DELETE) {
            book->entryStart.erase(book->entryStart.begin() + static_cast<long>(e));
            // Later entries move up one number in file order; their order in the list is
            // unaffected.
            for (std::uint32_t& listed : book->sorted) {
                if (listed > e) --listed;
            }
            *entry = -1;
            return true;
        }
        // Inserted anew even if the name is the same; no other entry's number changes.
        book->sorted.insert(book->sorted.begin() + listPositionFor(*book, change.entry),
                            static_cast<std::uint32_t>(change.entry));
        *entry = change.entry;
        return true;
    } catch (...) {
        // The book may be half updated here, which is harmless only because the caller replaces it
        // from the file.
        return false;
    }
}

// Loads into a second book, so the present one survives a failed read. A missing file counts as
// success and gives a new, empty book.
int reload(PhoneBook* book) {
    PhoneBook* fresh = new PhoneBook;
    int loaded = loadBook(book->fileName, fresh);
    if (loaded != BOOK_LOADED && loaded != BOOK_MISSING) {
        releaseBook(fresh);
        delete fresh;
        // Loading sets the shared layout, so a failed attempt has to put back the one this book
        // uses.
        layoutInForce = book->layout;
        return loaded;
    }
    releaseBook(book);
    *book = std::move(*fresh);
    // The block now belongs to book alone.
    fresh->bytes = nullptr;
    delete fresh;
    return BOOK_LOADED;
}

int applyChange(PhoneBook* book, Change change, int* entry) {
    dos::FileIdentity current{};
    dos::FileLock* lock = dos::lockForUpdate(book->fileName, &current);
    if (!lock) return CHANGE_NOT_WRITTEN;
    bool reloaded = false;
    // Compared under the lock, so no other writer that takes it can slip in between this check and
    // the write.
    if (!dos::sameIdentity(current, book->identity)) {
        if (reload(book) != BOOK_LOADED) {
            dos::unlockFile(lock);
            return CHANGE_BOOK_UNREADABLE;
        }
        reloaded = true;
        if (change.kind != ADD) {
            change.entry = findAgain(*book, change);
            if (change.entry < 0) {
                dos::unlockFile(lock);
                return CHANGE_ENTRY_GONE;
            }
        }
    }
    // Counted after any reload, so it is the file's present number of entries that decides.
    if (change.kind == DELETE && entryCount(*book) == 1 && !book->hasDescriptor) {
        dos::unlockFile(lock);
        return CHANGE_REFUSED;
    }
    Splice splice = spliceFor(*book, change);
    if (!writeSpliced(*book, splice)) {
        dos::unlockFile(lock);
        return CHANGE_NOT_WRITTEN;
    }
    // Taken before unlocking, so that another writer's later version isn't recorded as this one.
    dos::FileIdentity written{};
    dos::identifyFile(book->fileName, &written);
    dos::unlockFile(lock);
    book->identity = written;
    if (!applyInMemory(book, change, splice, entry)) {
        *entry = -1;
        // This reading comes after the write and doesn't turn the result into
        // CHANGE_WRITTEN_AFTER_RELOAD.
        if (reload(book) != BOOK_LOADED) return CHANGE_BOOK_UNREADABLE;
    }
    return reloaded ? CHANGE_WRITTEN_AFTER_RELOAD : CHANGE_WRITTEN;
}

}  // namespace

void fitValue(const PhoneBook& book, int field, char* value) {
    int capacity = fieldCapacity(book, field);
    int length = 0;
    for (; value[length] != '\0' && length < capacity; ++length) {
        // The cast keeps code page 437 characters above 127 from counting as negative and being
        // blanked. With capacity 3, "A\nBC" becomes "A B".
        if (static_cast<unsigned char>(value[length]) < 32) value[length] = ' ';
    }
    value[length] = '\0';
}

int addEntry(PhoneBook* book, const EntryValues& values, int* entry) {
    return applyChange(book, {ADD, -1, "", &values, 1, nullptr}, entry);
}

int addEntries(PhoneBook* book, const EntryValues* values, int count, const Utf8Values* utf8) {
    int ignored = -1;
    return applyChange(book, {ADD, -1, "", values, count, utf8}, &ignored);
}

int editEntry(PhoneBook* book, int* entry, const EntryValues& values) {
    // The bytes are taken before the lock, as they identify the entry if the book has to be read
    // again. *entry stays as it was when nothing is written.
    Change change{EDIT, *entry, std::string(entryBytes(*book, *entry), entryLength(*book, *entry)), &values, 1, nullptr};
    return applyChange(book, change, entry);
}

int deleteEntry(PhoneBook* book, int entry) {
    int ignored = -1;
    Change change{DELETE, entry, std::string(entryBytes(*book, entry), entryLength(*book, entry)), nullptr, 0, nullptr};
    return applyChange(book, change, &ignored);
}

bool bookChangedOnDisk(const PhoneBook& book) {
    dos::FileIdentity now{};
    // A file that can't be identified counts as changed. No lock is held, so the answer may be
    // outdated at once; applyChange compares again for itself.
    return dos::identifyFile(book.fileName, &now) != 0 || !dos::sameIdentity(now, book.identity);
}
