/*
 * Checks the mapping between single code page 437 bytes and Unicode code points, the capitals of
 * its letters, and the UTF-8 form of one character at a time. A table pins chosen glyphs in both
 * directions, and loops over the bytes then show that the mapping can be reversed and has no
 * duplicates. Further cases cover code points that lead to a byte without being its glyph, and
 * those that have no byte. Encoding and decoding are tested against the same kind of table, with
 * malformed input apart.
 */
#include "dos/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct KnownGlyph {
    unsigned char byte;
    char32_t codePoint;
};

// Points from each region of the table: symbols, ASCII, the house, letters, boxes,
// blocks, Greek and mathematics.
constexpr KnownGlyph knownGlyphs[] = {
    {0x01, U'\u263A'}, {0x03, U'\u2665'}, {0x0A, U'\u25D9'}, {0x10, U'\u25BA'}, {0x13, U'\u203C'},
    {0x14, U'\u00B6'}, {0x15, U'\u00A7'}, {0x1C, U'\u221F'}, {0x1F, U'\u25BC'}, {'A', U'A'},
    {'~', U'~'},       {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x81, U'\u00FC'}, {0x9E, U'\u20A7'},
    {0x9F, U'\u0192'}, {0xA8, U'\u00BF'}, {0xA9, U'\u2310'}, {0xB0, U'\u2591'}, {0xB3, U'\u2502'},
    {0xBA, U'\u2551'}, {0xBF, U'\u2510'}, {0xC4, U'\u2500'}, {0xC9, U'\u2554'}, {0xCD, U'\u2550'},
    {0xD8, U'\u256A'}, {0xDB, U'\u2588'}, {0xDF, U'\u2580'}, {0xE0, U'\u03B1'}, {0xE1, U'\u00DF'},
    {0xE6, U'\u00B5'}, {0xEC, U'\u221E'}, {0xF0, U'\u2261'}, {0xF9, U'\u2219'}, {0xFA, U'\u00B7'},
    {0xFB, U'\u221A'}, {0xFC, U'\u207F'}, {0xFE, U'\u25A0'},
};

TEST(CodePage, KnownPointsBothWays) {
    for (const KnownGlyph& g : knownGlyphs) {
        EXPECT_EQ(dos::cp437ToUnicode(g.byte), g.codePoint) << "byte " << int(g.byte);
        EXPECT_EQ(dos::unicodeToCp437(g.codePoint), g.byte) << "byte " << int(g.byte);
    }
}

TEST(CodePage, BlanksAtBothEnds) {
    // Byte 0 reads as a blank, but a blank goes back to 32, so byte 0 does not survive the round
    // trip. Byte 0xFF does, because it reads as the no-break space instead.
    EXPECT_EQ(dos::cp437ToUnicode(0), U' ');
    EXPECT_EQ(dos::cp437ToUnicode(0xFF), U'\u00A0');
    EXPECT_EQ(dos::unicodeToCp437(U'\u00A0'), 0xFF);
    EXPECT_EQ(dos::unicodeToCp437(U' '), ' ');
}

TEST(CodePage, EveryByteComesBack) {
    // Starts at 1 because byte 0 would come back as 32.
    for (int b = 1; b < 256; ++b)
        EXPECT_EQ(dos::unicodeToCp437(dos::cp437ToUnicode(static_cast<unsigned char>(b))), b) << "byte " << b;
}

TEST(CodePage, NoTwoBytesShareAGlyph) {
    // The inner loop starts past a, so each pair is compared once. Byte 0 must stay out here too,
    // since it shares the blank with byte 32.
    for (int a = 1; a < 256; ++a)
        for (int b = a + 1; b < 256; ++b)
            ASSERT_NE(dos::cp437ToUnicode(static_cast<unsigned char>(a)),
                      dos::cp437ToUnicode(static_cast<unsigned char>(b)))
                << a << " and " << b;
}

TEST(CodePage, ControlCodesAreTheirOwnBytes) {
    EXPECT_EQ(dos::unicodeToCp437(U'\r'), 13);
    EXPECT_EQ(dos::unicodeToCp437(U'\x1b'), 27);
    // Two code points lead to this byte: the control code itself and the house, U+2302. Only the
    // house comes back from cp437ToUnicode.
    EXPECT_EQ(dos::unicodeToCp437(U'\x7f'), 127);
}

TEST(CodePage, CharactersOutsideTheCodePage) {
    for (char32_t cp : {U'\u20AC', U'\u00E3', U'\u4E2D', U'\U0001F600', U'\u00A4'})
        EXPECT_EQ(dos::unicodeToCp437(cp), -1) << std::hex << static_cast<unsigned>(cp);
}

TEST(CodePage, LookAlikesArriveAsThePcGlyph) {
    // These go one way only: byte 0xE1 reads as sharp s, U+00DF, and 0xE6 as the micro sign,
    // U+00B5, so beta and mu do not come back as themselves.
    EXPECT_EQ(dos::unicodeToCp437(U'\u03B2'), 0xE1);  // beta
    EXPECT_EQ(dos::unicodeToCp437(U'\u03BC'), 0xE6);  // mu
}

