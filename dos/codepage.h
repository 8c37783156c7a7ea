// Code page 437 and Unicode, both ways.
#pragma once

#include <cstddef>

namespace dos {

// The glyph a CP437 byte shows on the PC screen (0 and 255 show as blanks, 1-31 as
// the PC's symbols, 127 as the house).
char32_t cp437ToUnicode(unsigned char c);

// The CP437 byte that shows this character, or -1 when the code page has none.
int unicodeToCp437(char32_t codePoint);

// The capital of a letter, as DOS compares file names: A to Z, and the accented letters
// whose capital the code page holds too (\x81 ü and \x9A Ü, \x86 å and \x8F Å, ...).
// Any other byte is its own.
unsigned char cp437Capital(unsigned char c);

// Appends the UTF-8 form of a code point to out (at most 4 bytes); returns the count.
int encodeUtf8(char32_t codePoint, char* out);

// Reads one UTF-8 character from the start of text (length bytes available): the
// number of bytes it takes (1 to 4), with its code point in *codePoint; 0 when the bytes
// there are not a whole, shortest-form character (a stray continuation byte, a
// sequence cut short, an overlong form, a surrogate, beyond U+10FFFF).
int decodeUtf8(const char* text, std::size_t length, char32_t* codePoint);

}  // namespace dos
