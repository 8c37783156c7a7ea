// Small operations on DOS names and paths as the user types them.
#pragma once

#include <cstddef>

namespace command {

constexpr std::size_t pathSize = 512;  // room for a DOS path or a host path given as one

bool hasWildcard(const char* text);
bool isSeparator(char c);  // "\" and "/"
void upperCase(char* text);

// Length of the part before the last component: the drive and directories with their
// trailing separator ("A:\DIR\" of "A:\DIR\X.COM", "A:" of "A:X.COM"), 0 for a bare name.
std::size_t directoryPartLength(const char* path);

// The drive a path names, 0 = A:; the default drive when it names none.
int driveOfPath(const char* path);
// True when the path starts with "X:".
bool hasDrivePrefix(const char* path);

// dir, then a separator unless dir is empty or already ends with one (or with ":"),
// then name. Cut short to the buffer.
void joinPath(char* out, std::size_t size, const char* dir, const char* name);

// The name that a DOS rename pattern makes of a name: "?" takes the name's character
// at that place, "*" the rest of the base name or extension, others stand as they are
// ("ONE.PDV" under "*.BAK" is "ONE.BAK").
void applyNamePattern(const char* name, const char* pattern, char* out, std::size_t size);

// True when the DOS path names an existing directory (a drive's root included).
bool isDirectory(const char* path);

// True when the two DOS paths name the same host file.
bool sameFile(const char* first, const char* second);

}  // namespace command
