// Reading a book whole: the descriptor through the name finder's reader, then the file
// in parts, each looked through while it is fresh: its character set, its entries
// (rndl/entry_search.h), and the list's first rows.
#include <cstdio>
#include <cstring>
#include <new>

#include "dos/codepage_text.h"
#include "dos/dos_error.h"
#include "dos/large_block.h"
#include "finder/book_charset.h"
#include "finder/entry_scan.h"
#include "rndl/book.h"
#include "rndl/entry_search.h"

namespace {

void clearBook(PhoneBook* book, const char* fileName) {
    std::snprintf(book->fileName, sizeof book->fileName, "%s", fileName);
    book->bytes = nullptr;
    book->size = book->capacity = 0;
    book->entriesStart = book->entriesEnd = 0;
    book->entryStart.clear();
    book->sorted.clear();
    book->fullyOrdered = true;
    book->hasDescriptor = false;
    book->utf8 = false;
    std::snprintf(book->lineEnd, sizeof book->lineEnd, "\r\n");
    book->identity = dos::FileIdentity{};
}

// The line end of the file's first line; CR LF for a file with none.
void takeLineEnd(PhoneBook* book) {
    const void* lf = book->size ? std::memchr(book->bytes, '\n', book->size) : nullptr;
    if (!lf) return;
    std::size_t at = static_cast<std::size_t>(static_cast<const char*>(lf) - book->bytes);
    std::snprintf(book->lineEnd, sizeof book->lineEnd, "%s", at > 0 && book->bytes[at - 1] == '\r' ? "\r\n" : "\n");
}

constexpr const char* defaultLabels[] = {
    "Last name", "First name", "Street", "City", "State", "ZIP code", "Country", "Phone 1", "Phone 2", "Note",
};

void takeLabels(PhoneBook* book) {
    for (int i = 0; i < maxFieldCount; ++i) {
        std::snprintf(book->label[i], fieldLabelSize, "%s", i < 10 ? defaultLabels[i] : "");
    }
    if (!book->hasDescriptor) return;
    // The descriptor's field lines follow its header and count lines: "LENGTH NAME".
    // When its groups gave way to the default layout, its lengths are not the layout's
    // and the default labels stay.
    char names[maxFieldCount][fieldLabelSize];
    int fields = book->layout.fields.fieldCount;
    std::size_t at = 0;
    for (int line = 0; line < 2 + fields; ++line) {
        if (at >= book->entriesStart) return;
        const char* start = book->bytes + at;
        const void* lf = std::memchr(start, '\n', book->entriesStart - at);
        std::size_t length = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - start) : book->entriesStart - at;
        at += length + 1;
        char text[lineBufferSize];
        std::snprintf(text, sizeof text, "%.*s", static_cast<int>(length < sizeof text ? length : sizeof text - 1), start);
        stripLineEnd(text);
        if (line == 1 && readNumber(text) != fields) return;
        if (line < 2) continue;
        if (readNumber(text) != book->layout.fields.length[line - 2]) return;
        const char* name = std::strchr(text, ' ');
        name = name ? name + 1 : "";
        while (*name != '\0' && (*name < '!' || *name > '~')) ++name;
        std::snprintf(names[line - 2], fieldLabelSize, "%s", name);
    }
    for (int i = 0; i < maxFieldCount; ++i)
        std::snprintf(book->label[i], fieldLabelSize, "%.*s", fieldLabelSize - 1, i < fields ? names[i] : "");
}

// The parts in which the file is read: small enough to stay in the cache while the
// entries are found in them, large enough that a read costs little beside its copy.
std::size_t loadPartBytes = defaultLoadPartBytes;

// What is done with each part of the file as soon as it is read: its character set
// checked, and, in a book that so far reads as code page 437, its entries found and
// the list's first rows gathered from them. A book that turns out to be UTF-8 has its
// entries found again in the end, counted in characters.
struct LoadPass {
    CharsetCheck charset;
    std::size_t checked;  // the bytes whose character set has been looked at
    bool searching;       // entries are being found part by part
    EntrySearch search;
    bool gathering;  // first rows are being gathered
    FirstRows first;
};

