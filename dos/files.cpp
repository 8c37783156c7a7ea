// Buffered DOS file streams. Text-mode translation happens once per buffer fill, so
// readLine is the same memchr-and-copy in both modes and costs no system call per line.
#include "dos/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "dos/breaks.h"
#include "dos/critical_error.h"
#include "dos/dos_error.h"
#include "dos/dos_names.h"
#include "dos/drive_table.h"
#include "dos/drives.h"
#include "dos/host_io.h"

namespace dos {

struct DosFile {
    int fd = -1;
    int drive = -1;  // for the critical-error handler; -1 for a host path
    bool text = false;
    bool forWriting = false;
    std::unique_ptr<char[]> buffer{new char[fileBufferBytes]};
    std::size_t pos = 0;  // reading: next byte to hand out
    std::size_t len = 0;  // reading: bytes in the buffer; writing: bytes waiting
    bool atEnd = false;       // a read has met the end
    bool endOfData = false;   // the host file is exhausted, or a Ctrl-Z ended the text
    bool pendingCR = false;   // text: a CR ended the last fill; its LF may come next
    bool failed = false;      // cleared by rewindFile, as the error of a stream is
    bool lostData = false;    // a write never reached the host; stays to closeFile
    bool replacing = false;
    std::string tempPath;
    std::string targetPath;
    int unfinishedSlot = -1;  // where tempPath stands in the table of unfinished ones
};

namespace {

// The temporaries under way (of replacing writes, and the files between the programs
// of a pipe), in a fixed table that a signal handler can read without allocating. More
// than fit are still written, only not taken away.
struct UnfinishedReplacement {
    volatile sig_atomic_t used;
    char tempPath[PATH_MAX];
};
constexpr int unfinishedCapacity = 32;
UnfinishedReplacement unfinished[unfinishedCapacity];

int rememberUnfinished(const std::string& tempPath) {
    if (tempPath.size() >= sizeof unfinished[0].tempPath) return -1;
    for (int slot = 0; slot < unfinishedCapacity; ++slot) {
        if (unfinished[slot].used) continue;
        std::memcpy(unfinished[slot].tempPath, tempPath.c_str(), tempPath.size() + 1);
        std::atomic_signal_fence(std::memory_order_seq_cst);  // the name is whole before it counts
        unfinished[slot].used = 1;
        return slot;
    }
    return -1;
}

void forgetUnfinished(int slot) {
    if (slot >= 0) unfinished[slot].used = 0;
}

}  // namespace

void rememberTemporary(const char* hostPath) { rememberUnfinished(hostPath); }

void forgetTemporary(const char* hostPath) {
    for (int slot = 0; slot < unfinishedCapacity; ++slot)
        if (unfinished[slot].used && std::strcmp(unfinished[slot].tempPath, hostPath) == 0) forgetUnfinished(slot);
}

namespace {

constexpr char ctrlZ = 26;

// The host reported an I/O error on a drive: the critical-error handler decides whether
// the call is made again. A host path has no drive to ask about.
bool retryAfterIoError(int drive, std::uint16_t how) {
    if (drive < 0) return false;
    return raiseCriticalError(CRITICAL_GENERAL_FAILURE, static_cast<std::uint16_t>(how | drive)).retry;
}

int dosErrorOf(int hostError) {
    return hostError == ENOENT || hostError == ENOTDIR || hostError == ENAMETOOLONG ? DOS_ERROR_FILE_NOT_FOUND
                                                                                    : DOS_ERROR_ACCESS_DENIED;
}

// Opens without waiting: a FIFO would block until a writer (or reader) came, and a
// program stuck in open can be ended by nothing but a signal. Only a regular file
// is a DOS file; anything else is refused as DOS refuses a file it may not use.
int openRegular(const std::string& host, int flags, int drive, std::uint16_t how) {
    int fd;
    do {
        fd = ::open(host.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    } while (fd < 0 && (errno == EINTR || (errno == EIO && retryAfterIoError(drive, how))));
    if (fd < 0) {
        setDosError(dosErrorOf(errno));
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        setDosError(DOS_ERROR_ACCESS_DENIED);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Drops the CR of each CR LF and everything from a Ctrl-Z on; a CR that ends the
// buffer is held back until the next fill shows what follows it. Works in place with
// memchr and memmove, so text costs little more than binary.
std::size_t translateText(DosFile* file, std::size_t total) {
    char* bytes = file->buffer.get();
    if (const void* stop = std::memchr(bytes, ctrlZ, total)) {
        total = static_cast<std::size_t>(static_cast<const char*>(stop) - bytes);
        file->endOfData = true;
    }
    std::size_t in = 0, out = 0;
    while (in < total) {
        const char* cr = static_cast<const char*>(std::memchr(bytes + in, '\r', total - in));
        std::size_t run = cr ? static_cast<std::size_t>(cr - (bytes + in)) : total - in;
        if (out != in) std::memmove(bytes + out, bytes + in, run);
        out += run;
        in += run;
        if (!cr) break;
        if (in + 1 == total) {
            // A Ctrl-Z right after it settles the question: that CR stands alone.
            if (file->endOfData)
                bytes[out++] = '\r';
            else
                file->pendingCR = true;
            break;
        }
        if (bytes[in + 1] != '\n') bytes[out++] = '\r';
        ++in;
    }
    return out;
}

// Refills the read buffer; false when nothing more can be read.
bool fill(DosFile* file) {
    file->pos = file->len = 0;
    char* bytes = file->buffer.get();
    while (!file->endOfData) {
        std::size_t start = 0;
        if (file->pendingCR) {
            bytes[0] = '\r';
            start = 1;
            file->pendingCR = false;
        }
        ssize_t got;
        do {
            got = ::read(file->fd, bytes + start, fileBufferBytes - start);
        } while (got < 0 && (errno == EINTR || (errno == EIO && retryAfterIoError(file->drive, 0))));
        if (got <= 0) {
            if (got < 0) file->failed = true;
            file->endOfData = true;
            file->len = start;  // a CR held back is a lone CR after all
            return file->len > 0;
        }
        std::size_t total = start + static_cast<std::size_t>(got);
        file->len = file->text ? translateText(file, total) : total;
        if (file->len > 0) return true;
    }
    return false;
}

bool flushOut(DosFile* file) {
    if (file->len == 0) return true;
    bool ok = writeAllBytes(file->fd, file->buffer.get(), file->len);
    file->len = 0;
    if (!ok) {
        file->failed = true;
        file->lostData = true;
    }
    return ok;
}

// Appends bytes to the write buffer, flushing when it is full.
bool put(DosFile* file, const char* bytes, std::size_t count) {
    while (count > 0) {
        if (file->len == fileBufferBytes && !flushOut(file)) return false;
        std::size_t room = std::min(fileBufferBytes - file->len, count);
        std::memcpy(file->buffer.get() + file->len, bytes, room);
        file->len += room;
        bytes += room;
        count -= room;
    }
    return true;
}

struct OpenMode {
    int flags = 0;
    bool text = true;
    bool forWriting = false;
};

bool parseMode(const char* mode, OpenMode& out) {
    if (!mode) return false;
    switch (mode[0]) {
        case 'r': out.flags = O_RDONLY; break;
        case 'w': out.flags = O_WRONLY | O_CREAT | O_TRUNC; out.forWriting = true; break;
        case 'a': out.flags = O_WRONLY | O_CREAT | O_APPEND; out.forWriting = true; break;
        default: return false;
    }
    for (const char* c = mode + 1; *c; ++c) {
        if (*c == 'b')
            out.text = false;
        else if (*c != 't')
            return false;  // no update modes: a stream here reads or writes
    }
    return true;
}

DosFile* adopt(int fd, const OpenMode& mode) {
    DosFile* file = new DosFile;
    file->fd = fd;
    file->text = mode.text;
    file->forWriting = mode.forWriting;
    return file;
}

std::string directoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// "NAME\" asks for a directory: as a file it does not exist, and it must never be
// created as one under the name without the separator.
bool endsInSeparator(const char* dosPath) {
    std::size_t length = dosPath ? std::strlen(dosPath) : 0;
    return length > 0 && (dosPath[length - 1] == '\\' || dosPath[length - 1] == '/');
}

}  // namespace

DosFile* openFile(const char* dosPath, const char* mode) {
    // A break typed while a program works through its files is noticed here at the
    // latest, before another file is taken up.
    checkBreak();
    setDosError(DOS_ERROR_FILE_NOT_FOUND);
    OpenMode parsed;
    ResolvedPath resolved;
    if (!parseMode(mode, parsed) || endsInSeparator(dosPath) || !resolvePath(dosPath, resolved)) return nullptr;
    // a name with control bytes in it is no DOS name: it is never created
    if (parsed.forWriting && !isCreatableName(dosPath)) return nullptr;
    int fd = openRegular(resolved.host, parsed.flags, resolved.drive, parsed.forWriting ? DEVICE_WRITING : 0);
    if (fd < 0) return nullptr;
    DosFile* file = adopt(fd, parsed);
    file->drive = resolved.drive;
    return file;
}

DosFile* openFileReplacing(const char* dosPath) {
    checkBreak();
    setDosError(DOS_ERROR_FILE_NOT_FOUND);
    ResolvedPath resolved;
    if (endsInSeparator(dosPath) || !isCreatableName(dosPath) || !resolvePath(dosPath, resolved)) return nullptr;
    std::string target = resolved.host;
    struct stat st;
    bool existed = false;
    if (::lstat(target.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            // Replace what the link points at, not the link.
            char real[PATH_MAX];
            if (!::realpath(target.c_str(), real)) return nullptr;
            target = real;
        }
        // The rename would need no more than a writable directory; but a file the
        // user may not write (read-only, someone else's) or one that is no plain file
        // is not the user's to replace.
        if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(target.c_str(), W_OK) != 0) {
            setDosError(DOS_ERROR_ACCESS_DENIED);
            return nullptr;
        }
        existed = true;
    }

    std::string dir = directoryOf(target);
    std::string base = target.substr(target.rfind('/') + 1);
    static unsigned serial = 0;
    int fd = -1;
    std::string temp;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = (dir == "/" ? "" : dir) + "/." + base.substr(0, 200) + ".new-" +
               std::to_string(::getpid()) + "-" + std::to_string(++serial);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EIO && retryAfterIoError(resolved.drive, DEVICE_WRITING)) continue;
        if (fd < 0 && errno != EEXIST) {
            setDosError(dosErrorOf(errno));
            return nullptr;
        }
    }
    if (fd < 0) return nullptr;
    if (existed && ::fchmod(fd, st.st_mode & 07777) != 0) {
        ::close(fd);
        ::unlink(temp.c_str());
        return nullptr;
    }
    OpenMode mode;
    mode.text = false;
    mode.forWriting = true;
    DosFile* file = adopt(fd, mode);
    file->drive = resolved.drive;
    file->replacing = true;
    file->tempPath = temp;
    file->targetPath = target;
    file->unfinishedSlot = rememberUnfinished(temp);
    return file;
}

int takePermissionsOf(DosFile* file, const char* modelDosPath) {
    std::string model;
    struct stat st;
    if (!file || file->fd < 0 || !hostPath(modelDosPath, model) || ::stat(model.c_str(), &st) != 0) return -1;
    return ::fchmod(file->fd, st.st_mode & 0777) == 0 ? 0 : -1;
}

int closeFile(DosFile* file) {
    if (!file) return -1;
    bool ok = true;
    if (file->forWriting) ok = flushOut(file) && !file->lostData;
    if (file->replacing && ok) ok = ::fsync(file->fd) == 0;
    if (::close(file->fd) != 0) ok = false;
    if (file->replacing) {
        if (ok) ok = ::rename(file->tempPath.c_str(), file->targetPath.c_str()) == 0;
        if (ok)
            syncDirectory(directoryOf(file->targetPath));
        else
            ::unlink(file->tempPath.c_str());
        forgetUnfinished(file->unfinishedSlot);
    }
    delete file;
    return ok ? 0 : -1;
}

void abandonFile(DosFile* file) {
    if (!file) return;
    ::close(file->fd);
    if (file->replacing) {
        ::unlink(file->tempPath.c_str());
        forgetUnfinished(file->unfinishedSlot);
    }
    delete file;
}

void removeUnfinishedReplacements() {
    for (UnfinishedReplacement& replacement : unfinished) {
        if (!replacement.used) continue;
        ::unlink(replacement.tempPath);
        replacement.used = 0;
    }
}

namespace {

// A host descriptor that closes itself, whichever way the block copy is left.
struct OwnedDescriptor {
    int fd;
    explicit OwnedDescriptor(int descriptor) : fd(descriptor) {}
    ~OwnedDescriptor() {
        if (fd >= 0) ::close(fd);
    }
    OwnedDescriptor(const OwnedDescriptor&) = delete;
    OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;
};

constexpr std::size_t kernelCopyBytes = 16 * 1024 * 1024;
constexpr std::size_t blockCopyBytes = 1024 * 1024;

}  // namespace

AppendResult appendFileContents(DosFile* out, const char* sourceDosPath) {
    ResolvedPath resolved;
    if (!out || !out->forWriting || out->text || !resolvePath(sourceDosPath, resolved))
        return AppendResult::sourceUnreadable;
    OwnedDescriptor in(openRegular(resolved.host, O_RDONLY, resolved.drive, 0));
    struct stat st;
    if (in.fd < 0 || ::fstat(in.fd, &st) != 0) return AppendResult::sourceUnreadable;
    if (out->failed || !flushOut(out)) return AppendResult::targetUnwritable;
    bool kernelCopy = S_ISREG(st.st_mode);
    std::unique_ptr<char[]> block;
    for (;;) {
        checkBreak();
        ssize_t moved = -1;
        if (kernelCopy) {
            moved = ::copy_file_range(in.fd, nullptr, out->fd, nullptr, kernelCopyBytes, 0);
            if (moved < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP ||
                              errno == EPERM || errno == ETXTBSY)) {
                kernelCopy = false;  // this pair of files needs the plain road
                continue;
            }
            if (moved < 0 && errno == EINTR) continue;
            if (moved < 0 && errno == EIO) {
                // Either file's disk may have failed: the plain road reads and writes
                // apart, and so tells an unreadable source from a target that took
                // nothing. Both files stand where the kernel's copy left them.
                kernelCopy = false;
                continue;
            }
            if (moved < 0) {
                out->failed = out->lostData = true;
                return AppendResult::targetUnwritable;
            }
        } else {
            if (!block) block.reset(new char[blockCopyBytes]);
            do {
                moved = ::read(in.fd, block.get(), blockCopyBytes);
            } while (moved < 0 && errno == EINTR);
            if (moved < 0) return AppendResult::sourceUnreadable;
            if (moved > 0 && !writeAllBytes(out->fd, block.get(), static_cast<std::size_t>(moved))) {
                out->failed = out->lostData = true;
                return AppendResult::targetUnwritable;
            }
        }
        if (moved == 0) return AppendResult::appended;
    }
}

