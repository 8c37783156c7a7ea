#include "dos/program_dir.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>

namespace dos {

bool besideProgram(const char* name, char* out, int size) {
    char self[PATH_MAX];
    ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0 || size <= 0) return false;
    self[length] = '\0';
    char* slash = std::strrchr(self, '/');
    if (!slash) return false;
    *slash = '\0';
    int written = std::snprintf(out, static_cast<std::size_t>(size), "%s/%s", self, name);
    return written > 0 && written < size;
}

}  // namespace dos
