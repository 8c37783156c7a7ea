// Renaming and deleting by DOS name. A rename never replaces its target: DOS refuses,
// and callers (the setup record's backup) count on the older file staying.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <string>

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

}  // namespace

int renameFile(const char* fromDosPath, const char* toDosPath) {
    std::string from, to;
    if (!hostPath(fromDosPath, from) || !hostPath(toDosPath, to)) return -1;
    return renameNoReplace(from, to) ? 0 : -1;
}

int deleteFile(const char* dosPath) {
    std::string host;
    if (!hostPath(dosPath, host)) return -1;
    struct stat st;
    if (::lstat(host.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
    return ::unlink(host.c_str()) == 0 ? 0 : -1;
}

}  // namespace dos
