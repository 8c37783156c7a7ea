// A phone book's character set. One rule for every program that reads a book: a file
// that is valid UTF-8 and holds bytes above 127 is UTF-8; any other is code page 437
// (the suite's own, and what a new book gets).
#pragma once

#include <cstddef>

bool bookIsUtf8(const char* bytes, std::size_t size);

// One piece of a UTF-8 book's line as the reader takes it: the line rule of 79 bytes
// counted on the text converted to code page 437, where each character is one byte.
// So: up to and including the next LF, at most 79 characters; 0 when pos is at the end.
std::size_t utf8PieceLength(const char* data, std::size_t size, std::size_t pos);
