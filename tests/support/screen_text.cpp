/*
 * Decodes a captured screen into rows of code points, cuts text out of them by column and row, and
 * polls a session until a text stands at its place.
 */
#include "tests/support/screen_text.h"

#include <unistd.h>

namespace testing_support {

namespace {

std::string utf8(const std::u32string& text) {
    std::string out;
    for (char32_t p : text) {
        if (p < 0x80) {
            out += static_cast<char>(p);
        } else if (p < 0x800) {
            out += static_cast<char>(0xC0 | p >> 6);
            out += static_cast<char>(0x80 | (p & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | p >> 12);
            out += static_cast<char>(0x80 | (p >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (p & 0x3F));
        }
    }
    return out;
}

}  // namespace

std::vector<std::u32string> screenRows(const std::string& captured) {
    std::vector<std::u32string> rows(1);
    for (std::size_t i = 0; i < captured.size();) {
        unsigned char c = static_cast<unsigned char>(captured[i]);
        if (c == '\n') {
            rows.emplace_back();
            ++i;
            continue;
        }
        // The first byte gives the length and, through the mask, its own bits: E2 94 80 has length
        // 3 and mask 0x0F, so 2, 0x14 and 0 join to U+2500.
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        char32_t point = length == 1 ? c : c & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < captured.size(); ++k)
            point = point << 6 | (static_cast<unsigned char>(captured[i + k]) & 0x3F);
        rows.back() += point;
        i += length;
    }
    return rows;
}

std::string textAt(const std::string& captured, int column, int row, int length) {
    std::vector<std::u32string> rows = screenRows(captured);
    std::u32string line = row - 1 < static_cast<int>(rows.size()) ? rows[row - 1] : U"";
    // Gives blanks past a short line and keeps substr from throwing for columns up to 81; a longer
    // line is cut to 80 cells.
    line.resize(80, U' ');
    return utf8(line.substr(column - 1, length));
}

std::string waitForAt(TmuxSession& session, int column, int row, const std::string& text) {
    std::string screen;
    // Up to 100 captures 50 ms apart, so about five seconds plus the captures' own time.
    for (int i = 0; i < 100; ++i) {
        screen = session.capture();
        if (textAt(screen, column, row, static_cast<int>(screenRows(text)[0].size())) == text) break;
        usleep(50000);
    }
    return screen;
}

}  // namespace testing_support
