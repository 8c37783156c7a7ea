/*
 * Folds text to upper case and joins DOS paths, both within the caller's buffer size.
 */
#include "install/dos_names.h"

#include <cstdio>
#include <cstring>

void upperCopy(const char* text, char* out, std::size_t size) {
    if (size == 0) return;
    std::size_t i = 0;
    // Stops one byte early to leave room for the NUL.
    for (; text[i] != '\0' && i + 1 < size; ++i) out[i] = upperAscii(text[i]);
    out[i] = '\0';
}

bool joinDosPath(const char* dir, const char* name, char* out, std::size_t size) {
    std::size_t dirLength = std::strlen(dir);
    const char* separator = (dirLength > 0 && dir[dirLength - 1] == '\\') ? "" : "\\";
    int needed = std::snprintf(out, size, "%s%s%s", dir, separator, name);
    // A cut path could name something else, so none is handed back.
    if (needed < 0 || static_cast<std::size_t>(needed) >= size) {
        if (size > 0) out[0] = '\0';
        return false;
    }
    return true;
}