char* readLine(DosFile* file, char* buf, int size) { return readLineCounted(file, buf, size) < 0 ? nullptr : buf; }

int readLineCounted(DosFile* file, char* buf, int size) {
    if (!file || !buf || size <= 0 || file->forWriting) return -1;
    std::size_t want = static_cast<std::size_t>(size) - 1;
    std::size_t got = 0;
    while (got < want) {
        if (file->pos == file->len && !fill(file)) {
            file->atEnd = true;
            break;
        }
        const char* from = file->buffer.get() + file->pos;
        std::size_t avail = std::min(file->len - file->pos, want - got);
        const char* lineEnd = static_cast<const char*>(std::memchr(from, '\n', avail));
        std::size_t take = lineEnd ? static_cast<std::size_t>(lineEnd - from) + 1 : avail;
        std::memcpy(buf + got, from, take);
        got += take;
        file->pos += take;
        if (lineEnd) break;
    }
    if (got == 0 && want > 0) return -1;
    buf[got] = '\0';
    return static_cast<int>(got);
}

int readBytes(DosFile* file, void* buf, int count) {
    if (!file || !buf || count <= 0 || file->forWriting) return 0;
    char* into = static_cast<char*>(buf);
    std::size_t want = static_cast<std::size_t>(count);
    std::size_t got = 0;
    while (got < want) {
        // A binary read of a buffer's worth or more, with nothing buffered, goes
        // straight into the caller's memory: a large reader's bytes are not copied twice.
        if (file->pos == file->len && !file->text && !file->endOfData && want - got >= fileBufferBytes) {
            ssize_t direct;
            do {
                direct = ::read(file->fd, into + got, want - got);
            } while (direct < 0 && errno == EINTR);
            if (direct > 0) {
                got += static_cast<std::size_t>(direct);
                continue;
            }
            if (direct < 0) file->failed = true;
            file->endOfData = true;
            file->atEnd = true;
            break;
        }
        if (file->pos == file->len && !fill(file)) {
            file->atEnd = true;
            break;
        }
        std::size_t take = std::min(file->len - file->pos, want - got);
        std::memcpy(into + got, file->buffer.get() + file->pos, take);
        got += take;
        file->pos += take;
    }
    return static_cast<int>(got);
}

