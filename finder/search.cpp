#include "finder/search.h"

#include <cstring>
#include <new>

#include "dos/breaks.h"
#include "dos/keyboard.h"
#include "dos/screen.h"
#include "finder/entry_scan.h"

namespace {

constexpr int nameCopySize = 80;  // a name field is tested on at most 79 characters
constexpr std::size_t scanBlockBytes = 256 * 1024;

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
    ScanTarget target{table, searchText, sink, 0};
    std::size_t kept = 0;
    bool ended = false;
    while (!ended) {
        // Nothing else reaches the terminal or notices a Ctrl-C while a long scan runs
        // without a match: once a block, the live list is shown and a break ends the run.
        dos::presentScreen();
        dos::checkBreak();
        int got = dos::readBytes(file, block, static_cast<int>(scanBlockBytes));
        if (got < 0) got = 0;
        ended = static_cast<std::size_t>(got) < scanBlockBytes;
        const char* data = block - kept;
        std::size_t size = kept + static_cast<std::size_t>(got);
        std::size_t used = 0;
        if (scanBlock(&target, data, size, ended, &used) == BLOCK_TOO_MANY) return SCAN_TOO_MANY;
        kept = size - used;
        std::memmove(block - kept, data + used, kept);
    }
    dos::closeFile(file);
    return target.matches == 0 ? SCAN_NO_MATCH : target.matches;
}
