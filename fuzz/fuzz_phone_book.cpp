// The phone-book reader and the scan on arbitrary bytes: the descriptor's checks, the
// entries, the match test and the result lines must never reach outside their
// records, and the scan's two roads (whole blocks searched at once, or entry by
// entry) must find the very same matches wherever the blocks are cut, in a book of
// either character set.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "dos/codepage_text.h"
#include "dos/files.h"
#include "dos/screen.h"
#include "finder/book_charset.h"
#include "finder/entry_scan.h"
#include "finder/phone_book.h"
#include "finder/results.h"
#include "finder/search.h"

namespace {

MatchTable table;
std::vector<std::string> found;

void showMatch(const EntryRecord& entry, int index) { listMatch(entry, index); }

// The part of a record that the layout in force writes; the slots keep whatever an
// earlier input's layout left beyond it.
std::size_t layoutBytes() {
    const FieldLayout& fields = layoutInForce.fields;
    int last = fields.fieldCount - 1;
    return last < 0 ? 0 : static_cast<std::size_t>(fields.offset[last] + fields.length[last] + 1);
}

void keepMatch(const EntryRecord& entry, int) { found.emplace_back(entry.text, layoutBytes()); }

const std::string& scratchPath() {
    static const std::string path = [] {
        std::random_device random;
        return (std::filesystem::temp_directory_path() /
                ("fuzz_phone_book." + std::to_string(random()) + ".PBK"))
            .string();
    }();
    return path;
}

void writeScratch(const std::string& bytes) {
    std::ofstream out(scratchPath(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The bytes through scanBlock as scanEntries feeds a file, in blocks of capacity.
std::vector<std::string> scanInMemory(const std::uint8_t* data, std::size_t size, const char* search,
                                      std::size_t capacity, bool allowFast) {
    found.clear();
    ScanTarget target{&table, search, keepMatch, 0};
    std::vector<char> block(capacity);
    std::size_t kept = 0, offset = 0;
    for (bool ended = false; !ended;) {
        std::size_t got = std::min(capacity - kept, size - offset);
        std::memcpy(block.data() + kept, data + offset, got);
        offset += got;
        ended = got < capacity - kept;
        std::size_t used = 0;
        if (scanBlock(&target, block.data(), kept + got, ended, &used, allowFast) == BLOCK_TOO_MANY) break;
        if (kept + got - used > maxEntryBytes) std::abort();
        kept = kept + got - used;
        std::memmove(block.data(), block.data() + used, kept);
    }
    return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = allocateMatchTable(&table);
    if (!ready) return 0;

    // The first byte picks the search text, so both the empty text (every entry a
    // match, up to the too-many end) and rarer ones get their turn; the second picks
    // where the in-memory blocks are cut.
    static const char* const searches[] = {"", "A", "SMITH", ",", "\x81", "AB", "\r"};
    const char* search = searches[size ? data[0] % 7 : 0];
    std::size_t capacity = maxEntryBytes + 1 + (size > 1 ? data[1] * 13u : 0u);
    limitStepWidth(std::size_t{16} << (size % 3));  // each road of the processor has its turn

    const char* bytes = reinterpret_cast<const char*>(data);
    writeScratch(std::string(bytes, size));
    // Entry by entry with readEntry, as the file's line reading gives them (a UTF-8
    // book's entries in code page 437)...
    std::vector<std::string> lineByLine;
    dos::FileHandle file{dos::openFile(scratchPath().c_str(), "rb")};
    if (!file) return 0;
    dos::setWindow(1, 2, 80, 25);
    bool readable = readDescriptor(file.get()) >= 0;
    if (readable && bookIsUtf8(bytes, size)) {
        long long entriesStart = dos::filePosition(file.get());
        if (entriesStart < 0) std::abort();
        std::size_t start = static_cast<std::size_t>(entriesStart);
        file.reset();
        writeScratch(std::string(bytes, start) + dos::cp437OfUtf8(bytes + start, size - start, nullptr));
        file.reset(dos::openFile(scratchPath().c_str(), "rb"));
        if (!file || readDescriptor(file.get()) < 0) std::abort();
    }
    if (readable) {
        EntryRecord* slot = table.slots[0];
        while (lineByLine.size() < matchTableSlots && !dos::fileAtEnd(file.get()) && readEntry(file.get(), slot)) {
            if (entryMatches(*slot, search)) lineByLine.emplace_back(slot->text, layoutBytes());
        }
    }
    file.reset();

    // ...and the scan, which reads the file in blocks: the same matches.
    if (readable) {
        writeScratch(std::string(bytes, size));
        file.reset(dos::openFile(scratchPath().c_str(), "rb"));
        if (!file || readDescriptor(file.get()) < 0) std::abort();
        found.clear();
        int result = scanEntries(file.get(), &table, search, keepMatch);
        if (found != lineByLine) std::abort();
        if ((result == SCAN_TOO_MANY) != (found.size() == matchTableSlots)) std::abort();
        for (std::size_t k = 0; k < found.size() && k < 3; ++k) {
            showMatch(*table.slots[k], static_cast<int>(k));
        }
    } else {
        useDefaultLayout();
    }

    // The layout now in force, on all the bytes.
    if (scanInMemory(data, size, search, capacity, true) != scanInMemory(data, size, search, size + 1, false)) {
        std::abort();
    }
    return 0;
}
