// Directory search with DOS attributes and wildcards over host directories.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "dos/dos_names.h"
#include "dos/drive_table.h"
#include "dos/files.h"
#include "dos/host_names.h"

namespace dos {

namespace {

// False when the entry went away since the directory was listed. A link that leads
// nowhere is reported as the link itself.
bool attributesOf(const std::string& path, const char* name, std::uint8_t& attrib, std::uint32_t& size) {
    struct stat st;
    size = 0;
    if (::stat(path.c_str(), &st) != 0 && ::lstat(path.c_str(), &st) != 0) return false;
    attrib = name[0] == '.' ? attrHidden : 0;
    if (S_ISDIR(st.st_mode)) {
        attrib |= attrDirectory;
        return true;
    }
    if (st.st_size > 0)
        size = st.st_size > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<std::uint32_t>(st.st_size);
    attrib |= ::access(path.c_str(), W_OK) == 0 ? attrArchive : attrReadOnly;
    return true;
}

bool maskAdmits(std::uint8_t attrib, std::uint8_t mask) {
    const std::uint8_t special = attrHidden | attrSystem | attrDirectory;
    return (attrib & special & ~mask) == 0;
}

// The first entry after the one in found (or the first of all) in byte order of the
// host's names, which is also the order of their characters. Patterns match the DOS
// form of a name.
int findFrom(FindData* found) {
    DIR* listing = ::opendir(found->hostDir);
    if (!listing) return -1;
    std::string dir = found->hostDir;
    if (dir.empty() || dir.back() != '/') dir += '/';
    bool after = found->position > 0;
    std::string best, bestDosName, dosName;
    std::uint8_t bestAttrib = 0;
    std::uint32_t bestSize = 0;
    bool any = false;
    while (const dirent* entry = ::readdir(listing)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        if (after && std::strcmp(name, found->hostName) <= 0) continue;
        if (any && std::strcmp(name, best.c_str()) >= 0) continue;
        dosNameFromHost(name, dosName);  // listed even without an exact form, with its "?"s
        if (!dosNameMatches(found->pattern, dosName.c_str())) continue;
        std::uint32_t size;
        std::uint8_t attrib;
        if (!attributesOf(dir + name, name, attrib, size) || !maskAdmits(attrib, found->mask)) continue;
        best = name;
        bestDosName = dosName;
        bestAttrib = attrib;
        bestSize = size;
        any = true;
    }
    ::closedir(listing);
    if (!any) return -1;
    std::snprintf(found->name, sizeof found->name, "%s", bestDosName.c_str());
    std::snprintf(found->hostName, sizeof found->hostName, "%s", best.c_str());
    found->attrib = bestAttrib;
    found->size = bestSize;
    ++found->position;
    return 0;
}

}  // namespace

int findFirst(const char* pattern, int mask, FindData* found) {
    if (!pattern || !found) return -1;
    const char* last = pattern;
    for (const char* c = pattern; *c; ++c)
        if (*c == '\\' || *c == '/') last = c + 1;
    if (last == pattern && hasDrivePrefix(pattern))
        last = pattern + 2;
    if (!*last || std::strlen(last) >= sizeof found->pattern) return -1;

    std::string dirPart(pattern, last);
    if (dirPart.empty()) dirPart = ".";
    ResolvedPath dir;
    if (!resolvePath(dirPart.c_str(), dir) || dir.host.size() >= sizeof found->hostDir) return -1;

    *found = FindData{};
    std::snprintf(found->hostDir, sizeof found->hostDir, "%s", dir.host.c_str());
    std::snprintf(found->pattern, sizeof found->pattern, "%s", last);
    found->mask = static_cast<std::uint8_t>(mask);
    found->position = 0;
    return findFrom(found);
}

int findNext(FindData* found) {
    if (!found || found->position <= 0) return -1;
    return findFrom(found);
}

}  // namespace dos
