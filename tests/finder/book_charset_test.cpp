// The rule that tells a book's character set, on a whole book and on one met in pieces.
#include <gtest/gtest.h>

#include <string>

#include "finder/book_charset.h"

namespace {

struct CharsetCase {
    const char* what;
    std::string bytes;
    bool utf8;
};

const CharsetCase charsetCases[] = {
    {"empty", "", false},
    {"plain ASCII", "Smith\r\nAnn\r\n", false},
    {"UTF-8 letters", "M\xc3\xbcller\r\nJos\xc3\xa9\r\n", true},
    {"UTF-8 of three and four bytes", "\xe2\x82\xac 5\r\n\xf0\x9f\x93\x9e\r\n", true},
    {"code page 437 letters", "M\x81ller\r\nJos\x82\r\n", false},
    {"UTF-8 with one stray byte at the end", "M\xc3\xbcller\r\n\x81\r\n", false},
    {"a lead byte without its continuation", "M\xc3ller\r\n", false},
    {"a character cut by the end", "M\xc3\xbcller\xe2\x82", false},
    {"an overlong form", "\xc0\xaf\r\n", false},
    {"a surrogate", "\xed\xa0\x80\r\n", false},
    {"beyond U+10FFFF", "\xf4\x90\x80\x80\r\n", false},
    {"code page 437 box and accents that look like UTF-8 leads", "\xc9\xcd\xbb \xe9t\xe9\r\n", false},
};

TEST(BookCharset, ValidUtf8WithHighBytesIsUtf8AnythingElseCodePage437) {
    for (const CharsetCase& c : charsetCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(bookIsUtf8(c.bytes.data(), c.bytes.size()), c.utf8);
    }
}

// Pieces cut anywhere, a character's bytes split between two of them included, give
// the whole book's answer; what a piece leaves is fed again with the next.
TEST(BookCharset, PiecesCutAnywhereGiveTheSameAnswer) {
    for (const CharsetCase& c : charsetCases) {
        for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
            SCOPED_TRACE(std::string(c.what) + ", cut at " + std::to_string(cut));
            CharsetCheck check{};
            std::size_t taken = checkCharset(&check, c.bytes.data(), cut, false);
            ASSERT_LE(cut - taken, 3u);
            std::string rest = c.bytes.substr(taken);
            checkCharset(&check, rest.data(), rest.size(), true);
            EXPECT_EQ(checkedIsUtf8(check), c.utf8);
        }
    }
}

TEST(BookCharset, WholeCharactersStopBeforeOneStillComing) {
    const struct {
        std::string bytes;
        std::size_t whole;
    } cases[] = {
        {"abc", 3},
        {"ab\xc3", 2},
        {"ab\xc3\xbc", 4},
        {"a\xe2\x82", 1},
        {"\xf0\x9f\x93", 0},
        {"\xf0\x9f\x93\x9e", 4},
        {"ab\x81", 3},  // no character begins there: nothing to wait for
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wholeCharactersLength(c.bytes.data(), c.bytes.size()), c.whole) << c.bytes;
    }
}

}  // namespace
