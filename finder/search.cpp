#include "finder/search.h"

#include <cstring>
#include <new>
#include <string>

#include "dos/breaks.h"
#include "dos/codepage_text.h"
#include "dos/files.h"
#include "dos/keyboard.h"
#include "dos/screen.h"
#include "finder/book_charset.h"
#include "finder/entry_scan.h"

namespace {

constexpr int nameCopySize = 80;  // a name field is tested on at most 79 characters
constexpr std::size_t scanBlockBytes = 256 * 1024;

// How the book's bytes reach the scan: as they stand, or (a UTF-8 book) in code page
// 437, with a character cut by a block's end kept for the next block.
struct BookReading {
    bool utf8;
    char carry[4];
    std::size_t carried;
};

// Converts the UTF-8 text at text[0, size) to code page 437 in place (it never grows),
// keeping an unfinished last character for the next block unless the book ended.
std::size_t toCodePage(BookReading* reading, char* text, std::size_t size, bool ended) {
    std::size_t whole = ended ? size : wholeCharactersLength(text, size);
    reading->carried = size - whole;
    std::memcpy(reading->carry, text + whole, reading->carried);
    std::string converted = dos::cp437OfUtf8(text, whole, nullptr);
    std::memcpy(text, converted.data(), converted.size());
    return converted.size();
}

// Reads the next block into block (room bytes), in code page 437; false once the book
// has ended.
bool readBlock(dos::DosFile* file, BookReading* reading, char* block, std::size_t room, std::size_t* got) {
    std::size_t carried = reading->utf8 ? reading->carried : 0;
    std::memcpy(block, reading->carry, carried);
    int read = dos::readBytes(file, block + carried, static_cast<int>(room - carried));
    if (read < 0) read = 0;
    bool ended = static_cast<std::size_t>(read) < room - carried;
    std::size_t size = carried + static_cast<std::size_t>(read);
    *got = reading->utf8 ? toCodePage(reading, block, size, ended) : size;
    return !ended;
}

// Feeds the file's bytes from offset from to until (to the end when until is negative)
// to the check; false when the file can't be positioned there.
bool checkFileBytes(dos::DosFile* file, long long from, long long until, CharsetCheck* check) {
    static char piece[64 * 1024];
    if (!dos::seekFile(file, from)) return false;
    long long left = until < 0 ? -1 : until - from;
    std::size_t kept = 0;
    while (!check->invalid && left != 0) {
        std::size_t want = sizeof piece - kept;
        if (left > 0 && static_cast<long long>(want) > left) want = static_cast<std::size_t>(left);
        int got = dos::readBytes(file, piece + kept, static_cast<int>(want));
        if (got < 0) got = 0;
        if (left > 0) left -= got;
        bool ended = static_cast<std::size_t>(got) < want || left == 0;
        std::size_t size = kept + static_cast<std::size_t>(got);
        std::size_t taken = checkCharset(check, piece, size, ended);
        kept = size - taken;
        std::memmove(piece, piece + taken, kept);
        if (ended) break;
    }
    return true;
}

// The book's character set, found when the scan meets its first byte above 127 at
// offset from: everything between the descriptor and there is plain ASCII, so the
// descriptor and the rest of the book decide. A book that can't be read twice (a
// pipe) is taken as code page 437.
bool restIsUtf8(dos::DosFile* file, long long entriesStart, long long from) {
    long long resume = dos::filePosition(file);
    if (resume < 0 || from < 0 || entriesStart < 0) return false;
    CharsetCheck check{};
    bool checked = checkFileBytes(file, 0, entriesStart, &check) && checkFileBytes(file, from, -1, &check);
    return dos::seekFile(file, resume) && checked && checkedIsUtf8(check);
}

}  // namespace

KeyCode nextKey() { return dos::readKey(); }

char* takeSearchText(char* argument) {
    unsigned char first = static_cast<unsigned char>(argument[0]);
    if ((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z')) return argument;

    char* typed = new (std::nothrow) char[typedNameSize];
    if (!typed) return nullptr;
    std::memset(typed, 0, typedNameSize);
    dos::writeText("\r\nEnter name for search: ");
    static const KeyCode exitKeys[] = {KEY_ESC, 0};
    editField(typedNameWidth, typed, FieldClass::printable, exitKeys);
    return typed;
}

bool allocateMatchTable(MatchTable* table) {
    for (int i = 0; i < matchTableSlots; ++i) {
        // Zeroed, so a name offset that is not a field start still meets a NUL.
        table->slots[i] = new (std::nothrow) EntryRecord{};
        if (!table->slots[i]) return false;
    }
    return true;
}

bool fieldHolds(const EntryRecord& entry, int offset, const char* searchText) {
    char copy[nameCopySize];
    int length = fieldTextLength(entry, offset, nameCopySize - 1);
    const char* field = entry.text + offset;
    for (int i = 0; i < length; ++i) {
        char c = field[i];
        copy[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    copy[length] = '\0';
    return std::strstr(copy, searchText) != nullptr;
}

bool entryMatches(const EntryRecord& entry, const char* searchText) {
    const NameComposition& name = layoutInForce.name;
    if (fieldHolds(entry, name.primaryOffset, searchText)) return true;
    return name.secondaryOffset >= 0 && fieldHolds(entry, name.secondaryOffset, searchText);
}

int scanEntries(dos::DosFile* file, MatchTable* table, const char* searchText, MatchSink sink) {
    // Taken once for the run, like the match table: the scan's memory does not grow
    // with the file. The file is read a whole aligned block at a time straight into
    // it; the incomplete entry at a block's end is moved to just before the block, so
    // it and the next block lie together.
    alignas(4096) static char area[maxEntryBytes + (4096 - maxEntryBytes % 4096) % 4096 + scanBlockBytes];
    char* const block = area + sizeof area - scanBlockBytes;
    // Until a byte above 127 turns up, the book reads the same in either character set.
    ScanTarget target{table, searchText, sink, 0, true};
    const long long entriesStart = dos::filePosition(file);
    BookReading reading{};
    std::size_t kept = 0;
    bool ended = false;
    while (!ended) {
        // Nothing else reaches the terminal or notices a Ctrl-C while a long scan runs
        // without a match: once a block, the live list is shown and a break ends the run.
        dos::presentScreen();
        dos::checkBreak();
        const long long blockOffset = dos::filePosition(file);
        std::size_t got = 0;
        ended = !readBlock(file, &reading, block, scanBlockBytes, &got);
        char* data = block - kept;
        std::size_t size = kept + got;
        std::size_t used = 0;
        int result = scanBlock(&target, data, size, ended, &used);
        if (result == BLOCK_HIGH_BYTE) {
            // Everything before this entry was plain ASCII: the rest of the book decides.
            target.stopAtHighByte = false;
            long long from =
                blockOffset < 0 ? -1 : blockOffset - static_cast<long long>(kept) + static_cast<long long>(used);
            if (restIsUtf8(file, entriesStart, from)) {
                reading.utf8 = true;
                size = used + toCodePage(&reading, data + used, size - used, ended);
            }
            std::size_t restUsed = 0;
            result = scanBlock(&target, data + used, size - used, ended, &restUsed);
            used += restUsed;
        }
        if (result == BLOCK_TOO_MANY) return SCAN_TOO_MANY;
        kept = size - used;
        std::memmove(block - kept, data + used, kept);
    }
    return target.matches == 0 ? SCAN_NO_MATCH : target.matches;
}
