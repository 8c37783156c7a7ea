// The final screen as plain text, for a full-screen program whose output is no terminal.

#include "dos/codepage.h"
#include "dos/screen.h"
#include "dos/screen_host.h"

namespace dos {

namespace {

bool isBlank(unsigned char c) { return c == ' ' || c == 0 || c == 255; }

}  // namespace

std::size_t screenDumpText(const std::uint16_t* cells, char* out, std::size_t capacity) {
    std::size_t length = 0;
    std::size_t keptLength = 0;  // up to the end of the last row that holds something
    auto put = [&](const char* bytes, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i, ++length)
            if (length < capacity) out[length] = bytes[i];
    };
    for (int row = 0; row < screenRows; ++row) {
        const std::uint16_t* line = cells + row * screenColumns;
        int used = screenColumns;
        while (used > 0 && isBlank(static_cast<unsigned char>(line[used - 1] & 0xFF))) --used;
        for (int column = 0; column < used; ++column) {
            unsigned char c = static_cast<unsigned char>(line[column] & 0xFF);
            char utf8[4];
            int count = isBlank(c) ? (utf8[0] = ' ', 1) : encodeUtf8(cp437ToUnicode(c), utf8);
            put(utf8, static_cast<std::size_t>(count));
        }
        put("\n", 1);
        if (used > 0) keptLength = length;
    }
    return keptLength;
}

}  // namespace dos
