/* A disk that fails part way through a file, for the tests: reads of a file whose name
 * ends with $QUILD_TEST_EIO_NAME deliver its bytes up to offset $QUILD_TEST_EIO_AFTER
 * and then fail with EIO, as a bad sector or a dropped network share does. Every other
 * file reads as usual, and so does every file while the variables are unset.
 *
 * Preloaded (LD_PRELOAD) into a built program, or linked into a test program, it
 * stands in front of the C library's open, read and copy_file_range. The variables are
 * looked at on each open, so a test in the same process can aim it at one file.
 */
#define _GNU_SOURCE
/* the fortified headers define open and read themselves */
#undef _FORTIFY_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

enum { trackedDescriptors = 4096 };

/* The offset at which each failing file's reads fail; -1 for a file that reads well. */
static long long failAt[trackedDescriptors];
static int started;

static void start(void) {
    if (started) return;
    for (int fd = 0; fd < trackedDescriptors; ++fd) failAt[fd] = -1;
    started = 1;
}

/* The C library's own function, into *function (a pointer to a function pointer); the
 * copy keeps ISO C's line between object and function pointers. */
static void findNext(const char *name, void *function) {
    void *found = dlsym(RTLD_NEXT, name);
    memcpy(function, &found, sizeof found);
}

static void watch(int fd, const char *path) {
    start();
    if (fd < 0 || fd >= trackedDescriptors) return;
    failAt[fd] = -1;
    const char *suffix = getenv("QUILD_TEST_EIO_NAME");
    const char *after = getenv("QUILD_TEST_EIO_AFTER");
    if (!suffix || !*suffix || !path) return;
    size_t pathLength = strlen(path);
    size_t suffixLength = strlen(suffix);
    if (pathLength < suffixLength || strcmp(path + pathLength - suffixLength, suffix) != 0) return;
    failAt[fd] = after ? strtoll(after, NULL, 10) : 0;
}

/* How many of count bytes from offset may be read: all, fewer up to the bad spot, or
 * none (-1, errno EIO) at it. */
static ssize_t allowed(int fd, long long offset, size_t count) {
    start();
    if (fd < 0 || fd >= trackedDescriptors || failAt[fd] < 0 || offset < 0) return (ssize_t)count;
    if (offset >= failAt[fd]) {
        errno = EIO;
        return -1;
    }
    long long left = failAt[fd] - offset;
    return (long long)count < left ? (ssize_t)count : (ssize_t)left;
}

static long long positionOf(int fd) { return (long long)lseek(fd, 0, SEEK_CUR); }

static int modeWanted(int flags) { return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE; }

/* The mode that open's callers pass only with O_CREAT or O_TMPFILE, read in each
 * variadic function itself. */
#define TAKE_MODE(flags, mode)                     \
    do {                                           \
        if (modeWanted(flags)) {                   \
            va_list args;                          \
            va_start(args, flags);                 \
            (mode) = (mode_t)va_arg(args, int);    \
            va_end(args);                          \
        }                                          \
    } while (0)

typedef int (*OpenFunction)(const char *, int, ...);

static int openWatched(OpenFunction *real, const char *name, const char *path, int flags, mode_t mode) {
    if (!*real) findNext(name, real);
    int fd = (*real)(path, flags, mode);
    watch(fd, path);
    return fd;
}

int open(const char *path, int flags, ...) {
    static OpenFunction real;
    mode_t mode = 0;
    TAKE_MODE(flags, mode);
    return openWatched(&real, "open", path, flags, mode);
}

int open64(const char *path, int flags, ...) {
    static OpenFunction real;
    mode_t mode = 0;
    TAKE_MODE(flags, mode);
    return openWatched(&real, "open64", path, flags, mode);
}

int openat(int dir, const char *path, int flags, ...) {
    static int (*real)(int, const char *, int, ...);
    if (!real) findNext("openat", &real);
    mode_t mode = 0;
    TAKE_MODE(flags, mode);
    int fd = real(dir, path, flags, mode);
    watch(fd, path);
    return fd;
}

int close(int fd) {
    static int (*real)(int);
    if (!real) findNext("close", &real);
    start();
    if (fd >= 0 && fd < trackedDescriptors) failAt[fd] = -1;
    return real(fd);
}

ssize_t read(int fd, void *buffer, size_t count) {
    static ssize_t (*real)(int, void *, size_t);
    if (!real) findNext("read", &real);
    ssize_t may = count > 0 && fd >= 0 && fd < trackedDescriptors && failAt[fd] >= 0
                      ? allowed(fd, positionOf(fd), count)
                      : (ssize_t)count;
    if (may < 0) return -1;
    return real(fd, buffer, (size_t)may);
}

ssize_t copy_file_range(int in, off_t *inOffset, int out, off_t *outOffset, size_t count, unsigned flags) {
    static ssize_t (*real)(int, off_t *, int, off_t *, size_t, unsigned);
    if (!real) findNext("copy_file_range", &real);
    ssize_t may = count > 0 && in >= 0 && in < trackedDescriptors && failAt[in] >= 0
                      ? allowed(in, inOffset ? (long long)*inOffset : positionOf(in), count)
                      : (ssize_t)count;
    if (may < 0) return -1;
    return real(in, inOffset, out, outOffset, (size_t)may, flags);
}
