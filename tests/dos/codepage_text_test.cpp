// Whole texts between code page 437 and UTF-8.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dos/codepage_text.h"

namespace {

TEST(CodepageText, EveryCodePageCharacterGoesToUtf8AndBack) {
    std::string all;
    // Byte 0 is left out because it reads as a blank and would come back as 32.
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    std::string utf8 = dos::utf8OfCp437(all.data(), all.size());
    long unmapped = 0;
    EXPECT_EQ(dos::cp437OfUtf8(utf8.data(), utf8.size(), &unmapped), all);
    EXPECT_EQ(unmapped, 0);
    // The length counts bytes: M, 0x81, four letters, CR and LF make 8. CR and LF stay control
    // codes in the UTF-8 text, although the code page also has glyphs for those bytes.
    EXPECT_EQ(dos::utf8OfCp437("M\x81ller\r\n", 8), "M\xC3\xBCller\r\n");
}

TEST(CodepageText, WhatTheCodePageLacksBecomesAQuestionMarkAndIsCounted) {
    struct Case {
        const char* what;
        std::string utf8;
        std::string cp437;
        long unmapped;
    };
    // Bytes that form no character are marked and counted one by one, so the overlong C0 AF gives
    // two marks. A well-formed character gives a single mark however long it is, as the four-byte
    // emoji does.
    const std::vector<Case> cases = {
        {"plain", "Ann Smith", "Ann Smith", 0},
        {"accents", "Caf\xC3\xA9 \xC3\x84", "Caf\x82 \x8E", 0},
        {"euro and s cedilla", "\xE2\x82\xAC 5 \xC5\x9F", "? 5 ?", 2},
        {"emoji", "\xF0\x9F\x98\x80!", "?!", 1},
        {"a stray continuation byte", "a\x80z", "a?z", 1},
        {"a cut character at the end", "a\xC3", "a?", 1},
        {"an overlong slash", "\xC0\xAF", "??", 2},
        {"latin-1 bytes", "\xE9t\xE9", "?t?", 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        long unmapped = 0;
        EXPECT_EQ(dos::cp437OfUtf8(test.utf8.data(), test.utf8.size(), &unmapped), test.cp437);
        EXPECT_EQ(unmapped, test.unmapped);
    }
}

}  // namespace
