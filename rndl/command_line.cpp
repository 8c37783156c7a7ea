/*
 * Turns the argument list into a mode and its names, then settles which book file a typed name
 * stands for. Arguments are taken left to right, so a later book name replaces an earlier one,
 * while an unknown switch ends the parsing at once. Resolving tries to open the name first and
 * makes one up only when that fails.
 */
#include "rndl/command_line.h"

#include <cstdio>
#include <cstring>

#include "dos/dos_names.h"

namespace {

// The option must be in capitals, since only the argument is upper-cased. A shorter argument fails
// at its closing NUL, so nothing past it is read.
bool optionIs(const char* argument, const char* option) {
    std::size_t length = std::strlen(option);
    for (std::size_t i = 0; i < length; ++i) {
        if (dos::upperAscii(argument[i]) != option[i]) return false;
    }
    return true;
}

// A dot counts only after the last separator: BOOKS.OLD\ANN has no extension.
bool hasExtension(const char* name) {
    const char* dot = std::strrchr(name, '.');
    const char* backslash = std::strrchr(name, '\\');
    const char* slash = std::strrchr(name, '/');
    return dot && !(backslash && backslash > dot) && !(slash && slash > dot);
}

}  // namespace

RndlArguments parseArguments(int argc, char** argv) {
    RndlArguments arguments{};
    arguments.mode = MODE_SCREEN;
    std::snprintf(arguments.bookName, sizeof arguments.bookName, "%s", defaultBookName);
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (optionIs(argument, "/IMPORT=") || optionIs(argument, "/EXPORT=")) {
            arguments.mode = optionIs(argument, "/IMPORT=") ? MODE_IMPORT : MODE_EXPORT;
            // Both options are eight characters long, so the file name starts at index 8.
            std::snprintf(arguments.contactsFile, sizeof arguments.contactsFile, "%s", argument + 8);
        } else if (argument[0] == '/' && std::strpbrk(argument + 1, "/.") == nullptr) {
            // A switch; a host path ("/home/ann/book.pbk") has a further slash or a dot.
            std::snprintf(arguments.badOption, sizeof arguments.badOption, "%s", argument);
            arguments.mode = MODE_BAD_OPTION;
            return arguments;
        } else {
            std::snprintf(arguments.bookName, sizeof arguments.bookName, "%s", argument);
        }
    }
    return arguments;
}

void resolveBookName(const char* typed, char* resolved, int size, bool* exists, bool* refused) {
    char name[pbkNameSize];
    std::snprintf(name, sizeof name, "%s", typed);
    *exists = openDataFile(name, refused, resolved, size) != nullptr;
    if (*exists) return;
    if (hasExtension(typed))
        std::snprintf(resolved, static_cast<std::size_t>(size), "%s", typed);
    else
        std::snprintf(resolved, static_cast<std::size_t>(size), "%s.PBK", typed);
}
