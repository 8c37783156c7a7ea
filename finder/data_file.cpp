/*
 * Tries up to four spellings of a file name in turn and returns the first that opens, or an empty
 * handle, noting on the way whether one was refused.
 */
#include "finder/data_file.h"

#include <cstdio>
#include <cstring>

#include "dos/dos_error.h"
#include "dos/dos_names.h"

namespace {

// Only ever sets *refused, so a refusal is still known after a later name turns out to be missing.
dos::FileHandle openAs(const char* name, bool* refused, char* openedName, int openedSize) {
    dos::FileHandle file{dos::openFile(name, "rb")};
    if (!file && dos::lastDosError() == dos::DOS_ERROR_ACCESS_DENIED) *refused = true;
    if (file && openedName) std::snprintf(openedName, static_cast<std::size_t>(openedSize), "%s", name);
    return file;
}

}  // namespace

bool replaceExtension(const char* name, char* out, int size) {
    const char* dot = std::strchr(name, '.');
    int kept = dot ? static_cast<int>(dot - name) : static_cast<int>(std::strlen(name));
    int written = std::snprintf(out, static_cast<std::size_t>(size), "%.*s.PBK", kept, name);
    // snprintf returns the length it wanted to write, so a result equal to size has already lost
    // its last character.
    return written >= 0 && written < size;
}

dos::FileHandle openDataFile(char* fileName, bool* refused, char* openedName, int openedSize) {
    *refused = false;
    static char typedPbk[pbkNameSize];
    static char upperPbk[pbkNameSize];
    // Built before upperCaseAscii changes fileName in place: "smith.txt" is tried as smith.txt,
    // SMITH.TXT, smith.PBK, then SMITH.PBK.
    bool typedPbkFits = replaceExtension(fileName, typedPbk, sizeof typedPbk);
    dos::FileHandle file = openAs(fileName, refused, openedName, openedSize);
    dos::upperCaseAscii(fileName);
    if (!file) file = openAs(fileName, refused, openedName, openedSize);
    if (!file && typedPbkFits) file = openAs(typedPbk, refused, openedName, openedSize);
    // Skipped when both PBK forms are equal, as for "SMITH.TXT".
    if (!file && replaceExtension(fileName, upperPbk, sizeof upperPbk) &&
        !(typedPbkFits && std::strcmp(upperPbk, typedPbk) == 0)) {
        file = openAs(upperPbk, refused, openedName, openedSize);
    }
    return file;
}
