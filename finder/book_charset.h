// A phone book's character set. One rule for every program that reads a book: a file
// that is valid UTF-8 and holds bytes above 127 is UTF-8; any other is code page 437
// (the suite's own, and what a new book gets).
#pragma once

#include <cstddef>

// The rule on a whole book held in memory.
bool bookIsUtf8(const char* bytes, std::size_t size);

// The same rule on a book met in pieces: feed every byte of the book, in order, then
// ask checkedIsUtf8.
struct CharsetCheck {
    bool invalid;    // a byte that is no part of a whole UTF-8 character
    bool highBytes;  // a byte above 127
};

// Looks at bytes[0, size); returns how many were taken: all of them, but for a UTF-8
// character that the next piece may complete (at most 3 bytes, left when ended is
// false, for the caller to feed again in front of the next piece).
std::size_t checkCharset(CharsetCheck* check, const char* bytes, std::size_t size, bool ended);

bool checkedIsUtf8(const CharsetCheck& check);

// The longest start of UTF-8 text that does not end inside a character the next
// bytes may complete (what a reader in pieces converts now and what it keeps).
std::size_t wholeCharactersLength(const char* bytes, std::size_t size);

// One piece of a UTF-8 book's line as the reader takes it: the line rule of 79 bytes
// counted on the text converted to code page 437, where each character is one byte.
// So: up to and including the next LF, at most 79 characters; 0 when pos is at the end.
std::size_t utf8PieceLength(const char* data, std::size_t size, std::size_t pos);
