// DOS files: text and binary streams, directory search, rename, free space.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "dos/dos_names.h"  // dosNameMatches, for directory searches

namespace dos {

// An open file. Text mode turns CR LF into LF when reading and stops at Ctrl-Z (26);
// writing turns LF into CR LF. Binary mode passes bytes unchanged. Reads are
// buffered in large blocks, so reading line by line costs no system call per line.
struct DosFile;

// Each open file reads and writes through a buffer of this size.
constexpr std::size_t fileBufferBytes = 64 * 1024;

// mode as for fopen: "r", "w", "a", "rb", "wb", "ab" (text unless it has "b").
// Returns null when the file cannot be opened, with lastDosError (dos_error.h) saying
// why: not found, or access denied, which is also the answer for a FIFO, a device or
// anything else that is not a regular file (refused at once, never waited for). A
// pending control-break is noticed first.
DosFile* openFile(const char* dosPath, const char* mode);

// Opens a file for writing in binary mode such that the named file is replaced only
// when closeFile succeeds: until then (and after a failed write or a crash) the old
// file, or none, stays in place. An existing file that the user may not write, or that
// is not a regular file, is refused (null, access denied) and never replaced.
DosFile* openFileReplacing(const char* dosPath);

// Gives a file being written the host permissions of another file, so that a copy of
// a program is a program too (a program file on this platform is an executable host
// file). Returns 0, or -1 when either file cannot be reached.
int takePermissionsOf(DosFile* file, const char* modelDosPath);

// Closes the file; 0, or -1 when data could not be written (a replacing file then
// leaves the old one in place).
int closeFile(DosFile* file);

// Closes the file and throws away what was written through it: a replacing file leaves
// the old file (or none) in place; any other file is closed with what is still
// buffered dropped. For a copy that failed or was interrupted.
void abandonFile(DosFile* file);

// What tells one version of a file from another: a writer that replaced or changed it
// since it was read leaves another identity behind.
struct FileIdentity {
    bool exists;
    std::uint64_t size;
    std::uint64_t device;
    std::uint64_t inode;
    std::int64_t modifiedNanoseconds;
};

bool sameIdentity(const FileIdentity& a, const FileIdentity& b);

// The identity of the file open as file (what it has been read from); -1 when it can't
// be had.
int identifyOpenFile(DosFile* file, FileIdentity* identity);

// The byte position of the next read in a binary file; -1 when it can't be had.
long long filePosition(DosFile* file);
// Makes the next read of a binary file being read start at offset; false when the file
// can't be positioned (a pipe), which leaves it where it was.
bool seekFile(DosFile* file, long long offset);

// An open file that closes itself. A scope left before the file was closed on purpose
// (an early return, a break unwinding the stack) abandons it: a replacing write then
// leaves the old file, a reading is simply closed. Close on purpose with
// closeFile(handle.release()), which reports whether what was written arrived.
struct FileAbandoner {
    void operator()(DosFile* file) const { abandonFile(file); }
};
using FileHandle = std::unique_ptr<DosFile, FileAbandoner>;

// Adds the whole of a file's bytes, unchanged, to a file open for writing in binary
// mode: in the host's kernel where it can (no copy through the program), in large
// blocks where it cannot. A pending control-break is noticed between blocks.
enum class AppendResult { appended, sourceUnreadable, targetUnwritable };
AppendResult appendFileContents(DosFile* out, const char* sourceDosPath);

// fgets: reads at most size - 1 bytes, up to and including the next LF, and ends
// them with NUL. Returns buf, or null at the end of the file (nothing read).
char* readLine(DosFile* file, char* buf, int size);
// readLine that says how many bytes it read, so that a line holding a NUL byte is
// still had whole; -1 where readLine gives null.
int readLineCounted(DosFile* file, char* buf, int size);
// Reads up to count bytes; returns how many.
int readBytes(DosFile* file, void* buf, int count);
// Writes; returns how many bytes were taken (count on success).
int writeBytes(DosFile* file, const void* buf, int count);
// Writes all size bytes, however many that is (writeBytes takes an int's worth); false
// when a write fell short.
bool writeAll(DosFile* file, const void* buf, std::size_t size);
int writeText(DosFile* file, const char* text);  // fputs; 0, or -1 on failure
bool fileAtEnd(DosFile* file);                     // feof: a read has met the end
// ferror for a file being read: the host failed a read (a failing disk, a share gone)
// and the data ended there, so what was read is not the whole file. A reader that
// writes the file back, or a copy of it, must not take it for a shorter file.
bool fileReadFailed(DosFile* file);
void rewindFile(DosFile* file);                    // back to the start, end and error cleared

// Directory search, DOS attributes.
enum : std::uint8_t {
    attrReadOnly = 0x01,
    attrHidden = 0x02,
    attrSystem = 0x04,
    attrVolume = 0x08,
    attrDirectory = 0x10,
    attrArchive = 0x20,
};

// The entry found, and where the search stands. Host names may be longer than 8.3.
// name is in code page 437, with "?" for what a host name holds that it cannot carry
// (host_names.h).
struct FindData {
    char name[256];
    std::uint8_t attrib;
    std::uint32_t size;
    // search state, for findNext
    char hostName[256];
    char hostDir[4096];
    char pattern[256];
    std::uint8_t mask;
    long position;
};

// The pattern is a DOS path whose last component may hold "*" and "?" (matched as
// DOS does, base name and extension apart, letter case aside). Ordinary files always
// match; hidden, system and directory entries only when the mask holds their bit.
// Returns 0 when an entry was found, -1 otherwise.
// Entries come in byte order of their names; findNext carries on after found->name.
int findFirst(const char* pattern, int mask, FindData* found);
int findNext(FindData* found);

// Fails (-1) when the target exists, as on DOS; 0 on success.
int renameFile(const char* fromDosPath, const char* toDosPath);
int deleteFile(const char* dosPath);

// Removes an empty directory; -1 when the path names no directory, the directory is
// not empty, or it is a drive's root or the current directory of a drive (DOS
// refuses those too).
int removeDir(const char* dosPath);

// Free space as DOS reports it; the product of the three figures never exceeds
// 2 GiB - 32 KiB, so it never wraps in 32 bits.
struct DiskFree {
    std::uint32_t availClusters;
    std::uint32_t totalClusters;
    std::uint32_t bytesPerSector;
    std::uint32_t sectorsPerCluster;
};
// drive: 0 = default, 1 = A:. Returns 0, or -1 for a drive that is missing or not ready.
int getDiskFree(int drive, DiskFree* out);

}  // namespace dos

// Internal to the DOS layer.
namespace dos {

// The host descriptor behind a file, ready for a child program to take over as its
// standard input or output: what is buffered for writing is written, what was read
// ahead is given back, so the child starts where the program stands. -1 for a file
// that failed or a text-mode reading file (its buffer does not map to the host's).
int descriptorForChild(DosFile* file);

// Removes the temporaries of the replacing writes still under way, and the temporary
// files remembered below, for a program that a signal ends: the old files stay, and no
// half-written copy is left that DOS neither lists nor lets the user delete.
// Async-signal-safe.
void removeUnfinishedReplacements();

// A temporary file of the layer's own making (a pipe's) that a signal's end takes away
// too, until deleteFile removes it or it is forgotten.
void rememberTemporary(const char* hostPath);
void forgetTemporary(const char* hostPath);

}  // namespace dos
