/*
 * Holds the drive table and the default drive that the DOS path calls share. No drive is mapped
 * until initDrives has parsed the map, installed it and chosen a start drive. Paths are resolved
 * against a drive's root and curDir once awaitDrive reports it ready, and changeDir stores the
 * resulting components back. When the default drive or its directory changes, followDefaultDrive
 * moves the working directory of the whole process along. Drive numbers count from 0 for A:,
 * except the argument of getCurDir.
 */
#include "dos/drives.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dos/critical_error.h"
#include "dos/dos_names.h"
#include "dos/drive_table.h"
#include "dos/host_names.h"

namespace dos {

namespace {

// Indexed by drive number. initDrives overwrites the elements in place, so pointers from
// driveEntry stay valid.
std::array<DriveEntry, driveCount> drives;
// Must stay within 0 to 25, since followDefaultDrive uses it as an index without a check.
int defaultDrive = 2;  // C:

// Host path components with "." and ".." applied; ".." at the top stays at the top.
std::vector<std::string> splitHostPath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    // The bound includes size so that a last part without a closing slash is taken. "/a/../b/"
    // yields empty, "a", "..", "b" and empty parts, leaving just "b".
    while (at <= path.size()) {
        std::size_t slash = path.find('/', at);
        if (slash == std::string::npos) slash = path.size();
        std::string part = path.substr(at, slash - at);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = slash + 1;
    }
    return parts;
}

// The canonical form of a host directory when it exists (so that a root given through
// a symbolic link still holds the working directory getcwd reports), else the path with
// "." and ".." applied.
std::string canonicalHostPath(const std::string& path) {
    char real[PATH_MAX];
    if (::realpath(path.c_str(), real)) return real;
    // Reached for a directory that does not exist, so such a drive can still be mapped; it is then
    // not ready.
    return joinHost("/", splitHostPath(path));
}

std::string trimBlanks(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool parseByteCount(const std::string& text, long long& value) {
    // Eighteen digits stay below 10^18, which a long long holds, so the multiplication below
    // cannot overflow.
    if (text.empty() || text.size() > 18) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// One "X=/dir" or "X=/dir,free=BYTES" entry.
bool parseEntry(const std::string& entry, std::array<DriveEntry, driveCount>& into) {
    if (entry.size() < 3 || entry[1] != '=') return false;
    unsigned char letter = static_cast<unsigned char>(entry[0]);
    if (!std::isalpha(letter)) return false;
    int drive = std::toupper(letter) - 'A';
    // A letter given twice makes the whole map invalid.
    if (drive < 0 || drive >= driveCount || into[drive].mapped) return false;

    std::string dir = entry.substr(2);
    long long freeBytes = -1;
    // The last ",free=" counts. In "/dos,free=1000" it stands at 4, the digits start at 4 + 6 =
    // 10, and erasing from 4 leaves "/dos".
    std::size_t comma = dir.rfind(",free=");
    if (comma != std::string::npos) {
        if (!parseByteCount(dir.substr(comma + 6), freeBytes)) return false;
        dir.erase(comma);
    }
    if (dir.empty() || dir[0] != '/') return false;

    into[drive].mapped = true;
    into[drive].root = canonicalHostPath(dir);
    into[drive].freeBytes = freeBytes;
    return true;
}

bool parseDriveMap(const char* driveMap, std::array<DriveEntry, driveCount>& into) {
    std::string text = driveMap ? driveMap : "";
    bool any = false;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t semicolon = text.find(';', at);
        if (semicolon == std::string::npos) semicolon = text.size();
        std::string entry = trimBlanks(text.substr(at, semicolon - at));
        // Empty entries, as between two semicolons or after a closing one, are skipped.
        if (!entry.empty()) {
            // The table may be partly filled by now, so the caller must discard it on false.
            if (!parseEntry(entry, into)) return false;
            any = true;
        }
        at = semicolon + 1;
    }
    // A blank map counts like a null one. This also guarantees that a successful parse leaves at
    // least one drive mapped.
    if (!any) {
        into[2].mapped = true;
        into[2].root.assign(1, '/');
    }
    return true;
}

bool isDirectory(const std::string& hostPathText) {
    struct stat st;
    return ::stat(hostPathText.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Components below a drive's root as a DOS directory (QUILD\DATA), each in its DOS
// form; one without an exact form shows its "?"s, while the drive keeps the host's.
std::string dosDirectoryText(const std::vector<std::string>& components) {
    std::string text, dosName;
    for (const std::string& part : components) {
        if (!text.empty()) text += '\\';
        dosNameFromHost(part, dosName);
        text += dosName;
    }
    return text;
}

// 0 = default, 1 = A: to the drive number 0 = A:, or -1.
int driveFromDosNumber(int drive) {
    // So 3 becomes 2, which is C:. The -1 for a number out of range is turned down later by
    // awaitDrive.
    if (drive == 0) return defaultDrive;
    if (drive < 1 || drive > driveCount) return -1;
    return drive - 1;
}

}  // namespace

DriveEntry* driveEntry(int drive) {
    if (drive < 0 || drive >= driveCount) return nullptr;
    return &drives[drive];
}

bool locateHostPath(const std::string& hostAbsolute, int& drive,
                    std::vector<std::string>& components) {
    // Put in the same canonical form as the roots, so a path through a symbolic link still
    // compares part by part.
    std::vector<std::string> parts = splitHostPath(canonicalHostPath(hostAbsolute));
    int best = -1;
    std::size_t bestDepth = 0;
    for (int d = 0; d < driveCount; ++d) {
        if (!drives[d].mapped) continue;
        std::vector<std::string> rootParts = splitHostPath(drives[d].root);
        if (rootParts.size() > parts.size()) continue;
        bool holds = true;
        for (std::size_t i = 0; i < rootParts.size() && holds; ++i) holds = rootParts[i] == parts[i];
        // With A=/srv and C=/srv/dos, "/srv/dos/GAMES" fits A: at depth 1 and C: at depth 2, so C:
        // wins with "GAMES" left over. Equal roots keep the lower letter. The test for best < 0
        // lets in a root of "/", whose depth is 0.
        if (holds && (best < 0 || rootParts.size() > bestDepth)) {
            best = d;
            bestDepth = rootParts.size();
        }
    }
    if (best < 0) return false;
    drive = best;
    components.assign(parts.begin() + static_cast<std::ptrdiff_t>(bestDepth), parts.end());
    return true;
}

void followDefaultDrive() {
    const DriveEntry& entry = drives[defaultDrive];
    if (!entry.mapped) return;
    // A directory that went away leaves the host where it was; the next DOS call on
    // it fails by itself.
    if (::chdir(joinHost(entry.root, entry.curDir).c_str()) != 0) return;
}

bool initDrives(const char* drivesSpec, const char* hostCwd) {
    std::array<DriveEntry, driveCount> parsed;
    if (!parseDriveMap(drivesSpec, parsed)) return false;
    // Installed only after the whole map parsed, so a bad one leaves the old table alone, and
    // before locateHostPath, which searches this table.
    drives = parsed;

    int start = -1;
    std::vector<std::string> rest;
    if (hostCwd && hostCwd[0] == '/' && locateHostPath(hostCwd, start, rest)) {
        drives[start].curDir = rest;
    } else {
        start = -1;
        // The first ready drive is preferred, then the first mapped one. With "A=/missing;C=/srv"
        // started from /home, C: is chosen if /srv can be used. One mapped drive is certain, so
        // start does not stay -1.
        for (int d = 0; d < driveCount && start < 0; ++d)
            if (drives[d].mapped && driveReady(d)) start = d;
        for (int d = 0; d < driveCount && start < 0; ++d)
            if (drives[d].mapped) start = d;
    }
    defaultDrive = start;
    followDefaultDrive();
    return true;
}

int getDrive() { return defaultDrive; }

void setDrive(int drive) {
    // Tests readiness directly, so the critical-error handler is not asked; a mapped drive that is
    // not ready leaves the default unchanged too.
    if (!driveReady(drive)) return;
    defaultDrive = drive;
    followDefaultDrive();
}

bool driveMapped(int drive) { return drive >= 0 && drive < driveCount && drives[drive].mapped; }

// A folder that cannot be listed or entered is as good as a drive with no disk in it.
bool driveReady(int drive) {
    // driveMapped comes first because it also checks the range before drives is indexed.
    return driveMapped(drive) && isDirectory(drives[drive].root) &&
           ::access(drives[drive].root.c_str(), R_OK | X_OK) == 0;
}

bool awaitDrive(int drive) {
    if (!driveMapped(drive)) return false;
    while (!driveReady(drive))
        if (!raiseCriticalError(CRITICAL_DRIVE_NOT_READY, static_cast<std::uint16_t>(drive)).retry) return false;
    return true;
}

int getCurDir(int drive, char* buf, std::size_t size) {
    if (!buf || size == 0) return -1;
    // Emptied before anything can fail, so a caller that ignores -1 finds an empty text.
    buf[0] = '\0';
    int d = driveFromDosNumber(drive);
    if (!awaitDrive(d)) return -1;
    std::string joined = dosDirectoryText(drives[d].curDir);
    // A directory that does not fit is an error, never a silently shortened path.
    if (joined.size() >= size) return -1;
    std::snprintf(buf, size, "%s", joined.c_str());
    return 0;
}

int changeDir(const char* dosPath) {
    ResolvedPath resolved;
    if (!resolvePath(dosPath, resolved) || !isDirectory(resolved.host)) return -1;
    // Only a host path, beginning with "/", arrives without a drive. It must lie under a mapped
    // root, because a current directory is stored as components below one.
    if (resolved.drive < 0 && !locateHostPath(resolved.host, resolved.drive, resolved.components))
        return -1;
    drives[resolved.drive].curDir = resolved.components;
    // Changing another drive's directory is only remembered; the host's working directory stays.
    if (resolved.drive == defaultDrive) followDefaultDrive();
    return 0;
}

int makeDir(const char* dosPath) {
    ResolvedPath resolved;
    // The null test must precede isCreatableName, which reads the first byte at once.
    if (!dosPath || !isCreatableName(dosPath) || !resolvePath(dosPath, resolved)) return -1;
    // The process's umask still takes bits away from 0777.
    return ::mkdir(resolved.host.c_str(), 0777) == 0 ? 0 : -1;
}

std::string currentDosDir(int drive) {
    // Only the map is consulted, so unlike getCurDir this answers for a drive that is not ready
    // and never asks the critical-error handler.
    if (!driveMapped(drive)) return {};
    std::string text(1, static_cast<char>('A' + drive));
    text += ":\\";
    return text + dosDirectoryText(drives[drive].curDir);
}

// The -1 covers both an unmapped drive and one without a configured figure.
long long configuredFreeBytes(int drive) { return driveMapped(drive) ? drives[drive].freeBytes : -1; }

}  // namespace dos
