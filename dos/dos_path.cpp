// DOS path resolution: drive prefix, per-drive current directories, "." and "..",
// and case-insensitive lookup of each component on the host.
#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cstring>

#include "dos/codepage.h"
#include "dos/drive_table.h"
#include "dos/drives.h"
#include "dos/host_names.h"

namespace dos {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool sameIgnoringCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (cp437Capital(static_cast<unsigned char>(*a)) != cp437Capital(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

bool exists(const std::string& hostPathText) {
    struct stat st;
    return ::lstat(hostPathText.c_str(), &st) == 0;
}

// The host's spelling of a DOS name inside dir: its own host form when that is there,
// else the first entry (in byte order, so the choice is stable) whose DOS form differs
// from it only in letter case. An entry without an exact DOS form never matches: its
// "?"s could stand for anything. False when there is none.
bool lookUp(const std::string& dir, const std::string& dosName, const std::string& hostName,
            std::string& found) {
    if (exists(dir == "/" ? "/" + hostName : dir + "/" + hostName)) {
        found = hostName;
        return true;
    }
    DIR* listing = ::opendir(dir.c_str());
    if (!listing) return false;
    bool any = false;
    std::string entryDosName;
    while (const dirent* entry = ::readdir(listing)) {
        if (!dosNameFromHost(entry->d_name, entryDosName) || !sameIgnoringCase(entryDosName.c_str(), dosName.c_str()))
            continue;
        if (!any || std::strcmp(entry->d_name, found.c_str()) < 0) found = entry->d_name;
        any = true;
    }
    ::closedir(listing);
    return any;
}

}  // namespace

std::string joinHost(const std::string& root, const std::vector<std::string>& components) {
    std::string path = root;
    for (const std::string& part : components) {
        if (path.empty() || path.back() != '/') path += '/';
        path += part;
    }
    return path.empty() ? "/" : path;
}

bool resolvePath(const char* dosPath, ResolvedPath& out) {
    out = ResolvedPath{};
    if (!dosPath || !*dosPath) return false;
    if (dosPath[0] == '/') return hostNameFromDos(dosPath, out.host);

    const char* rest = dosPath;
    int drive = getDrive();
    if (std::isalpha(static_cast<unsigned char>(dosPath[0])) && dosPath[1] == ':') {
        drive = std::toupper(static_cast<unsigned char>(dosPath[0])) - 'A';
        rest = dosPath + 2;
    }
    if (!awaitDrive(drive)) return false;
    const DriveEntry& entry = *driveEntry(drive);

    std::vector<std::string> components;
    if (!isSeparator(*rest)) components = entry.curDir;
    // Once a component is missing nothing below it can exist, so the rest is kept
    // as given without looking.
    bool lookingUp = true;
    while (*rest) {
        while (isSeparator(*rest)) ++rest;
        const char* end = rest;
        while (*end && !isSeparator(*end)) ++end;
        std::string part(rest, end);
        rest = end;
        if (part.empty() || part == ".") continue;
        // DOS has a colon only after a drive letter: FOO:BAR names nothing.
        if (part.find(':') != std::string::npos) return false;
        if (part == "..") {
            if (!components.empty()) components.pop_back();
            lookingUp = true;
            continue;
        }
        std::string hostPart, spelled;
        if (!hostNameFromDos(part, hostPart)) return false;
        if (lookingUp && lookUp(joinHost(entry.root, components), part, hostPart, spelled)) {
            components.push_back(spelled);
        } else {
            components.push_back(hostPart);
            lookingUp = false;
        }
    }
    out.drive = drive;
    out.components = components;
    out.host = joinHost(entry.root, components);
    return true;
}

bool hostPath(const char* dosPath, std::string& out) {
    ResolvedPath resolved;
    if (!resolvePath(dosPath, resolved)) return false;
    out = resolved.host;
    return true;
}

}  // namespace dos
