/*
 * Treats names and paths as plain text. directoryPartLength cuts a path after its last separator
 * or its drive colon, and splitName cuts a name at its last dot. Wildcard matching and renaming
 * both start from splitName, then handle base and extension apart, through partMatches and
 * applyPart. Functions with a size argument count the terminating NUL in it. No state is kept
 * between calls.
 */
#include "dos/dos_names.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "dos/codepage.h"

namespace dos {

void upperCaseAscii(char* text) {
    for (; *text != '\0'; ++text) *text = upperAscii(*text);
}

void upperCopy(const char* text, char* out, std::size_t size) {
    if (size == 0) return;
    std::size_t i = 0;
    // One byte stays free for the NUL: with size 4, "command" becomes "COM".
    for (; text[i] != '\0' && i + 1 < size; ++i) out[i] = upperAscii(text[i]);
    out[i] = '\0';
}

bool sameTextAnyCase(const char* first, const char* second) {
    for (; *first != '\0' && *second != '\0'; ++first, ++second)
        if (upperAscii(*first) != upperAscii(*second)) return false;
    // At least one text has ended here, so equal bytes mean both have: "AB" against "ABC" compares
    // NUL with "C" and fails.
    return *first == *second;
}

bool hasWildcard(const char* text) { return std::strpbrk(text, "*?") != nullptr; }

// path[1] is read only after a letter, so an empty path is not read past its end.
bool hasDrivePrefix(const char* path) { return isAsciiLetter(path[0]) && path[1] == ':'; }

std::size_t directoryPartLength(const char* path) {
    std::size_t length = hasDrivePrefix(path) ? 2 : 0;
    for (std::size_t i = 0; path[i] != '\0'; ++i)
        if (isPathSeparator(path[i])) length = i + 1;
    return length;
}

bool joinDosPath(const char* dir, const char* name, char* out, std::size_t size) {
    std::size_t dirLength = std::strlen(dir);
    // The length test comes first because an empty dir has no last byte to look at. A colon gets
    // no separator: "A:X.COM" is relative to the drive's current directory, while "A:\X.COM" would
    // name its root.
    bool needsSeparator = dirLength > 0 && !isPathSeparator(dir[dirLength - 1]) && dir[dirLength - 1] != ':';
    // a host path ("/home/ann") goes on with the host's separator
    const char* separator = dir[0] == '/' ? "/" : "\\";
    int needed = std::snprintf(out, size, "%s%s%s", dir, needsSeparator ? separator : "", name);
    // snprintf reports the full length without the NUL, so a result equal to size is already cut.
    // "A:\DIR" with "X.COM" makes 12 characters and needs 13 bytes.
    if (needed < 0 || static_cast<std::size_t>(needed) >= size) {
        if (size > 0) out[0] = '\0';
        return false;
    }
    return true;
}

bool isShortName(const char* name) {
    std::size_t base = 0, extension = 0;
    bool dot = false;
    for (const char* c = name; *c != '\0'; ++c) {
        // Unsigned, because bytes above 127 would compare as less than a blank where char is
        // signed, and accented letters would be refused.
        unsigned char byte = static_cast<unsigned char>(*c);
        if (byte <= ' ' || isPathSeparator(*c) || *c == '*' || *c == '?' || *c == ':') return false;
        if (*c == '.') {
            if (dot) return false;
            dot = true;
            continue;
        }
        ++(dot ? extension : base);
    }
    // A dot needs something on both sides: ".TXT" fails on its base, "NAME." on its extension.
    return base >= 1 && base <= 8 && extension <= 3 && (!dot || extension >= 1);
}

bool isCreatableName(const char* name) {
    if (name[0] == '\0') return false;
    for (const char* c = name; *c != '\0'; ++c)
        if (static_cast<unsigned char>(*c) < 32) return false;
    return true;
}

void harmlessNameCopy(const char* name, char* out, std::size_t size) {
    if (size == 0) return;
    std::size_t i = 0;
    for (; name[i] != '\0' && i + 1 < size; ++i) {
        unsigned char byte = static_cast<unsigned char>(name[i]);
        out[i] = byte < 32 || byte == 127 ? '?' : name[i];
    }
    out[i] = '\0';
}

namespace {

// One part (base name or extension) against its part of a pattern.
bool partMatches(const char* pattern, std::size_t patternLength, const char* name, std::size_t nameLength) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < patternLength; ++i) {
        char p = pattern[i];
        // Whatever follows the star in this part is ignored, so "A*B" matches "AXY".
        if (p == '*') return true;
        if (p == '?') {
            if (at < nameLength) ++at;  // past the end it stands for a blank, as in 8.3
            continue;
        }
        // File names set letter case aside for the accented letters too, as DOS did.
        if (at == nameLength ||
            cp437Capital(static_cast<unsigned char>(p)) != cp437Capital(static_cast<unsigned char>(name[at])))
            return false;
        ++at;
    }
    return at == nameLength;
}