void lookThroughPart(PhoneBook* book, LoadPass* pass) {
    std::size_t available = book->size;
    // Past the descriptor, and below 128 so far, which both character sets read
    // alike: the search itself watches for the first byte that is not, and leaves
    // its step to the check.
    if (pass->searching && !pass->charset.highBytes && pass->checked >= book->entriesStart) {
        searchEntries(book, &pass->search, available, true);
        if (pass->search.at > pass->checked) pass->checked = pass->search.at;
    }
    pass->checked += checkCharset(&pass->charset, book->bytes + pass->checked, available - pass->checked, false);
    // Characters of more than a byte, none of them wrong so far: most likely a UTF-8
    // book, whose entries are counted otherwise.
    if (pass->charset.highBytes && !pass->charset.invalid) pass->searching = pass->gathering = false;
    if (!pass->searching) return;
    if (pass->charset.invalid) searchEntries(book, &pass->search, available, false);
    if (pass->gathering && !book->entryStart.empty())
        gatherFirstRows(*book, book->entryStart.size() - 1, &pass->first);
}

// Reads the file to its end into one block, looking through each part as it comes:
// BOOK_LOADED, BOOK_NO_MEMORY, or BOOK_UNREADABLE when the host failed a read. A book
// cut short there is no book to show, nor to write back with the rest lost.
int readWhole(dos::DosFile* file, PhoneBook* book, LoadPass* pass) {
    if (!growBookBytes(book, static_cast<std::size_t>(book->identity.size) + 1)) return BOOK_NO_MEMORY;
    for (;;) {
        if (book->size == book->capacity && !growBookBytes(book, book->capacity * 2)) return BOOK_NO_MEMORY;
        std::size_t room = book->capacity - book->size;
        std::size_t part = loadPartBytes < room ? loadPartBytes : room;
        int want = part > 0x40000000 ? 0x40000000 : static_cast<int>(part);
        int got = dos::readBytes(file, book->bytes + book->size, want);
        if (dos::fileReadFailed(file)) return BOOK_UNREADABLE;
        book->size += static_cast<std::size_t>(got > 0 ? got : 0);
        lookThroughPart(book, pass);
        // Less than asked for: the end. A file that grows while it is read is read on.
        if (got < want) return BOOK_LOADED;
    }
}

}  // namespace

void startNewBook(const char* fileName, PhoneBook* book) {
    clearBook(book, fileName);
    useDefaultLayout();
    book->layout = layoutInForce;
    takeLabels(book);
    book->entryStart.push_back(0);
}

void releaseBook(PhoneBook* book) {
    dos::releaseLargeBlock(book->bytes, book->capacity);
    book->bytes = nullptr;
    book->size = book->capacity = 0;
    dos::LargeVector<std::uint64_t>().swap(book->entryStart);
    std::vector<std::uint32_t>().swap(book->sorted);
}

bool growBookBytes(PhoneBook* book, std::size_t bytes) {
    std::size_t capacity = 0;
    char* grown = dos::allocateLargeBlock(bytes, &capacity);
    if (!grown) return false;
    if (book->size > 0) std::memcpy(grown, book->bytes, book->size);
    dos::releaseLargeBlock(book->bytes, book->capacity);
    book->bytes = grown;
    book->capacity = capacity;
    return true;
}

void setLoadPartBytes(std::size_t bytes) { loadPartBytes = bytes > 0 ? bytes : 1; }

