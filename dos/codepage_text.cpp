/*
 * Converts byte by byte one way and character by character the other, through the code page
 * tables, so neither direction can fail: what has no counterpart becomes a question mark.
 */
#include "dos/codepage_text.h"

#include "dos/codepage.h"

namespace dos {

std::string utf8OfCp437(const char* text, std::size_t length) {
    std::string out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out.push_back(static_cast<char>(byte));
            continue;
        }
        char utf8[4];
        // The argument call fills utf8 before append reads it; 0x82 becomes the two bytes C3 A9.
        out.append(utf8, static_cast<std::size_t>(encodeUtf8(cp437ToUnicode(byte), utf8)));
    }
    return out;
}

std::string cp437OfUtf8(const char* text, std::size_t length, long* unmapped) {
    std::string out;
    out.reserve(length);
    for (std::size_t i = 0; i < length;) {
        char32_t cp = 0;
        int count = decodeUtf8(text + i, length - i, &cp);
        int byte = count > 0 ? unicodeToCp437(cp) : -1;
        if (byte < 0) {
            out.push_back('?');
            // Adds to the caller's count without resetting it.
            if (unmapped) ++*unmapped;
            // A malformed byte advances by one, or the loop would never end; a cut-off E2 82 gives
            // two question marks.
            i += count > 0 ? static_cast<std::size_t>(count) : 1;
            continue;
        }
        out.push_back(static_cast<char>(byte));
        i += static_cast<std::size_t>(count);
    }
    return out;
}

}  // namespace dos
