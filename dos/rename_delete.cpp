// Renaming and deleting by DOS name. A rename never replaces its target: DOS refuses,
// and callers (the setup record's backup) count on the older file staying. A directory
// that a drive stands in is never removed, or that drive would be left nowhere.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <string>

#include "dos/dos_error.h"
#include "dos/dos_names.h"
#include "dos/drive_table.h"
#include "dos/drives.h"
#include "dos/files.h"

namespace dos {

namespace {

bool renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // The file system cannot rename without replacing: a hard link fails on an
    // existing target by itself; a directory cannot be linked, so its target is
    // checked first.
    struct stat st;
    if (::lstat(from.c_str(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) {
        if (::lstat(to.c_str(), &st) == 0) return false;
        return ::rename(from.c_str(), to.c_str()) == 0;
    }
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    if (::unlink(from.c_str()) != 0) {
        ::unlink(to.c_str());
        return false;
    }
    return true;
}

bool sameEntry(const struct stat& a, const std::string& host) {
    struct stat st;
    return ::stat(host.c_str(), &st) == 0 && st.st_dev == a.st_dev && st.st_ino == a.st_ino;
}

// A drive's root or the current directory of a drive, however the path spelled it.
bool driveStandsIn(const struct stat& dir) {
    for (int drive = 0; drive < driveCount; ++drive) {
        const DriveEntry* entry = driveEntry(drive);
        if (!entry || !entry->mapped) continue;
        if (sameEntry(dir, entry->root) || sameEntry(dir, joinHost(entry->root, entry->curDir))) return true;
    }
    return false;
}

}  // namespace

int renameFile(const char* fromDosPath, const char* toDosPath) {
    std::string from, to;
    if (!toDosPath || !isCreatableName(toDosPath) || !hostPath(fromDosPath, from) || !hostPath(toDosPath, to))
        return -1;
    return renameNoReplace(from, to) ? 0 : -1;
}

int deleteFile(const char* dosPath) {
    std::string host;
    if (!hostPath(dosPath, host)) return -1;
    struct stat st;
    if (::lstat(host.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
    // The host asks only for a writable directory; a file the user may not write is
    // read-only to DOS, and DOS does not delete a read-only file.
    if (S_ISREG(st.st_mode) && ::access(host.c_str(), W_OK) != 0) {
        setDosError(DOS_ERROR_ACCESS_DENIED);
        return -1;
    }
    if (::unlink(host.c_str()) != 0) return -1;
    forgetTemporary(host.c_str());
    return 0;
}

int removeDir(const char* dosPath) {
    std::string host;
    if (!hostPath(dosPath, host)) return -1;
    struct stat st;
    if (::lstat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || driveStandsIn(st)) return -1;
    return ::rmdir(host.c_str()) == 0 ? 0 : -1;
}

}  // namespace dos
