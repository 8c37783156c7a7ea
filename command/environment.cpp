/*
 * Gives the interpreter lookup, change and listing of the environment variables. No copy is kept
 * here: every call works straight on the DOS layer's table, whose entries are read as "NAME=value"
 * text.
 */
#include "command/environment.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "command/output.h"
#include "dos/dos_names.h"
#include "dos/environment.h"

namespace command {

namespace {

constexpr std::size_t nameSize = 128;

}  // namespace

const char* environmentValue(const char* name) { return dos::getEnvironmentValue(name); }

const char* environmentValueAnyCase(const char* name, std::size_t length) {
    if (length == 0 || std::memchr(name, '=', length) != nullptr) {
        return nullptr;
    }
    const char* found = nullptr;
    int count = dos::environmentCount();
    for (int i = 0; i < count; ++i) {
        const char* entry = dos::environmentEntry(i);
        std::size_t at = 0;
        bool upperCased = true;
        while (at < length && entry[at] != '\0' && dos::upperAscii(entry[at]) == dos::upperAscii(name[at])) {
            upperCased = upperCased && dos::upperAscii(entry[at]) == entry[at];
            ++at;
        }
        // The whole name must have matched and be followed at once by "=": looking for "PATH"
        // passes over "PATHS=X", where an "S" stands at that place.
        if (at < length || entry[at] != '=') {
            continue;
        }
        // An entry named wholly in capitals ends the search. One in another case is only
        // remembered, the first of them, until the table has been read through.
        if (upperCased) {
            return entry + length + 1;
        }
        if (found == nullptr) {
            found = entry + length + 1;
        }
    }
    return found;
}

bool setEnvironment(const char* assignment) {
    const char* equals = std::strchr(assignment, '=');
    if (equals == nullptr || equals == assignment) {
        return false;
    }
    std::size_t nameLength = static_cast<std::size_t>(equals - assignment);
    // A name of up to 127 characters fits with its terminator; a longer one is refused, since
    // cutting it would set another variable.
    if (nameLength >= nameSize) {
        return false;
    }
    char name[nameSize];
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(nameLength), assignment);
    for (char* c = name; *c != '\0'; ++c) {
        *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    }
    const char* value = equals + 1;
    if (value[0] == '\0') {
        return dos::unsetEnvironmentValue(name) == 0;
    }
    return dos::setEnvironmentValue(name, value) == 0;
}

void listEnvironment() {
    int count = dos::environmentCount();
    for (int i = 0; i < count; ++i) {
        sayf("%s\r\n", dos::environmentEntry(i));
    }
}

}  // namespace command
