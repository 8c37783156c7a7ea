// Reading a book whole: the descriptor through the name finder's reader, then the
// entries cut into lines exactly as its scan cuts them.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dos/codepage_text.h"
#include "dos/dos_error.h"
#include "finder/book_charset.h"
#include "finder/entry_scan.h"
#include "rndl/book.h"

namespace {

void clearBook(PhoneBook* book, const char* fileName) {
    std::snprintf(book->fileName, sizeof book->fileName, "%s", fileName);
    book->bytes = nullptr;
    book->size = 0;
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

// Without the processor's own instruction, which not every build may use.
inline std::size_t bitCount(std::uint64_t bits) {
    bits -= (bits >> 1) & 0x5555555555555555u;
    bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<std::size_t>((bits * 0x0101010101010101u) >> 56);
}

// The LFs of the 64 bytes at data, one bit each.
inline std::uint64_t lineFeedMask(const char* data) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    std::uint64_t mask = 0;
    for (int part = 0; part < 4; ++part) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * part));
        mask |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)))) << (16 * part);
    }
    return mask;
#else
    std::uint64_t mask = 0;
    for (int i = 0; i < 64; ++i) mask |= static_cast<std::uint64_t>(data[i] == '\n') << i;
    return mask;
#endif
}

// The entries' starts, found as the name finder reads the file: a line is cut into
// pieces of at most 79 bytes (the last ending at its LF, or at the end of the file),
// and an entry is so many pieces as the layout has fields.
// A UTF-8 book's pieces are counted in characters: one piece after another.
void findUtf8Entries(PhoneBook* book) {
    std::size_t fields = static_cast<std::size_t>(layoutInForce.fields.fieldCount);
    std::size_t at = book->entriesStart;
    for (;;) {
        std::size_t start = at;
        std::size_t field = 0;
        for (; field < fields; ++field) {
            std::size_t length = utf8PieceLength(book->bytes, book->size, at);
            if (length == 0) break;
            at += length;
        }
        book->entryStart.push_back(start);
        if (field < fields) {
            book->entriesEnd = start;
            return;
        }
    }
}

bool findEntries(PhoneBook* book) {
    if (book->utf8) {
        try {
            findUtf8Entries(book);
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    const std::size_t pieceLimit = lineBufferSize - 1;
    std::size_t fields = static_cast<std::size_t>(layoutInForce.fields.fieldCount);
    std::size_t lineStart = book->entriesStart;
    std::size_t piecesInEntry = 0;
    auto takeLine = [&](std::size_t end) {  // the line is [lineStart, end)
        for (std::size_t piece = lineStart; piece < end; piece += pieceLimit) {
            if (piecesInEntry == 0) book->entryStart.push_back(piece);
            if (++piecesInEntry == fields) piecesInEntry = 0;
        }
        lineStart = end;
    };
    try {
        // Room for entries of eight bytes a line, cheaper than counting the lines
        // first; a book of shorter lines grows the list, whose part not yet filled
        // takes no memory.
        book->entryStart.reserve(book->size / (8 * fields) + 16);
        // Sixty-four bytes a step. Only a step's first LF can end a line longer than a
        // piece; the rest are pieces of their own, so whole steps go by on a count of
        // their LFs, and the LF that ends an entry is found among them bit by bit.
        std::size_t at = lineStart;
        for (; at + 64 <= book->size; at += 64) {
            std::uint64_t mask = lineFeedMask(book->bytes + at);
            if (mask == 0) continue;
            std::size_t first = at + static_cast<std::size_t>(__builtin_ctzll(mask)) + 1;
            if (first - lineStart > pieceLimit) {
                takeLine(first);
                mask &= mask - 1;
            }
            for (;;) {
                std::size_t lines = bitCount(mask);
                if (lines == 0) break;
                if (piecesInEntry == 0) book->entryStart.push_back(lineStart);
                std::size_t wanted = fields - piecesInEntry;
                if (lines < wanted) {
                    piecesInEntry += lines;
                    lineStart = at + 64 - static_cast<std::size_t>(__builtin_clzll(mask));
                    break;
                }
                for (std::size_t skipped = 1; skipped < wanted; ++skipped) mask &= mask - 1;
                lineStart = at + static_cast<std::size_t>(__builtin_ctzll(mask)) + 1;
                mask &= mask - 1;
                piecesInEntry = 0;
            }
        }
        for (; at < book->size; ++at) {
            if (book->bytes[at] == '\n') takeLine(at + 1);
        }
        takeLine(book->size);
        if (piecesInEntry == 0) {
            book->entriesEnd = book->size;
            book->entryStart.push_back(book->size);
        } else {
            // The last entry lacks lines: it is no entry, and its start is where they end.
            book->entriesEnd = static_cast<std::size_t>(book->entryStart.back());
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool readWhole(dos::DosFile* file, PhoneBook* book) {
    std::size_t expected = static_cast<std::size_t>(book->identity.size);
    std::size_t capacity = expected + 1;
    book->bytes = static_cast<char*>(std::malloc(capacity));
    if (!book->bytes) return false;
    for (;;) {
        std::size_t room = capacity - book->size;
        int want = room > 0x40000000 ? 0x40000000 : static_cast<int>(room);
        int got = dos::readBytes(file, book->bytes + book->size, want);
        book->size += static_cast<std::size_t>(got > 0 ? got : 0);
        if (got < want) return true;
        // The file grew while it was read: take the rest too.
        char* grown = static_cast<char*>(std::realloc(book->bytes, capacity * 2));
        if (!grown) return false;
        book->bytes = grown;
        capacity *= 2;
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
    std::free(book->bytes);
    book->bytes = nullptr;
    book->size = 0;
    std::vector<std::uint64_t>().swap(book->entryStart);
    std::vector<std::uint32_t>().swap(book->sorted);
}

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
    if (!readWhole(file.get(), book)) {
        releaseBook(book);
        return BOOK_NO_MEMORY;
    }
    // Its identity is the version that was read, had it changed meanwhile.
    dos::identifyOpenFile(file.get(), &book->identity);
    int descriptor = 0;
    if (book->size == 0) {
        useDefaultLayout();
    } else {
        dos::rewindFile(file.get());
        descriptor = readDescriptor(file.get());
        long long position = dos::filePosition(file.get());
        if (descriptor < 0 || position < 0 || static_cast<std::size_t>(position) > book->size) {
            releaseBook(book);
            return BOOK_UNREADABLE;
        }
        book->entriesStart = descriptor == 1 ? static_cast<std::size_t>(position) : 0;
    }
    file.reset();  // everything is in memory: the book is not held open while it is ordered
    book->hasDescriptor = descriptor == 1;
    book->utf8 = bookIsUtf8(book->bytes, book->size);
    book->layout = layoutInForce;
    takeLabels(book);
    takeLineEnd(book);
    if (!findEntries(book)) {
        releaseBook(book);
        return BOOK_NO_MEMORY;
    }
    try {
        if (firstRows > 0)
            orderFirstRows(book, firstRows);
        else
            sortBook(book);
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
