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
        out.append(utf8, static_cast<std::size_t>(encodeUtf8(cp437ToUnicode(byte), utf8)));
    }
    return out;
}

int decodeUtf8(const char* text, std::size_t length, char32_t* codePoint) {
    if (length == 0) return 0;
    unsigned char first = static_cast<unsigned char>(text[0]);
    if (first < 0x80) {
        *codePoint = first;
        return 1;
    }
    int count = first >= 0xF0 && first <= 0xF4 ? 4 : first >= 0xE0 ? 3 : first >= 0xC2 && first < 0xE0 ? 2 : 0;
    if (count == 0 || first >= 0xF5 || static_cast<std::size_t>(count) > length) return 0;
    std::uint32_t cp = first & (0x7F >> count);
    for (int i = 1; i < count; ++i) {
        unsigned char next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (next & 0x3F);
    }
    static const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < smallest[count] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    *codePoint = cp;
    return count;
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
            if (unmapped) ++*unmapped;
            i += count > 0 ? static_cast<std::size_t>(count) : 1;
            continue;
        }
        out.push_back(static_cast<char>(byte));
        i += static_cast<std::size_t>(count);
    }
    return out;
}

}  // namespace dos