namespace {

int readBook(const char* fileName, PhoneBook* book, int firstRows) {
    clearBook(book, fileName);
    dos::FileHandle file{dos::openFile(fileName, "rb")};
    if (!file) {
        // There but not to be read (no permission, a FIFO or device) is no missing book.
        if (dos::lastDosError() == dos::DOS_ERROR_ACCESS_DENIED) return BOOK_UNREADABLE;
        startNewBook(fileName, book);
        return BOOK_MISSING;
    }
    if (dos::identifyOpenFile(file.get(), &book->identity) != 0) return BOOK_UNREADABLE;
    // The layout comes first, through the name finder's reader, so the entries can be
    // found while the rest is read. A file that had no bytes a moment ago has none.
    bool described = book->identity.size > 0;
    int descriptor = 0;
    long long position = 0;
    if (described) {
        descriptor = readDescriptor(file.get());
        position = dos::filePosition(file.get());
        if (descriptor < 0 || position < 0 || dos::fileReadFailed(file.get())) return BOOK_UNREADABLE;
        book->entriesStart = descriptor == 1 ? static_cast<std::size_t>(position) : 0;
        dos::rewindFile(file.get());
    } else {
        useDefaultLayout();
    }
    book->layout = layoutInForce;
    LoadPass pass{};
    pass.searching = described;
    pass.gathering = described && firstRows > 0;
    pass.search = startEntrySearch(*book);
    try {
        if (pass.searching) reserveEntries(book, static_cast<std::size_t>(book->identity.size));
        if (pass.gathering) startFirstRows(*book, firstRows, &pass.first);
        int outcome = readWhole(file.get(), book, &pass);
        if (outcome != BOOK_LOADED) {
            releaseBook(book);
            return outcome;
        }
    } catch (const std::bad_alloc&) {
        releaseBook(book);
        return BOOK_NO_MEMORY;
    }
    // Its identity is the version that was read, had it changed meanwhile.
    dos::identifyOpenFile(file.get(), &book->identity);
    checkCharset(&pass.charset, book->bytes + pass.checked, book->size - pass.checked, true);
    book->utf8 = checkedIsUtf8(pass.charset);
    if (book->size == 0) {
        useDefaultLayout();
        descriptor = 0;
        book->entriesStart = 0;
        pass.searching = false;
    } else if (!described) {
        // It grew from nothing while it was read.
        dos::rewindFile(file.get());
        descriptor = readDescriptor(file.get());
        position = dos::filePosition(file.get());
        if (descriptor < 0 || position < 0 || dos::fileReadFailed(file.get())) {
            releaseBook(book);
            return BOOK_UNREADABLE;
        }
        book->entriesStart = descriptor == 1 ? static_cast<std::size_t>(position) : 0;
    }
    if (book->entriesStart > book->size) {
        releaseBook(book);
        return BOOK_UNREADABLE;
    }
    file.reset();  // everything is in memory: the book is not held open while it is ordered
    book->hasDescriptor = descriptor == 1;
    book->layout = layoutInForce;
    takeLabels(book);
    takeLineEnd(book);
    try {
        if (pass.searching && !book->utf8) {
            finishEntrySearch(book, &pass.search);
        } else if (!findEntries(book)) {
            releaseBook(book);
            return BOOK_NO_MEMORY;
        }
        if (firstRows <= 0) {
            sortBook(book);
        } else if (pass.gathering && !book->utf8) {
            gatherFirstRows(*book, static_cast<std::size_t>(entryCount(*book)), &pass.first);
            takeFirstRows(book, &pass.first);
        } else {
            orderFirstRows(book, firstRows);
        }
    } catch (const std::bad_alloc&) {
        releaseBook(book);
        return BOOK_NO_MEMORY;
    }
    return BOOK_LOADED;
}

}  // namespace

int loadBook(const char* fileName, PhoneBook* book) { return readBook(fileName, book, 0); }

int loadBookFirstRows(const char* fileName, PhoneBook* book, int rows) {
    return readBook(fileName, book, rows > 0 ? rows : 1);
}

