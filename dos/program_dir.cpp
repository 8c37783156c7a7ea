#include "dos/program_dir.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace dos {

namespace {

// Relative to the programs' directory: where an installation keeps the diskette's
// files (set by the build from the install layout).
#ifndef QUILD_DATA_FROM_BIN
#define QUILD_DATA_FROM_BIN "../share/quild/diskette"
#endif
constexpr const char* const placesFromProgram[] = {"", "/" QUILD_DATA_FROM_BIN};

bool isRegularFile(const char* path) {
    struct stat info;
    return ::stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

bool suiteFile(const char* name, char* out, int size) {
    char self[PATH_MAX];
    ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0 || size <= 0) return false;
    self[length] = '\0';
    char* slash = std::strrchr(self, '/');
    if (!slash) return false;
    *slash = '\0';
    for (const char* place : placesFromProgram) {
        int written = std::snprintf(out, static_cast<std::size_t>(size), "%s%s/%s", self, place, name);
        if (written > 0 && written < size && isRegularFile(out)) return true;
    }
    return false;
}

}  // namespace dos
