/*
 * Turns a typed command name into the path of a file on disk. findProgram tries the name as it
 * stands first, and only one without a directory part goes on to the entries of searchPath(), so
 * the current directory wins over PATH. For each directory programIn tries the endings and fileIn
 * asks the disk; the first hit ends the search, and out is written only then.
 */
#include "command/program_search.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "command/search_path.h"
#include "command/path_queries.h"
#include "dos/dos_names.h"
#include "dos/files.h"

namespace command {

namespace {

// The order is the precedence: within one directory X.COM hides X.EXE and X.BAT, yet X.BAT in an
// earlier directory beats X.COM in a later one.
constexpr const char* programExtensions[] = {"", ".COM", ".EXE", ".BAT"};

bool fileIn(const char* directory, const char* name, char* out, std::size_t size) {
    char candidate[pathSize];
    dos::joinDosPath(directory, name, candidate, sizeof candidate);
    dos::FindData found{};
    if (dos::findFirst(candidate, 0, &found) != 0 || (found.attrib & dos::attrDirectory) != 0) {
        return false;
    }
    char dirPart[pathSize];
    std::snprintf(dirPart, sizeof dirPart, "%.*s", static_cast<int>(dos::directoryPartLength(candidate)), candidate);
    dos::joinDosPath(dirPart, found.name, out, size);
    return true;
}

bool programIn(const char* directory, const char* name, char* out, std::size_t size) {
    const char* base = name + dos::directoryPartLength(name);
    bool hasExtension = std::strchr(base, '.') != nullptr;
    for (const char* extension : programExtensions) {
        // The empty ending comes first, so a name with a dot, such as EDIT.COM, gets exactly one
        // try, as typed.
        if (hasExtension && extension[0] != '\0') {
            break;
        }
        char withExtension[pathSize];
        std::snprintf(withExtension, sizeof withExtension, "%s%s", name, extension);
        if (fileIn(directory, withExtension, out, size)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool findProgram(const char* name, char* out, std::size_t size) {
    if (name[0] == '\0' || dos::hasWildcard(name)) {
        return false;
    }
    if (programIn("", name, out, size)) {
        return true;
    }
    if (dos::directoryPartLength(name) != 0) {
        return false;
    }
    const char* path = searchPath();
    const char* at = path;
    // "C:\DOS;;C:\UTIL" gives pieces of 6, 0 and 7 characters; the empty one is skipped below,
    // since it would only repeat the search made above with "".
    while (*at != '\0') {
        const char* end = std::strchr(at, ';');
        std::size_t length = end != nullptr ? static_cast<std::size_t>(end - at) : std::strlen(at);
        char directory[pathSize];
        std::snprintf(directory, sizeof directory, "%.*s", static_cast<int>(length), at);
        // Only DOS directories are searched: the host's own PATH ("/usr/bin:...")
        // must never make a host command answer to a DOS command name.
        if (directory[0] != '\0' && directory[0] != '/' && programIn(directory, name, out, size)) {
            return true;
        }
        if (end == nullptr) {
            break;
        }
        at = end + 1;
    }
    return false;
}

bool isBatchFile(const char* path) {
    const char* base = path + dos::directoryPartLength(path);
    const char* dot = std::strrchr(base, '.');
    if (dot == nullptr) {
        return false;
    }
    // Each test guards the next: for "X.B" the terminator at dot[2] ends the chain, so nothing
    // past the string is read.
    return std::toupper(static_cast<unsigned char>(dot[1])) == 'B' &&
           std::toupper(static_cast<unsigned char>(dot[2])) == 'A' &&
           std::toupper(static_cast<unsigned char>(dot[3])) == 'T' && dot[4] == '\0';
}

}  // namespace command
