// The phone book manager's reading of a book on arbitrary bytes: read in parts of any
// size, on either vector road, it must hold the very book that one part holds, find
// as many entries as the name finder reads, and put the list's first rows where the
// whole sort puts them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "dos/files.h"
#include "finder/book_charset.h"
#include "finder/entry_scan.h"
#include "finder/phone_book.h"
#include "rndl/book.h"

namespace {

const std::string& scratchPath() {
    static const std::string path = [] {
        std::random_device random;
        return (std::filesystem::temp_directory_path() / ("fuzz_book_load." + std::to_string(random()) + ".PBK")).string();
    }();
    return path;
}

void writeScratch(const std::uint8_t* data, std::size_t size) {
    std::ofstream out(scratchPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The entries the name finder reads, entry by entry; -1 when it can't read the file.
long finderEntryCount() {
    dos::DosFile* file = dos::openFile(scratchPath().c_str(), "rb");
    if (!file) return -1;
    long count = -1;
    if (readDescriptor(file) >= 0) {
        EntryRecord record;
        count = 0;
        while (readEntry(file, &record) == 1) ++count;
    }
    dos::closeFile(file);
    return count;
}

bool sameBook(const PhoneBook& a, const PhoneBook& b) {
    return a.size == b.size && a.entriesStart == b.entriesStart && a.entriesEnd == b.entriesEnd && a.utf8 == b.utf8 &&
           a.entryStart == b.entryStart && a.sorted == b.sorted;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeScratch(data, size);
    char name[pbkNameSize];
    std::snprintf(name, sizeof name, "%s", scratchPath().c_str());

    // The first byte picks the parts' size, the second the list's rows.
    std::size_t part = size > 0 ? 1 + data[0] % 97 : 1;
    int rows = size > 1 ? 1 + data[1] % 23 : 1;
    limitStepWidth(std::size_t{16} << (size % 3));  // each road of the processor has its turn

    PhoneBook whole{}, parts{}, first{};
    setLoadPartBytes(defaultLoadPartBytes);
    int loaded = loadBook(name, &whole);
    setLoadPartBytes(part);
    if (loadBook(name, &parts) != loaded) std::abort();
    if (loaded == BOOK_LOADED) {
        if (!sameBook(whole, parts)) std::abort();
        if (whole.utf8 != bookIsUtf8(reinterpret_cast<const char*>(data), size)) std::abort();
        // A UTF-8 book's entries are counted in characters, which the name finder's
        // line reading does not do.
        long finder = finderEntryCount();
        if (!whole.utf8 && size > 0 && finder != entryCount(whole)) std::abort();
        if (loadBookFirstRows(name, &first, rows) != BOOK_LOADED) std::abort();
        std::size_t shown = first.sorted.size();
        if (shown != std::min<std::size_t>(static_cast<std::size_t>(rows), whole.sorted.size())) std::abort();
        for (std::size_t i = 0; i < shown; ++i) {
            if (first.sorted[i] != whole.sorted[i]) std::abort();
        }
    }
    releaseBook(&whole);
    releaseBook(&parts);
    releaseBook(&first);
    setLoadPartBytes(defaultLoadPartBytes);
    return 0;
}