int writeBytes(DosFile* file, const void* buf, int count) {
    if (!file || !buf || count <= 0 || !file->forWriting || file->failed) return 0;
    const char* bytes = static_cast<const char*>(buf);
    std::size_t total = static_cast<std::size_t>(count);
    if (!file->text) return put(file, bytes, total) ? count : 0;
    std::size_t done = 0;
    while (done < total) {
        const char* from = bytes + done;
        const char* lineEnd = static_cast<const char*>(std::memchr(from, '\n', total - done));
        std::size_t plain = lineEnd ? static_cast<std::size_t>(lineEnd - from) : total - done;
        if (!put(file, from, plain)) return static_cast<int>(done);
        done += plain;
        if (lineEnd) {
            if (!put(file, "\r\n", 2)) return static_cast<int>(done);
            ++done;
        }
    }
    return count;
}

bool writeAll(DosFile* file, const void* buf, std::size_t size) {
    const char* bytes = static_cast<const char*>(buf);
    for (std::size_t done = 0; done < size;) {
        std::size_t left = size - done;
        int chunk = left > 0x40000000 ? 0x40000000 : static_cast<int>(left);
        if (writeBytes(file, bytes + done, chunk) != chunk) return false;
        done += static_cast<std::size_t>(chunk);
    }
    return true;
}