TEST(CodePage, CapitalsOfTheLettersTheCodePageHasInBothCases) {
    const unsigned char pairs[][2] = {
        {'a', 'A'}, {'z', 'Z'}, {0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E}, {0x86, 0x8F},
        {0x87, 0x80}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5},
    };
    for (const auto& pair : pairs) {
        EXPECT_EQ(dos::cp437Capital(pair[0]), pair[1]) << int(pair[0]);
        // A capital has to map to itself, so that a name already in capitals passes unchanged.
        EXPECT_EQ(dos::cp437Capital(pair[1]), pair[1]) << int(pair[1]);
    }
    // letters without a capital of their own, and what is no letter, stay as they are
    for (int c : {0x83, 0x85, 0xA0, 0xE1, int('1'), int('@'), int('['), 0xFF})
        EXPECT_EQ(dos::cp437Capital(static_cast<unsigned char>(c)), c) << c;
}

struct Utf8Case {
    char32_t codePoint;
    std::string bytes;
};

TEST(CodePage, Utf8Encoding) {
    // The rows sit on the edges where the length changes: U+07FF is the last of two bytes, U+0800
    // the first of three, U+10000 the first of four. U+2554 splits into the bits 0010, 010101 and
    // 010100, which give E2 95 94.
    const Utf8Case cases[] = {
        {U'A', "A"},
        {U'\u00E9', "\xC3\xA9"},
        {U'\u07FF', "\xDF\xBF"},
        {U'\u0800', "\xE0\xA0\x80"},
        {U'\u2554', "\xE2\x95\x94"},
        {U'\uFFFD', "\xEF\xBF\xBD"},
        {U'\U00010000', "\xF0\x90\x80\x80"},
        {U'\U0010FFFF', "\xF4\x8F\xBF\xBF"},
        // not characters: the replacement character instead of bytes no decoder takes
        {static_cast<char32_t>(0xD800), "\xEF\xBF\xBD"},
        {static_cast<char32_t>(0x110000), "\xEF\xBF\xBD"},
    };
    for (const Utf8Case& c : cases) {
        // Four bytes hold the longest form with no room for a terminator, so the string is built
        // from the returned length.
        char out[4] = {};
        int n = dos::encodeUtf8(c.codePoint, out);
        EXPECT_EQ(std::string(out, static_cast<std::size_t>(n)), c.bytes)
            << std::hex << static_cast<unsigned>(c.codePoint);
    }
}

// Decoding takes back what encoding gives, and only that.
TEST(CodePage, Utf8DecodingOfCharacters) {
    // The encoder's two replacement rows have no place here: their bytes decode to U+FFFD, not to
    // the value that went in.
    const Utf8Case cases[] = {
        {U'A', "A"},
        {U'\u00FC', "\xC3\xBC"},
        {U'\u07FF', "\xDF\xBF"},
        {U'\u0800', "\xE0\xA0\x80"},
        {U'\u2554', "\xE2\x95\x94"},
        {U'\U00010000', "\xF0\x90\x80\x80"},
        {U'\U0010FFFF', "\xF4\x8F\xBF\xBF"},
    };
    for (const Utf8Case& c : cases) {
        std::string followed = c.bytes + "tail";  // only the first character is read
        char32_t got = 0;
        EXPECT_EQ(dos::decodeUtf8(followed.data(), followed.size(), &got), static_cast<int>(c.bytes.size()))
            << c.bytes;
        EXPECT_EQ(got, c.codePoint) << c.bytes;
    }
}

TEST(CodePage, Utf8DecodingRefusesWhatIsNoCharacter) {
    // Each entry would give a value if its bits were simply joined: C0 AF gives 2F, the slash, ED
    // A0 80 gives D800, and F4 90 80 80 gives 110000. The decoder therefore has to check the range
    // and the shortest form as well as the bit patterns.
    const std::string refused[] = {
        "\x81",              // a continuation byte on its own
        "\xC3",              // cut short
        "\xE2\x95",
        "\xC3(",             // a lead byte followed by no continuation
        "\xC0\xAF",          // overlong forms of "/"
        "\xE0\x80\xAF",
        "\xED\xA0\x80",      // a surrogate
        "\xF4\x90\x80\x80",  // beyond U+10FFFF
        "\xFF",
    };
    for (const std::string& bytes : refused) {
        char32_t got = U'x';
        // Zero means that no character was read, so a caller walking through a text must step over
        // the bad byte itself or it would never move on.
        EXPECT_EQ(dos::decodeUtf8(bytes.data(), bytes.size(), &got), 0) << bytes;
    }
    char32_t unused;
    EXPECT_EQ(dos::decodeUtf8("", 0, &unused), 0);
}

}  // namespace
