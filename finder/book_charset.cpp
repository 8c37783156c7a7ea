#include "finder/book_charset.h"

#include <cstdint>
#include <cstring>

#include "dos/codepage.h"
#include "finder/phone_book.h"

namespace {

bool isHigh(char c) { return static_cast<unsigned char>(c) > 127; }

// The number of bytes a character that begins with this lead byte takes; 0 for a
// byte that can't begin one.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Where the first byte above 127 stands at or after from, eight bytes a step.
std::size_t nextHighByte(const char* bytes, std::size_t from, std::size_t size) {
    std::size_t i = from;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        if (word & 0x8080808080808080ull) break;
    }
    while (i < size && !isHigh(bytes[i])) ++i;
    return i;
}

}  // namespace

std::size_t wholeCharactersLength(const char* bytes, std::size_t size) {
    // A character still coming began in the last three bytes.
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        unsigned char c = static_cast<unsigned char>(bytes[size - back]);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        std::size_t length = sequenceLength(c);
        return length > back ? size - back : size;
    }
    return size;
}

std::size_t checkCharset(CharsetCheck* check, const char* bytes, std::size_t size, bool ended) {
    std::size_t i = 0;
    while (!check->invalid) {
        i = nextHighByte(bytes, i, size);
        if (i == size) return size;
        check->highBytes = true;
        char32_t codePoint = 0;
        int taken = dos::decodeUtf8(bytes + i, size - i, &codePoint);
        if (taken > 0) {
            i += static_cast<std::size_t>(taken);
            continue;
        }
        // Cut short by the piece's end, the next piece may complete it.
        if (!ended && wholeCharactersLength(bytes + i, size - i) == 0) return i;
        check->invalid = true;
    }
    return size;
}

bool checkedIsUtf8(const CharsetCheck& check) { return check.highBytes && !check.invalid; }

bool bookIsUtf8(const char* bytes, std::size_t size) {
    CharsetCheck check{};
    checkCharset(&check, bytes, size, true);
    return checkedIsUtf8(check);
}

std::size_t utf8PieceLength(const char* data, std::size_t size, std::size_t pos) {
    std::size_t at = pos;
    for (int characters = 0; at < size && characters < lineBufferSize - 1; ++characters) {
        char c = data[at];
        // A continuation byte never starts a character; a whole character is taken.
        do {
            ++at;
        } while (at < size && (static_cast<unsigned char>(data[at]) & 0xC0) == 0x80);
        if (c == '\n') break;
    }
    return at - pos;
}
