// The phone-book reader and the scan on arbitrary bytes: the descriptor's checks, the
// entries, the match test and the result lines must never reach outside their
// records, and the scan's two roads (whole blocks searched at once, or entry by
// entry) must find the very same matches wherever the blocks are cut.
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

#include "dos/files.h"
#include "dos/screen.h"
#include "finder/entry_scan.h"
#include "finder/phone_book.h"
#include "finder/results.h"
#include "finder/search.h"

namespace {

MatchTable table;
std::vector<std::string> found;

void showMatch(const EntryRecord& entry, int index) { listMatch(entry, index); }

void keepMatch(const EntryRecord& entry, int) { found.emplace_back(entry.text, sizeof entry.text); }

const std::string& scratchPath() {
    static const std::string path = [] {
        std::random_device random;
        return (std::filesystem::temp_directory_path() /
                ("fuzz_phone_book." + std::to_string(random()) + ".PBK"))
            .string();
    }();
    return path;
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

    {
        std::ofstream out(scratchPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    dos::DosFile* file = dos::openFile(scratchPath().c_str(), "rb");
    if (!file) return 0;
    dos::setWindow(1, 2, 80, 25);
    if (readDescriptor(file) < 0) {
        dos::closeFile(file);
        useDefaultLayout();
    } else if (scanEntries(file, &table, search, showMatch) == SCAN_TOO_MANY) {
        dos::closeFile(file);
    }

    // The layout now in force, on all the bytes.
    if (scanInMemory(data, size, search, capacity, true) != scanInMemory(data, size, search, size + 1, false)) {
        std::abort();
    }
    return 0;
}
