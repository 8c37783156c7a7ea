// DOS names and paths as programs compose and compare them: letters, wildcards, the
// 8.3 form, joining a directory and a name. Pure text work: nothing here looks at a
// drive (drives.h and files.h do).
#pragma once

#include <cstddef>

namespace dos {

// ASCII only: bytes of code page 437 above 127 are neither letters nor folded.
inline bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

void upperCaseAscii(char* text);  // in place
// Copies text into out (size bytes) with its letters in upper case; cut to fit.
void upperCopy(const char* text, char* out, std::size_t size);
// Letter case aside (ASCII), the two texts are the same.
bool sameTextAnyCase(const char* first, const char* second);

bool hasWildcard(const char* text);  // "*" or "?"
inline bool isPathSeparator(char c) { return c == '\\' || c == '/'; }
bool hasDrivePrefix(const char* path);  // "X:" in front

// Length of the part before the last component: the drive and directories with their
// trailing separator ("A:\DIR\" of "A:\DIR\X.COM", "A:" of "A:X.COM"), 0 for a bare name.
std::size_t directoryPartLength(const char* path);

// dir, then "\" ("/" after a host path) unless dir is empty or already ends with a
// separator or ":", then name. False when it does not fit; out then holds an empty text.
bool joinDosPath(const char* dir, const char* name, char* out, std::size_t size);

// A name in DOS's 8.3 form: one to eight characters, optionally a dot and one to three
// more, none of them a separator, a wildcard, a blank or a control byte.
bool isShortName(const char* name);

// A name a DOS file service may create: not empty, no byte below 32 (control bytes
// and escape sequences are no part of a DOS name).
bool isCreatableName(const char* name);

// A name as a listing may show it: every control byte (below 32, and 127) as "?", so
// that a host name holding an escape sequence cannot drive the terminal.
void harmlessNameCopy(const char* name, char* out, std::size_t size);

// Whether a name matches a DOS wildcard pattern: base name and extension (after the
// last ".") apart, "?" one character or none at the end, "*" the rest of that part,
// letter case aside (ü and Ü too, see cp437Capital). "*.*" matches every name; "NAME."
// only NAME without extension.
bool dosNameMatches(const char* pattern, const char* name);

// The name that a DOS rename pattern makes of a name: "?" takes the name's character
// at that place, "*" the rest of the base name or extension, others stand as they are
// ("ONE.PDV" under "*.BAK" is "ONE.BAK"). Cut short to the buffer.
void applyNamePattern(const char* name, const char* pattern, char* out, std::size_t size);

}  // namespace dos
