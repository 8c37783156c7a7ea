/*
 * Takes DOS paths apart, joins them, applies rename patterns and tells whether a path is a
 * directory or two paths are one file. The first group works on text alone, apart from asking for
 * the default drive when a path names none. The directory and same-file tests go to the DOS layer,
 * and the directory test may for a moment change a drive's current directory, which it then
 * restores.
 */
#include "command/dos_names.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "dos/drives.h"
#include "dos/files.h"

namespace command {

bool hasWildcard(const char* text) { return std::strpbrk(text, "*?") != nullptr; }

bool isSeparator(char c) { return c == '\\' || c == '/'; }

void upperCase(char* text) {
    for (; *text != '\0'; ++text) {
        *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
    }
}

bool hasDrivePrefix(const char* path) {
    // The cast keeps characters above 127 from reaching isalpha as negative values, which it does
    // not allow.
    return std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

int driveOfPath(const char* path) {
    if (hasDrivePrefix(path)) {
        return std::toupper(static_cast<unsigned char>(path[0])) - 'A';
    }
    return dos::getDrive();
}

std::size_t directoryPartLength(const char* path) {
    std::size_t length = 0;
    if (hasDrivePrefix(path)) {
        length = 2;
    }
    // The last separator wins over the drive prefix: "A:\DIR\X.COM" gives 7, "A:X.COM" keeps the 2
    // of its prefix.
    for (std::size_t i = 0; path[i] != '\0'; ++i) {
        if (isSeparator(path[i])) {
            length = i + 1;
        }
    }
    return length;
}

void joinPath(char* out, std::size_t size, const char* dir, const char* name) {
    std::size_t dirLength = std::strlen(dir);
    // No separator may follow a colon: "A:" and "X" must give "A:X", in the drive's current
    // directory, while "A:\X" would be in its root.
    bool needsSeparator = dirLength > 0 && !isSeparator(dir[dirLength - 1]) && dir[dirLength - 1] != ':';
    std::snprintf(out, size, "%s%s%s", dir, needsSeparator ? "\\" : "", name);
}

namespace {

// One part (base name or extension) of a rename pattern applied to the same part of
// a name.
void applyPart(const char* part, std::size_t partLength, const char* pattern,
               std::size_t patternLength, std::string& out) {
    for (std::size_t i = 0; i < patternLength; ++i) {
        if (pattern[i] == '*') {
            if (i < partLength) {
                out.append(part + i, partLength - i);
            }
            return;
        }
        if (pattern[i] == '?') {
            if (i < partLength) {
                out.push_back(part[i]);
            }
            continue;
        }
        out.push_back(pattern[i]);
    }
}

}  // namespace

// Both texts are split at their last dot and the two halves are matched separately: "ONE.PDV"
// under "X*.B?K" gives "XNE" and "BDK", so "XNE.BDK".
void applyNamePattern(const char* name, const char* pattern, char* out, std::size_t size) {
    const char* nameDot = std::strrchr(name, '.');
    const char* patternDot = std::strrchr(pattern, '.');
    std::size_t nameBase = nameDot != nullptr ? static_cast<std::size_t>(nameDot - name) : std::strlen(name);
    std::size_t patternBase =
        patternDot != nullptr ? static_cast<std::size_t>(patternDot - pattern) : std::strlen(pattern);
    const char* nameExt = nameDot != nullptr ? nameDot + 1 : "";
    const char* patternExt = patternDot != nullptr ? patternDot + 1 : "";

    std::string result;
    applyPart(name, nameBase, pattern, patternBase, result);
    std::string extension;
    applyPart(nameExt, std::strlen(nameExt), patternExt, std::strlen(patternExt), extension);
    // An empty extension brings no dot with it, so "ONE" under "*.*" stays "ONE".
    if (!extension.empty()) {
        result.push_back('.');
        result.append(extension);
    }
    std::snprintf(out, size, "%s", result.c_str());
}

namespace {

// A drive's root, "." and ".." are never listed by a directory search, so they are
// tried by changing to them and back.
bool isDirectoryByChanging(const char* path) {
    int drive = driveOfPath(path);
    if (!dos::driveMapped(drive)) {
        return false;
    }
    // Taken before the change, and for the drive the path names, which need not be the default
    // one. Without the way back, a mere question would move the user's current directory.
    std::string saved = dos::currentDosDir(drive);
    if (dos::changeDir(path) != 0) {
        return false;
    }
    dos::changeDir(saved.c_str());
    return true;
}

bool endsWithDotComponent(const char* path) {
    std::size_t start = directoryPartLength(path);
    return std::strcmp(path + start, ".") == 0 || std::strcmp(path + start, "..") == 0;
}

}  // namespace

bool isDirectory(const char* path) {
    std::size_t length = std::strlen(path);
    if (length == 0 || hasWildcard(path)) {
        return false;
    }
    if (path[0] == '/') {
        // a host path: only its own search says whether it is a directory
        if (isSeparator(path[length - 1])) {
            return true;
        }
    } else if (isSeparator(path[length - 1]) || path[length - 1] == ':' || endsWithDotComponent(path)) {
        return isDirectoryByChanging(path);
    }
    dos::FindData found{};
    // Hidden entries are asked for too, so that a hidden directory is recognised.
    if (dos::findFirst(path, dos::attrDirectory | dos::attrHidden, &found) != 0) {
        return false;
    }
    return (found.attrib & dos::attrDirectory) != 0;
}

bool sameFile(const char* first, const char* second) {
    std::string firstHost;
    std::string secondHost;
    // A path that cannot be turned into a host path counts as different, so false does not prove
    // that the files are distinct.
    if (!dos::hostPath(first, firstHost) || !dos::hostPath(second, secondHost)) {
        return false;
    }
    return firstHost == secondHost;
}

}  // namespace command
