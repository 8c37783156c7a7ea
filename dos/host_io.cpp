/*
 * Wraps POSIX write, signal and fstat calls for the rest of the layer and holds no state between
 * calls.
 */
#include "dos/host_io.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace dos {

bool writeAllBytes(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        ssize_t put = ::write(fd, bytes, count);
        if (put < 0 && errno == EINTR) continue;
        // A return of 0 counts as failure too, or the loop could spin without progress.
        if (put <= 0) return false;
        bytes += put;
        count -= static_cast<std::size_t>(put);
    }
    return true;
}

void resetSignalsForChild() {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    // The kernel refuses changes to SIGKILL and SIGSTOP; those failures are ignored.
    for (int sig = 1; sig < NSIG; ++sig) ::sigaction(sig, &standard, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

bool identifyDescriptor(int fd, FileIdentity* identity) {
    struct stat st;
    // On failure identity is left untouched.
    if (!identity || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    identity->exists = true;
    identity->size = static_cast<std::uint64_t>(st.st_size);
    identity->device = static_cast<std::uint64_t>(st.st_dev);
    identity->inode = static_cast<std::uint64_t>(st.st_ino);
    // Seconds and nanoseconds become one count: 2 s and 5 ns give 2000000005.
    identity->modifiedNanoseconds =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

}  // namespace dos
