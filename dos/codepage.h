// Code page 437 and Unicode, both ways.
#pragma once

namespace dos {

// The glyph a CP437 byte shows on the PC screen (0 and 255 show as blanks, 1-31 as
// the PC's symbols, 127 as the house).
char32_t cp437ToUnicode(unsigned char c);

// The CP437 byte that shows this character, or -1 when the code page has none.
int unicodeToCp437(char32_t codePoint);

// Appends the UTF-8 form of a code point to out (at most 4 bytes); returns the count.
int encodeUtf8(char32_t codePoint, char* out);

}  // namespace dos
