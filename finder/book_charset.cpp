#include "finder/book_charset.h"

#include "dos/codepage.h"
#include "finder/phone_book.h"

bool bookIsUtf8(const char* bytes, std::size_t size) {
    bool high = false;
    for (std::size_t at = 0; at < size;) {
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        char32_t codePoint = 0;
        int length = dos::decodeUtf8(bytes + at, size - at, &codePoint);
        if (length == 0) return false;
        high = true;
        at += static_cast<std::size_t>(length);
    }
    return high;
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
