#include "command/path_queries.h"

#include <cstring>
#include <string>

#include "dos/dos_names.h"
#include "dos/drives.h"
#include "dos/files.h"

namespace command {

int driveOfPath(const char* path) {
    if (dos::hasDrivePrefix(path)) {
        return dos::upperAscii(path[0]) - 'A';
    }
    return dos::getDrive();
}

namespace {

// A drive's root, "." and ".." are never listed by a directory search, so they are
// tried by changing to them and back.
bool isDirectoryByChanging(const char* path) {
    int drive = driveOfPath(path);
    if (!dos::driveMapped(drive)) {
        return false;
    }
    std::string saved = dos::currentDosDir(drive);
    if (dos::changeDir(path) != 0) {
        return false;
    }
    dos::changeDir(saved.c_str());
    return true;
}

bool endsWithDotComponent(const char* path) {
    std::size_t start = dos::directoryPartLength(path);
    return std::strcmp(path + start, ".") == 0 || std::strcmp(path + start, "..") == 0;
}

}  // namespace

bool isDirectory(const char* path) {
    std::size_t length = std::strlen(path);
    if (length == 0 || dos::hasWildcard(path)) {
        return false;
    }
    if (path[0] == '/') {
        // a host path: only its own search says whether it is a directory
        if (dos::isPathSeparator(path[length - 1])) {
            return true;
        }
    } else if (dos::isPathSeparator(path[length - 1]) || path[length - 1] == ':' || endsWithDotComponent(path)) {
        return isDirectoryByChanging(path);
    }
    dos::FindData found{};
    if (dos::findFirst(path, dos::attrDirectory | dos::attrHidden, &found) != 0) {
        return false;
    }
    return (found.attrib & dos::attrDirectory) != 0;
}

bool sameFile(const char* first, const char* second) {
    std::string firstHost;
    std::string secondHost;
    if (!dos::hostPath(first, firstHost) || !dos::hostPath(second, secondHost)) {
        return false;
    }
    return firstHost == secondHost;
}

}  // namespace command
