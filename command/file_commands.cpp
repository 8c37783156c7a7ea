// DIR, TYPE, DEL and REN.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command/command_line.h"
#include "command/internal_commands.h"
#include "command/line_input.h"
#include "command/matching_files.h"
#include "command/output.h"
#include "command/path_queries.h"
#include "dos/dos_names.h"
#include "dos/drives.h"
#include "dos/files.h"

namespace command {

namespace {

bool oneWord(const char* arguments, Arguments* words) {
    splitArguments(arguments, words);
    if (words->count == 0) {
        say("Required parameter missing\r\n");
        return false;
    }
    if (words->count > 1 || words->tooMany) {
        say("Too many parameters\r\n");
        return false;
    }
    return true;
}

// The full DOS form of a directory the user named: drive, root and the rest.
void fullDirectory(const char* path, char* out, std::size_t size) {
    int drive = driveOfPath(path);
    const char* rest = dos::hasDrivePrefix(path) ? path + 2 : path;
    if (dos::isPathSeparator(rest[0]) || path[0] == '/') {
        std::snprintf(out, size, "%c:%s", 'A' + drive, rest);
    } else {
        dos::joinDosPath(dos::currentDosDir(drive).c_str(), rest, out, size);
    }
    std::size_t length = std::strlen(out);
    if (length > 3 && dos::isPathSeparator(out[length - 1])) {
        out[length - 1] = '\0';
    }
    dos::upperCaseAscii(out);
}

// "ONE      PDV" for an 8.3 name, the whole name for one that does not fit.
void listingName(const char* name, char* out, std::size_t size) {
    char upper[256];
    std::snprintf(upper, sizeof upper, "%s", name);
    dos::upperCaseAscii(upper);
    const char* dot = std::strrchr(upper, '.');
    std::size_t baseLength = dot != nullptr ? static_cast<std::size_t>(dot - upper) : std::strlen(upper);
    const char* extension = dot != nullptr ? dot + 1 : "";
    if (baseLength == 0 || baseLength > 8 || std::strlen(extension) > 3) {
        std::snprintf(out, size, "%-12s", upper);
        return;
    }
    std::snprintf(out, size, "%-8.*s %-3s", static_cast<int>(baseLength), upper, extension);
}

}  // namespace

int commandDir(const char* arguments, Session*) {
    Arguments words{};
    splitArguments(arguments, &words);
    if (words.count > 1 || words.tooMany) {
        say("Too many parameters\r\n");
        return 1;
    }
    char directory[pathSize];
    char pattern[pathSize];
    if (words.count == 0) {
        std::snprintf(directory, sizeof directory, "%s", dos::currentDosDir(dos::getDrive()).c_str());
        std::snprintf(pattern, sizeof pattern, "*.*");
    } else {
        const char* path = words.words[0];
        if (dos::hasDrivePrefix(path) && !dos::driveMapped(driveOfPath(path))) {
            say("Invalid drive\r\n");
            return 1;
        }
        if (isDirectory(path)) {
            fullDirectory(path, directory, sizeof directory);
            dos::joinDosPath(path, "*.*", pattern, sizeof pattern);
        } else {
            char dirPart[pathSize];
            std::snprintf(dirPart, sizeof dirPart, "%.*s", static_cast<int>(dos::directoryPartLength(path)), path);
            fullDirectory(dirPart, directory, sizeof directory);
            std::snprintf(pattern, sizeof pattern, "%s", path);
        }
    }
    int drive = driveOfPath(directory);

    sayf("\r\n Volume in drive %c has no label\r\n Directory of %s\r\n\r\n", 'A' + drive, directory);
    dos::FindData found{};
    if (dos::findFirst(pattern, dos::attrDirectory, &found) != 0) {
        say("File not found\r\n");
        return 1;
    }
    int entries = 0;
    do {
        char name[256];
        listingName(found.name, name, sizeof name);
        if ((found.attrib & dos::attrDirectory) != 0) {
            sayf("%s <DIR>\r\n", name);
        } else {
            sayf("%s %9lu\r\n", name, static_cast<unsigned long>(found.size));
        }
        ++entries;
    } while (dos::findNext(&found) == 0);

    unsigned long long freeBytes = 0;
    dos::DiskFree diskFree{};
    if (dos::getDiskFree(drive + 1, &diskFree) == 0) {
        freeBytes = static_cast<unsigned long long>(diskFree.availClusters) * diskFree.sectorsPerCluster *
                    diskFree.bytesPerSector;
    }
    sayf("%9d file(s)  %llu bytes free\r\n", entries, freeBytes);
    return 0;
}

int commandType(const char* arguments, Session*) {
    Arguments words{};
    if (!oneWord(arguments, &words)) {
        return 1;
    }
    const char* path = words.words[0];
    dos::DosFile* file = dos::hasWildcard(path) ? nullptr : dos::openFile(path, "rb");
    if (file == nullptr) {
        sayf("File not found - %s\r\n", path);
        return 1;
    }
    char block[4096];
    bool ended = false;
    try {
        while (!ended) {
            int count = dos::readBytes(file, block, sizeof block);
            if (count <= 0) {
                break;
            }
            // DOS's end-of-file mark ends what TYPE shows
            const void* mark = std::memchr(block, 26, static_cast<std::size_t>(count));
            if (mark != nullptr) {
                count = static_cast<int>(static_cast<const char*>(mark) - block);
                ended = true;
            }
            sayBytes(block, count);
        }
    } catch (...) {
        dos::closeFile(file);
        throw;
    }
    dos::closeFile(file);
    return 0;
}

int commandDelete(const char* arguments, Session*) {
    Arguments words{};
    if (!oneWord(arguments, &words)) {
        return 1;
    }
    char pattern[pathSize];
    const char* path = words.words[0];
    if (isDirectory(path)) {
        dos::joinDosPath(path, "*.*", pattern, sizeof pattern);
    } else {
        std::snprintf(pattern, sizeof pattern, "%s", path);
    }
    std::size_t dirLength = dos::directoryPartLength(pattern);
    if (std::strcmp(pattern + dirLength, "*.*") == 0 || std::strcmp(pattern + dirLength, "*") == 0) {
        say("All files in directory will be deleted!\r\nAre you sure (Y/N)?");
        char answer[wordSize];
        if (!readTypedLine(answer, sizeof answer)) {
            say("\r\n");
            return 1;
        }
        trimLine(answer);
        if (answer[0] != 'Y' && answer[0] != 'y') {
            return 1;
        }
    }
    std::vector<FoundName> names = matchingFiles(pattern, dos::hasWildcard(pattern) ? 0 : dos::attrHidden);
    if (names.empty()) {
        say("File not found\r\n");
        return 1;
    }
    int status = 0;
    char filePath[pathSize];
    char dirPart[pathSize];
    std::snprintf(dirPart, sizeof dirPart, "%.*s", static_cast<int>(dirLength), pattern);
    for (const FoundName& entry : names) {
        dos::joinDosPath(dirPart, entry.name, filePath, sizeof filePath);
        if (dos::deleteFile(filePath) != 0) {
            sayf("Access denied - %s\r\n", filePath);
            status = 1;
        }
    }
    return status;
}

int commandRename(const char* arguments, Session*) {
    Arguments words{};
    splitArguments(arguments, &words);
    if (words.count < 2) {
        say("Required parameter missing\r\n");
        return 1;
    }
    if (words.count > 2 || words.tooMany) {
        say("Too many parameters\r\n");
        return 1;
    }
    const char* from = words.words[0];
    const char* to = words.words[1];
    if (dos::directoryPartLength(to) != 0) {
        // the new name stays in the old file's directory
        say("Invalid parameter\r\n");
        return 1;
    }
    std::vector<FoundName> names = matchingFiles(from, dos::hasWildcard(from) ? 0 : dos::attrHidden);
    if (names.empty()) {
        say("Duplicate file name or file not found\r\n");
        return 1;
    }
    char dirPart[pathSize];
    std::snprintf(dirPart, sizeof dirPart, "%.*s", static_cast<int>(dos::directoryPartLength(from)), from);
    int status = 0;
    for (const FoundName& entry : names) {
        char newName[pathSize];
        char oldPath[pathSize];
        char newPath[pathSize];
        dos::applyNamePattern(entry.name, to, newName, sizeof newName);
        dos::joinDosPath(dirPart, entry.name, oldPath, sizeof oldPath);
        dos::joinDosPath(dirPart, newName, newPath, sizeof newPath);
        if (dos::renameFile(oldPath, newPath) != 0) {
            say("Duplicate file name or file not found\r\n");
            status = 1;
        }
    }
    return status;
}

}  // namespace command