int writeText(DosFile* file, const char* text) {
    if (!text) return -1;
    std::size_t length = std::strlen(text);
    if (length == 0) return file && file->forWriting && !file->failed ? 0 : -1;
    if (length > INT_MAX) return -1;
    int count = static_cast<int>(length);
    return writeBytes(file, text, count) == count ? 0 : -1;
}

bool fileAtEnd(DosFile* file) { return file && file->atEnd; }

bool fileReadFailed(DosFile* file) { return file && !file->forWriting && file->failed; }

void rewindFile(DosFile* file) {
    if (!file) return;
    if (file->forWriting) flushOut(file);
    ::lseek(file->fd, 0, SEEK_SET);
    file->pos = file->len = 0;
    file->atEnd = file->endOfData = file->pendingCR = file->failed = false;
}

bool sameIdentity(const FileIdentity& a, const FileIdentity& b) {
    if (!a.exists || !b.exists) return a.exists == b.exists;
    return a.size == b.size && a.device == b.device && a.inode == b.inode &&
           a.modifiedNanoseconds == b.modifiedNanoseconds;
}

int identifyOpenFile(DosFile* file, FileIdentity* identity) {
    return file && identifyDescriptor(file->fd, identity) ? 0 : -1;
}

bool seekFile(DosFile* file, long long offset) {
    if (!file || file->text || file->forWriting || offset < 0) return false;
    if (::lseek(file->fd, static_cast<off_t>(offset), SEEK_SET) < 0) return false;
    file->pos = file->len = 0;
    file->atEnd = file->endOfData = file->pendingCR = file->failed = false;
    return true;
}

long long filePosition(DosFile* file) {
    if (!file || file->text) return -1;
    off_t at = ::lseek(file->fd, 0, SEEK_CUR);
    if (at < 0) return -1;
    if (file->forWriting) return static_cast<long long>(at) + static_cast<long long>(file->len);
    return static_cast<long long>(at) - static_cast<long long>(file->len - file->pos);
}

int descriptorForChild(DosFile* file) {
    if (!file || file->fd < 0) return -1;
    if (file->forWriting) return flushOut(file) ? file->fd : -1;
    if (file->text && file->len > file->pos) return -1;
    off_t unread = static_cast<off_t>(file->len - file->pos);
    if (unread > 0 && ::lseek(file->fd, -unread, SEEK_CUR) < 0) return -1;
    // whatever the child leaves unread is read from the host's position on
    file->pos = file->len = 0;
    file->atEnd = file->endOfData = false;
    return file->fd;
}

}  // namespace dos
