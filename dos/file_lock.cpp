#include "dos/file_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "dos/drives.h"
#include "dos/host_io.h"

namespace dos {

struct FileLock {
    int fd;
};

namespace {

// A lock of the open file itself: a process's plain record locks on a file all go
// the moment it closes any descriptor of that file, which the holder does when it
// names the file again or reads it anew under the lock.
bool lockWhole(int fd) {
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    whole.l_start = 0;
    whole.l_len = 0;
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLKW, &whole) == 0) return true;
        if (errno != EINTR) return false;
    }
}

}  // namespace

int identifyFile(const char* dosPath, FileIdentity* identity) {
    std::string host;
    if (!identity || !hostPath(dosPath, host)) return -1;
    *identity = FileIdentity{};
    // Never blocks on a FIFO; what is not a regular file counts as no file.
    int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) {
        if (!identifyDescriptor(fd, identity)) *identity = FileIdentity{};
        ::close(fd);
    }
    return 0;
}

FileLock* lockForUpdate(const char* dosPath, FileIdentity* identity) {
    std::string host;
    if (!identity || !hostPath(dosPath, host)) return nullptr;
    for (int attempt = 0; attempt < 100; ++attempt) {
        *identity = FileIdentity{};
        int fd = ::open(host.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            if (errno != ENOENT) return nullptr;
            return new FileLock{-1};  // no file yet: the first write creates it
        }
        FileIdentity locked{};
        if (!identifyDescriptor(fd, &locked) || !lockWhole(fd)) {
            ::close(fd);
            return nullptr;
        }
        // The writer we waited for may have put a new file in its place.
        FileIdentity named{};
        if (identifyDescriptor(fd, &locked) && identifyFile(dosPath, &named) == 0 && named.exists &&
            named.device == locked.device && named.inode == locked.inode) {
            *identity = locked;
            return new FileLock{fd};
        }
        ::close(fd);
    }
    return nullptr;
}

void unlockFile(FileLock* lock) {
    if (!lock) return;
    if (lock->fd >= 0) ::close(lock->fd);
    delete lock;
}

}  // namespace dos