bool finishOrder(PhoneBook* book) {
    if (book->fullyOrdered) return true;
    try {
        sortBook(book);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

int entryCount(const PhoneBook& book) {
    return book.entryStart.empty() ? 0 : static_cast<int>(book.entryStart.size() - 1);
}

std::size_t bookPieceLength(const PhoneBook& book, const char* data, std::size_t size, std::size_t at) {
    return book.utf8 ? utf8PieceLength(data, size, at) : pieceLength(data, size, at, true);
}

namespace {

// Where field of entry i lies in the entry's bytes.
void findPiece(const PhoneBook& book, int i, int field, const char** piece, std::size_t* length) {
    const char* data = entryBytes(book, i);
    std::size_t size = entryLength(book, i);
    std::size_t at = 0;
    for (int f = 0; f < field; ++f) at += bookPieceLength(book, data, size, at);
    *piece = data + at;
    *length = bookPieceLength(book, data, size, at);
}

// The piece less its line end, up to a NUL: the text the record keeps, before the
// field's length cuts it.
std::size_t pieceTextBytes(const char* piece, std::size_t length) {
    const void* nul = std::memchr(piece, '\0', length);
    if (nul) length = static_cast<std::size_t>(static_cast<const char*>(nul) - piece);
    while (length > 0 && (piece[length - 1] == '\r' || piece[length - 1] == '\n')) --length;
    return length;
}

}  // namespace

void readEntryRecord(const PhoneBook& book, int i, EntryRecord* record) {
    std::memset(record->text, 0, sizeof record->text);
    const char* data = entryBytes(book, i);
    std::size_t size = entryLength(book, i);
    std::size_t at = 0;
    for (int field = 0; field < book.layout.fields.fieldCount; ++field) {
        std::size_t length = bookPieceLength(book, data, size, at);
        if (book.utf8) {
            // Shown and searched in code page 437, a character to a byte.
            std::string shown = dos::cp437OfUtf8(data + at, length, nullptr);
            storeField(record, field, shown.data(), shown.size());
        } else {
            storeField(record, field, data + at, length);
        }
        at += length;
    }
}

bool fieldHasUnshownCharacters(const PhoneBook& book, int i, int field) {
    if (!book.utf8) return false;
    const char* piece;
    std::size_t length;
    findPiece(book, i, field, &piece, &length);
    long unmapped = 0;
    dos::cp437OfUtf8(piece, pieceTextBytes(piece, length), &unmapped);
    return unmapped > 0;
}

std::string fieldTextUtf8(const PhoneBook& book, int i, int field) {
    if (!book.utf8) {
        EntryValues values;
        readEntryValues(book, i, &values);
        return dos::utf8OfCp437(values.field[field], std::strlen(values.field[field]));
    }
    const char* piece;
    std::size_t length;
    findPiece(book, i, field, &piece, &length);
    length = pieceTextBytes(piece, length);
    // At most the field's length in characters.
    std::size_t at = 0;
    for (int characters = 0; at < length && characters < book.layout.fields.length[field]; ++characters) {
        do {
            ++at;
        } while (at < length && (static_cast<unsigned char>(piece[at]) & 0xC0) == 0x80);
    }
    return std::string(piece, at);
}

void readEntryValues(const PhoneBook& book, int i, EntryValues* values) {
    EntryRecord record;
    readEntryRecord(book, i, &record);
    for (int field = 0; field < maxFieldCount; ++field) {
        values->field[field][0] = '\0';
        if (field >= book.layout.fields.fieldCount) continue;
        int offset = book.layout.fields.offset[field];
        int length = fieldTextLength(record, offset, fieldValueSize - 1);
        std::snprintf(values->field[field], fieldValueSize, "%.*s", length, record.text + offset);
    }
}

int fieldCapacity(const PhoneBook& book, int field) {
    int length = book.layout.fields.length[field];
    int lineRoom = lineBufferSize - 1 - static_cast<int>(std::strlen(book.lineEnd));
    if (length > lineRoom) length = lineRoom;
    return length < 0 ? 0 : length;
}

int fieldAtRecordOffset(const PhoneBook& book, int offset) {
    for (int i = 0; i < book.layout.fields.fieldCount; ++i) {
        if (book.layout.fields.offset[i] == offset) return i;
    }
    return -1;
}