// Base and extension split at the last ".".
void splitName(const char* text, std::size_t& baseLength, const char*& extension, std::size_t& extensionLength) {
    std::size_t length = std::strlen(text);
    const char* dot = std::strrchr(text, '.');
    // Without a dot the extension points at the NUL with length 0, so callers need no null check.
    if (!dot) {
        baseLength = length;
        extension = text + length;
        extensionLength = 0;
        return;
    }
    // "A.TAR.GZ" has 8 characters and its last dot at 5, giving base "A.TAR" and an extension of
    // 2.
    baseLength = static_cast<std::size_t>(dot - text);
    extension = dot + 1;
    extensionLength = length - baseLength - 1;
}

// One part (base name or extension) of a rename pattern applied to the same part of
// a name.
void applyPart(const char* part, std::size_t partLength, const char* pattern, std::size_t patternLength,
               std::string& out) {
    for (std::size_t i = 0; i < patternLength; ++i) {
        if (pattern[i] == '*') {
            // The place in the pattern is also the place in the name, so "ONE" under "X*" becomes
            // "XNE", not "XONE".
            if (i < partLength) out.append(part + i, partLength - i);
            return;
        }
        if (pattern[i] == '?') {
            if (i < partLength) out.push_back(part[i]);
            continue;
        }
        out.push_back(pattern[i]);
    }
}

}  // namespace

bool dosNameMatches(const char* pattern, const char* name) {
    if (!pattern || !name) return false;
    std::size_t patternBase, patternExtLength, nameBase, nameExtLength;
    const char* patternExt;
    const char* nameExt;
    splitName(pattern, patternBase, patternExt, patternExtLength);
    splitName(name, nameBase, nameExt, nameExtLength);
    // A missing dot counts as an empty extension: "*" matches "README" but not "README.TXT", and
    // "*.*" matches both.
    return partMatches(pattern, patternBase, name, nameBase) &&
           partMatches(patternExt, patternExtLength, nameExt, nameExtLength);
}

void applyNamePattern(const char* name, const char* pattern, char* out, std::size_t size) {
    std::size_t nameBase, nameExtLength, patternBase, patternExtLength;
    const char* nameExt;
    const char* patternExt;
    splitName(name, nameBase, nameExt, nameExtLength);
    splitName(pattern, patternBase, patternExt, patternExtLength);
    // The result is complete before out is written, so out may be the same buffer as name or
    // pattern.
    std::string result;
    applyPart(name, nameBase, pattern, patternBase, result);
    std::string extension;
    applyPart(nameExt, nameExtLength, patternExt, patternExtLength, extension);
    // No extension, no dot: "ONE.PDV" under "*." becomes "ONE".
    if (!extension.empty()) {
        result.push_back('.');
        result.append(extension);
    }
    std::snprintf(out, size, "%s", result.c_str());
}

}  // namespace dos
