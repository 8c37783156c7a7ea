// The phone-book reader and the scan on arbitrary bytes: the descriptor's checks, the
// entries, the match test and the result lines must never reach outside their records.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "dos/files.h"
#include "dos/screen.h"
#include "finder/phone_book.h"
#include "finder/results.h"
#include "finder/search.h"

namespace {

MatchTable table;

void showMatch(const EntryRecord& entry, int index) { listMatch(entry, index); }

const std::string& scratchPath() {
    static const std::string path = [] {
        std::random_device random;
        return (std::filesystem::temp_directory_path() /
                ("fuzz_phone_book." + std::to_string(random()) + ".PBK"))
            .string();
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = allocateMatchTable(&table);
    if (!ready) return 0;

    // The first byte picks the search text, so both the empty text (every entry a
    // match, up to the too-many end) and a rare one get their turn.
    static const char* const searches[] = {"", "A", "SMITH", ",", "\x81"};
    const char* search = searches[size ? data[0] % 5 : 0];
    {
        std::ofstream out(scratchPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    dos::DosFile* file = dos::openFile(scratchPath().c_str(), "rb");
    if (!file) return 0;
    dos::setWindow(1, 2, 80, 25);
    if (readDescriptor(file) < 0) {
        dos::closeFile(file);
        return 0;
    }
    if (scanEntries(file, &table, search, showMatch) == SCAN_TOO_MANY) dos::closeFile(file);
    return 0;
}
