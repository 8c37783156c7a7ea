#include "dos/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "dos/drives.h"
#include "dos/host_io.h"

namespace dos {

struct FileLock {
    int fd;                 // the file locked, or -1 when there was none yet
    int directoryFd = -1;   // then its directory, locked for the writers that make it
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
            // No file yet: the first write creates it. Writers that would make it wait
            // for each other on its directory, so that the next one finds the file the
            // first made and reads it, instead of writing over it.
            std::size_t slash = host.rfind('/');
            std::string directory = slash == 0 || slash == std::string::npos ? "/" : host.substr(0, slash);
            int directoryFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (directoryFd < 0) return new FileLock{-1};
            int locked;
            do {
                locked = ::flock(directoryFd, LOCK_EX);
            } while (locked != 0 && errno == EINTR);
            struct stat st;
            if (locked != 0 || ::stat(host.c_str(), &st) == 0) {
                ::close(directoryFd);
                if (locked != 0) return nullptr;
                continue;  // made meanwhile: lock the file itself
            }
            return new FileLock{-1, directoryFd};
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
    if (lock->directoryFd >= 0) ::close(lock->directoryFd);
    delete lock;
}

}  // namespace dos
