// Feeds arbitrary bytes through the file reader in text and binary mode and checks
// every way of reading against a plain translation: CR LF to LF, nothing after Ctrl-Z.
// The first byte chooses the readLine size and whether the bytes start just before the
// end of the first buffer fill, where a CR LF can be torn apart.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dos/files.h"
#include "tests/dos/text_mode_reference.h"

namespace {

using dos_testing::textOf;

const std::string& scratchFile() {
    static std::string path = [] {
        const char* base = std::getenv("TMPDIR");
        std::string dir = std::string(base && *base ? base : "/tmp") + "/fuzz-text-XXXXXX";
        if (!mkdtemp(dir.data())) std::abort();
        return dir + "/input.txt";
    }();
    return path;
}

std::string byLines(const char* mode, int size, bool& sawEnd) {
    dos::FileHandle file{dos::openFile(scratchFile().c_str(), mode)};
    if (!file) std::abort();
    std::string all;
    std::string buf(static_cast<std::size_t>(size), '\0');
    while (char* line = dos::readLine(file.get(), buf.data(), size)) {
        std::string piece(line);
        // a piece is never longer than size - 1 and holds an LF only at its end
        if (piece.size() > static_cast<std::size_t>(size - 1)) std::abort();
        if (piece.find('\n') != std::string::npos && piece.find('\n') != piece.size() - 1) std::abort();
        all += piece;
    }
    sawEnd = dos::fileAtEnd(file.get());
    return all;
}

std::string byBlocks(const char* mode, int block) {
    dos::FileHandle file{dos::openFile(scratchFile().c_str(), mode)};
    if (!file) std::abort();
    std::string all;
    std::string buf(static_cast<std::size_t>(block), '\0');
    int got;
    while ((got = dos::readBytes(file.get(), buf.data(), block)) > 0) all.append(buf.data(), static_cast<std::size_t>(got));
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    std::uint8_t control = data[0];
    std::string bytes;
    if (control & 0x80) bytes.assign(dos::fileBufferBytes - (control & 0x07), 'a');
    bytes.append(reinterpret_cast<const char*>(data + 1), size - 1);
    // A line read as fgets reads it cannot show a NUL byte inside it.
    for (char& c : bytes)
        if (c == '\0') c = '0';

    std::FILE* out = std::fopen(scratchFile().c_str(), "wb");
    if (!out) std::abort();
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) std::abort();
    std::fclose(out);

    // Small reads over a whole buffer of filler would only slow the search down.
    int scale = control & 0x80 ? 1000 : 1;
    int lineSize = 2 + (control & 0x3F) * scale;  // fgets with 1 could never move on
    int block = 1 + (control & 0x1F) * scale;
    bool sawEnd = false;
    const std::string expected = textOf(bytes);
    if (byLines("r", lineSize, sawEnd) != expected || !sawEnd) std::abort();
    if (byBlocks("r", block) != expected) std::abort();
    if (byLines("rb", lineSize, sawEnd) != bytes || !sawEnd) std::abort();
    if (byBlocks("rb", block * 97) != bytes) std::abort();
    return 0;
}
