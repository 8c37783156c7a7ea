// Small helpers for DOS names and paths as the installer composes them.
#pragma once

#include <cstddef>

// ASCII only: bytes of code page 437 above 127 are neither letters nor folded.
inline bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Copies text into out (size bytes) with its letters in upper case; cut to fit.
void upperCopy(const char* text, char* out, std::size_t size);

// "dir\name", with no second backslash when dir already ends with one (the root).
// False when it does not fit; out then holds an empty text.
bool joinDosPath(const char* dir, const char* name, char* out, std::size_t size);
