// DOS files on temporary drives: text and binary streams, replacing writes, directory
// search with masks and wildcards, rename and delete, free space.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dos/breaks.h"
#include "dos/dos_error.h"
#include "dos/drives.h"
#include "dos/file_lock.h"
#include "dos/files.h"
#include "dos/process.h"
#include "dos/terminal.h"
#include "tests/dos/temp_drive.h"
#include "tests/dos/text_mode_reference.h"
#include "tests/support/sandbox.h"
#include "tests/support/unprivileged.h"

namespace {

using dos_testing::realOf;
using dos_testing::textOf;
using testing_support::fileExists;
using testing_support::makeDirs;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

// Every line readLine hands out, in order, with buffers of the given size.
std::vector<std::string> readLines(const char* dosPath, const char* mode, int size) {
    std::vector<std::string> lines;
    dos::FileHandle file{dos::openFile(dosPath, mode)};
    if (!file) return {"<cannot open>"};
    std::vector<char> buf(static_cast<std::size_t>(size));
    while (dos::readLine(file.get(), buf.data(), size)) lines.emplace_back(buf.data());
    EXPECT_TRUE(dos::fileAtEnd(file.get()));
    return lines;
}

std::string readAll(const char* dosPath, const char* mode) {
    std::string all;
    dos::FileHandle file{dos::openFile(dosPath, mode)};
    if (!file) return "<cannot open>";
    char buf[7000];  // not a divisor of the buffer size, so reads straddle fills
    int got;
    while ((got = dos::readBytes(file.get(), buf, sizeof buf)) > 0) all.append(buf, static_cast<std::size_t>(got));
    return all;
}

// "" when the bytes agree, else where they part, in a few escaped bytes (the files
// compared are too long to print whole).
std::string difference(const std::string& got, const std::string& want) {
    std::size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
    if (at == got.size() && at == want.size()) return "";
    auto excerpt = [at](const std::string& bytes) {
        std::string shown;
        for (std::size_t i = at; i < bytes.size() && i < at + 12; ++i) {
            unsigned char ch = static_cast<unsigned char>(bytes[i]);
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, ch >= 32 && ch < 127 ? "%c" : "\\x%02X", ch);
            shown += escaped;
        }
        return shown;
    };
    return "sizes " + std::to_string(got.size()) + "/" + std::to_string(want.size()) + ", from byte " +
           std::to_string(at) + " got \"" + excerpt(got) + "\" want \"" + excerpt(want) + "\"";
}

// The names in C:'s root, hidden ones and temporaries included.
std::vector<std::string> rootNames() {
    std::vector<std::string> names;
    dos::FindData found;
    for (int r = dos::findFirst("C:\\*.*", 0xFF, &found); r == 0; r = dos::findNext(&found))
        names.emplace_back(found.name);
    return names;
}

// E: is mapped on a directory that is not there: a drive that is not ready.
class FilesTest : public dos_testing::TempDriveTest {
protected:
    void SetUp() override { mapDrives(";E=" + realOf(tmp.path()) + "/gone"); }
};

TEST_F(FilesTest, TextReadingTranslatesLineEndsAndStopsAtCtrlZ) {
    struct Case {
        const char* name;
        std::string bytes;
        int size;
        std::vector<std::string> text;    // lines in text mode
        std::vector<std::string> binary;  // lines in binary mode
    };
    const std::vector<Case> cases = {
        {"crlf", "one\r\ntwo\r\n", 80, {"one\n", "two\n"}, {"one\r\n", "two\r\n"}},
        {"lf alone", "one\ntwo", 80, {"one\n", "two"}, {"one\n", "two"}},
        {"lone cr stays", "a\rb\r\n\r", 80, {"a\rb\n", "\r"}, {"a\rb\r\n", "\r"}},
        {"cr cr lf", "\r\r\n", 80, {"\r\n"}, {"\r\r\n"}},
        {"ctrl-z ends the text", "x\r\n\x1Ay\r\nz\n", 80, {"x\n"}, {"x\r\n", "\x1Ay\r\n", "z\n"}},
        {"ctrl-z mid line", "ab\x1A" "cd\n", 80, {"ab"}, {"ab\x1A" "cd\n"}},
        {"cr before ctrl-z", "ab\r\x1A", 80, {"ab\r"}, {"ab\r\x1A"}},
        {"split by size", "abcdefg\r\nhi\r\n", 4, {"abc", "def", "g\n", "hi\n"}, {"abc", "def", "g\r\n", "hi\r", "\n"}},
        {"size two", "ab\n", 2, {"a", "b", "\n"}, {"a", "b", "\n"}},
        {"empty", "", 80, {}, {}},
        {"only ctrl-z", "\x1A", 80, {}, {"\x1A"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        writeFile(c + "/T.TXT", test.bytes);
        EXPECT_EQ(readLines("C:\\t.txt", "r", test.size), test.text);
        EXPECT_EQ(readLines("C:\\t.txt", "rb", test.size), test.binary);
    }
}

TEST_F(FilesTest, TextReadingIsRightAcrossBufferFills) {
    const std::size_t fill = dos::fileBufferBytes;
    // A CR LF, a lone CR and a CR before Ctrl-Z placed on each side of the first fill's
    // end, and long files whose CR LF pairs meet every later boundary.
    std::vector<std::string> files;
    for (std::size_t at = fill - 3; at <= fill + 2; ++at) {
        files.push_back(std::string(at, 'a') + "\r\nnext\r\n");
        files.push_back(std::string(at, 'a') + "\rX\r\n");
        files.push_back(std::string(at, 'a') + "\r\x1Atail\r\n");
        files.push_back(std::string(at, 'a') + "\r");
    }
    for (std::size_t shift = 0; shift < 4; ++shift) {
        std::string bytes(shift, 'x');
        while (bytes.size() < 3 * fill + 100) bytes += "ab\r\nc\r\r\n";
        files.push_back(bytes);
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        writeFile(c + "/BIG.TXT", files[i]);
        std::string expected = textOf(files[i]);
        EXPECT_EQ(difference(readAll("C:\\BIG.TXT", "r"), expected), "");
        std::string joined;
        for (const std::string& line : readLines("C:\\BIG.TXT", "r", 1000)) joined += line;
        EXPECT_EQ(difference(joined, expected), "");
        EXPECT_EQ(difference(readAll("C:\\BIG.TXT", "rb"), files[i]), "");
    }
}

TEST_F(FilesTest, LinesAreFoundAndFileEndIsMetAsWithStreams) {
    writeFile(c + "/L.TXT", "first\nlast");
    dos::DosFile* file = dos::openFile("C:\\L.TXT", "rb");
    ASSERT_NE(file, nullptr);
    char buf[32];
    ASSERT_NE(dos::readLine(file, buf, sizeof buf), nullptr);
    EXPECT_FALSE(dos::fileAtEnd(file));
    ASSERT_NE(dos::readLine(file, buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "last");
    EXPECT_TRUE(dos::fileAtEnd(file));  // the unterminated last line met the end
    EXPECT_EQ(dos::readLine(file, buf, sizeof buf), nullptr);

    dos::rewindFile(file);
    EXPECT_FALSE(dos::fileAtEnd(file));
    ASSERT_NE(dos::readLine(file, buf, sizeof buf), nullptr);
    EXPECT_STREQ(buf, "first\n");
    char one[1];
    EXPECT_EQ(dos::readLine(file, one, 1), one);  // room for nothing but the NUL
    EXPECT_STREQ(one, "");
    EXPECT_EQ(dos::readBytes(file, buf, 2), 2);
    EXPECT_EQ(std::string(buf, 2), "la");
    EXPECT_EQ(dos::readBytes(file, buf, sizeof buf), 2);
    EXPECT_EQ(dos::readBytes(file, buf, sizeof buf), 0);
    EXPECT_EQ(dos::closeFile(file), 0);
}

// A large binary read goes past the file's buffer straight into the caller's memory;
// what was buffered before it still comes first, and the end is still met.
TEST_F(FilesTest, LargeBinaryReadsKeepEveryByteInOrder) {
    std::string bytes;
    for (int i = 0; bytes.size() < 300000; ++i) bytes += "line " + std::to_string(i * 7919 % 100003) + "\r\n";
    writeFile(tmp / "BIG.DAT", bytes);
    const std::string path = tmp / "BIG.DAT";
    dos::DosFile* file = dos::openFile(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::vector<char> buf(200000);
    char line[80];
    ASSERT_NE(dos::readLine(file, line, sizeof line), nullptr);  // the buffer now holds a part
    std::string all = line;
    int got;
    while ((got = dos::readBytes(file, buf.data(), static_cast<int>(buf.size()))) > 0) {
        all.append(buf.data(), static_cast<std::size_t>(got));
    }
    EXPECT_TRUE(all == bytes) << "read " << all.size() << " of " << bytes.size() << " bytes";
    EXPECT_TRUE(dos::fileAtEnd(file));

    dos::rewindFile(file);
    EXPECT_EQ(dos::readBytes(file, buf.data(), static_cast<int>(buf.size())), 200000);
    EXPECT_TRUE(std::string(buf.data(), 200000) == bytes.substr(0, 200000));
    dos::closeFile(file);
}

TEST_F(FilesTest, WritingTranslatesLineEndsOnlyInTextMode) {
    struct Case {
        const char* mode;
        std::string before;
        std::string written;
        std::string after;
    };
    std::string big;
    for (int i = 0; i < 40000; ++i) big += "line\n";
    std::string bigCrLf;
    for (int i = 0; i < 40000; ++i) bigCrLf += "line\r\n";
    const std::vector<Case> cases = {
        {"w", "old contents", "a\nb\n", "a\r\nb\r\n"},
        {"wt", "", "\n\n", "\r\n\r\n"},
        {"wb", "", "a\nb\r\n", "a\nb\r\n"},
        {"a", "PATH = A:\\\r\n", "PATH = C:\\\n", "PATH = A:\\\r\nPATH = C:\\\r\n"},
        {"ab", "x", "\n", "x\n"},
        {"w", "", big, bigCrLf},  // more than a buffer, the CR LF split across flushes
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.mode);
        writeFile(c + "/OUT.TXT", test.before);
        dos::DosFile* file = dos::openFile("C:\\out.txt", test.mode);
        ASSERT_NE(file, nullptr);
        if (test.written.size() < 100) {
            EXPECT_EQ(dos::writeText(file, test.written.c_str()), 0);
        } else {
            int count = static_cast<int>(test.written.size());
            EXPECT_EQ(dos::writeBytes(file, test.written.data(), count), count);
        }
        EXPECT_EQ(dos::closeFile(file), 0);
        EXPECT_EQ(difference(readFile(c + "/OUT.TXT"), test.after), "");
    }
}

TEST_F(FilesTest, AppendingCreatesAMissingFile) {
    dos::DosFile* file = dos::openFile("C:\\NEW.LOG", "a");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(dos::writeText(file, "one\n"), 0);
    EXPECT_EQ(dos::closeFile(file), 0);
    file = dos::openFile("C:\\new.log", "a");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(dos::writeText(file, "two\n"), 0);
    EXPECT_EQ(dos::closeFile(file), 0);
    EXPECT_EQ(readFile(c + "/NEW.LOG"), "one\r\ntwo\r\n");
}

TEST_F(FilesTest, NewFilesGetTheNameAsGiven) {
    dos::DosFile* file = dos::openFile("C:\\selprefs.bak", "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(dos::closeFile(file), 0);
    EXPECT_TRUE(fileExists(c + "/selprefs.bak"));
    // an existing file is found whatever the case
    file = dos::openFile("C:\\SELPREFS.BAK", "ab");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(dos::closeFile(file), 0);
    EXPECT_FALSE(fileExists(c + "/SELPREFS.BAK"));
}

TEST_F(FilesTest, OpeningFailsForMissingFilesDirectoriesBadModesAndDrives) {
    makeDirs(c + "/DIR");
    writeFile(c + "/F.TXT", "x");
    struct Case {
        const char* path;
        const char* mode;
    };
    for (const Case& test : std::vector<Case>{{"C:\\MISSING.TXT", "r"},
                                              {"C:\\DIR", "r"},
                                              {"C:\\DIR", "w"},
                                              {"C:\\NODIR\\F.TXT", "w"},
                                              {"C:\\F.TXT", "r+"},
                                              {"C:\\F.TXT", "x"},
                                              {"C:\\F.TXT", ""},
                                              {"B:\\F.TXT", "r"},
                                              {"E:\\F.TXT", "w"},
                                              // a name that ends in a separator asks for a directory
                                              {"C:\\F.TXT\\", "r"},
                                              {"C:\\NEW.TXT\\", "w"},
                                              {"C:\\NEW.TXT/", "a"}}) {
        SCOPED_TRACE(std::string(test.path) + " " + test.mode);
        EXPECT_EQ(dos::openFile(test.path, test.mode), nullptr);
    }
    EXPECT_EQ(dos::openFileReplacing("C:\\NEW.TXT\\"), nullptr);
    EXPECT_EQ(dos::openFileReplacing("C:\\F.TXT\\"), nullptr);
    EXPECT_FALSE(fileExists(c + "/NEW.TXT"));
    // a stream reads or writes, never both
    dos::DosFile* reading = dos::openFile("C:\\F.TXT", "r");
    ASSERT_NE(reading, nullptr);
    EXPECT_EQ(dos::writeBytes(reading, "y", 1), 0);
    EXPECT_EQ(dos::writeText(reading, "y"), -1);
    EXPECT_EQ(dos::closeFile(reading), 0);
    EXPECT_EQ(readFile(c + "/F.TXT"), "x");
}

// A FIFO would hold open() until someone came to its other end, a device is no file:
// both are refused at once, for every way of opening, and a replacing write leaves
// them as they are.
TEST_F(FilesTest, OnlyRegularFilesAreOpenedAndNeverWaitedFor) {
    ASSERT_EQ(mkfifo((c + "/FIFO.PBK").c_str(), 0666), 0);
    ASSERT_EQ(symlink("/dev/null", (c + "/NULL.TXT").c_str()), 0);
    for (const char* path : {"C:\\FIFO.PBK", "C:\\NULL.TXT", "/dev/zero"}) {
        for (const char* mode : {"r", "rb", "w", "a", "ab"}) {
            SCOPED_TRACE(std::string(path) + " " + mode);
            dos::setDosError(0);
            EXPECT_EQ(dos::openFile(path, mode), nullptr);
            EXPECT_EQ(dos::lastDosError(), dos::DOS_ERROR_ACCESS_DENIED);
        }
        SCOPED_TRACE(path);
        EXPECT_EQ(dos::openFileReplacing(path), nullptr);
        EXPECT_EQ(dos::lastDosError(), dos::DOS_ERROR_ACCESS_DENIED);
    }
    struct stat st;
    ASSERT_EQ(lstat((c + "/FIFO.PBK").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(lstat((c + "/NULL.TXT").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// A break typed while a program goes from file to file is met before the next open.
TEST_F(FilesTest, PendingBreakIsNoticedBeforeAnOpen) {
    static int breaks;
    breaks = 0;
    dos::setBreakHandler([] { ++breaks; });
    writeFile(c + "/F.TXT", "x");
    for (bool replacing : {false, true}) {
        dos::raiseBreak();
        dos::DosFile* file = replacing ? dos::openFileReplacing("C:\\F.TXT") : dos::openFile("C:\\F.TXT", "r");
        EXPECT_EQ(breaks, replacing ? 2 : 1);
        dos::closeFile(file);
    }
    dos::setBreakHandler(nullptr);
}

// The replacing write and the delete need no more than a writable directory, yet a
// file the user may not write (read-only to DOS) is not theirs to replace or delete:
// refused, the old file untouched, no temporary.
TEST_F(FilesTest, AFileTheUserMayNotWriteIsNeitherReplacedNorDeleted) {
    writeFile(c + "/SELPREFS.DAT", "old record");
    writeFile(c + "/OTHER.DAT", "old too");
    testing_support::openToEveryone(c);
    ASSERT_EQ(chmod((c + "/SELPREFS.DAT").c_str(), 0444), 0);
    // someone else's file that the user may not write either
    ASSERT_EQ(chmod((c + "/OTHER.DAT").c_str(), geteuid() == 0 ? 0644 : 0444), 0);
    int status = testing_support::runUnprivileged([] {
        for (const char* path : {"C:\\SELPREFS.DAT", "C:\\OTHER.DAT"}) {
            if (dos::openFileReplacing(path) != nullptr) return 1;
            if (dos::lastDosError() != dos::DOS_ERROR_ACCESS_DENIED) return 2;
            if (dos::deleteFile(path) == 0) return 3;
            if (dos::lastDosError() != dos::DOS_ERROR_ACCESS_DENIED) return 4;
        }
        // a new file in the same directory is still made, and one of the user's deleted
        dos::DosFile* file = dos::openFileReplacing("C:\\NEW.DAT");
        if (!file || dos::closeFile(file) != 0) return 5;
        file = dos::openFileReplacing("C:\\MINE.DAT");
        return file && dos::closeFile(file) == 0 && dos::deleteFile("C:\\MINE.DAT") == 0 ? 0 : 6;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFile(c + "/SELPREFS.DAT"), "old record");
    EXPECT_EQ(readFile(c + "/OTHER.DAT"), "old too");
    EXPECT_EQ(rootNames(), (std::vector<std::string>{"NEW.DAT", "OTHER.DAT", "SELPREFS.DAT"}));
}

// Whether another process would find the file locked for writing.
bool lockedByAnother(const std::string& hostPath) {
    pid_t child = fork();
    if (child == 0) {
        int fd = open(hostPath.c_str(), O_RDWR);
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        if (fd < 0 || fcntl(fd, F_GETLK, &probe) != 0) _exit(2);
        _exit(probe.l_type == F_UNLCK ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A writer that holds the lock names the file again and may read it anew (the book
// changed meanwhile): the lock stays until it is given back, or two writers at once
// each write over what the other added.
TEST_F(FilesTest, ALockForUpdateHoldsWhileItsHolderReadsTheFile) {
    writeFile(c + "/BOOK.PBK", "entries\r\n");
    dos::FileIdentity identity{};
    dos::FileLock* lock = dos::lockForUpdate("C:\\BOOK.PBK", &identity);
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(identity.exists);
    EXPECT_TRUE(lockedByAnother(c + "/BOOK.PBK"));
    dos::FileIdentity named{};
    EXPECT_EQ(dos::identifyFile("C:\\BOOK.PBK", &named), 0);
    EXPECT_EQ(readAll("C:\\BOOK.PBK", "rb"), "entries\r\n");
    EXPECT_TRUE(lockedByAnother(c + "/BOOK.PBK"));
    dos::unlockFile(lock);
    EXPECT_FALSE(lockedByAnother(c + "/BOOK.PBK"));
}

// Two writers of a file that is not there yet: the second waits for the first, and
// then finds the file the first made (and reads it) instead of writing over it.
TEST_F(FilesTest, ALockForANewFileMakesTheNextWriterWaitAndSeeIt) {
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    // forked before the lock is taken, so that it holds none of this process's locks
    pid_t child = fork();
    if (child == 0) {
        char ignored;
        if (read(go[0], &ignored, 1) != 1) _exit(2);
        dos::FileIdentity seen{};
        dos::FileLock* next = dos::lockForUpdate("C:\\NEW.PBK", &seen);
        _exit(next && seen.exists ? 0 : 1);
    }
    dos::FileIdentity identity{};
    dos::FileLock* lock = dos::lockForUpdate("C:\\NEW.PBK", &identity);
    EXPECT_NE(lock, nullptr);
    EXPECT_FALSE(identity.exists);
    ASSERT_EQ(write(go[1], "x", 1), 1);
    usleep(200 * 1000);
    writeFile(c + "/NEW.PBK", "first writer's entry\r\n");
    dos::unlockFile(lock);
    int status = 0;
    waitpid(child, &status, 0);
    close(go[0]);
    close(go[1]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(FilesTest, ReplacingKeepsTheOldFileUntilCloseAndItsPermissions) {
    writeFile(c + "/SELPREFS.DAT", "old record");
    ASSERT_EQ(chmod((c + "/SELPREFS.DAT").c_str(), 0640), 0);
    dos::DosFile* file = dos::openFileReplacing("C:\\selprefs.dat");
    ASSERT_NE(file, nullptr);
    std::string record(109, '\x01');
    ASSERT_EQ(dos::writeBytes(file, record.data(), 109), 109);
    EXPECT_EQ(readFile(c + "/SELPREFS.DAT"), "old record");
    EXPECT_EQ(dos::closeFile(file), 0);
    EXPECT_EQ(readFile(c + "/SELPREFS.DAT"), record);
    struct stat st;
    ASSERT_EQ(stat((c + "/SELPREFS.DAT").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // a new file is made as well, and no temporary is left behind
    file = dos::openFileReplacing("C:\\NEW.DAT");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(dos::writeText(file, "a\n"), 0);  // binary: no CR added
    EXPECT_EQ(dos::closeFile(file), 0);
    EXPECT_EQ(readFile(c + "/NEW.DAT"), "a\n");
    dos::FindData found;
    EXPECT_EQ(dos::findFirst("C:\\*.*", 0xFF, &found), 0);
    std::vector<std::string> names{found.name};
    while (dos::findNext(&found) == 0) names.emplace_back(found.name);
    EXPECT_EQ(names, (std::vector<std::string>{"NEW.DAT", "SELPREFS.DAT"}));
    EXPECT_EQ(dos::openFileReplacing("B:\\X.DAT"), nullptr);
}

// In a child process: a file size limit makes the writes fail as a full disk does.
// Exit code 0 when closeFile reported the failure.
int failingReplaceInChild(bool rewindAfterFailure) {
    pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        dos::DosFile* file = dos::openFileReplacing("C:\\DATA.PBK");
        if (!file) _exit(2);
        std::string block(3 * dos::fileBufferBytes, 'n');
        dos::writeBytes(file, block.data(), static_cast<int>(block.size()));
        if (rewindAfterFailure) {
            // clearing the stream's error must not let a short file replace the old one
            dos::rewindFile(file);
            dos::writeBytes(file, "short", 5);
        }
        _exit(dos::closeFile(file) == -1 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST_F(FilesTest, ReplacingThatFailsLeavesTheOldFileAndNoTemporary) {
    writeFile(c + "/DATA.PBK", "precious");
    for (bool rewindAfterFailure : {false, true}) {
        SCOPED_TRACE(rewindAfterFailure);
        EXPECT_EQ(failingReplaceInChild(rewindAfterFailure), 0);
        EXPECT_EQ(readFile(c + "/DATA.PBK"), "precious");
        dos::FindData found;
        EXPECT_EQ(dos::findFirst("C:\\*.*", 0xFF, &found), 0);
        EXPECT_STREQ(found.name, "DATA.PBK");
        EXPECT_EQ(dos::findNext(&found), -1) << found.name;
    }

    // a program that dies before closing leaves the old file as well
    pid_t child = fork();
    if (child == 0) {
        dos::DosFile* file = dos::openFileReplacing("C:\\DATA.PBK");
        dos::writeBytes(file, "half", 4);
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    EXPECT_EQ(readFile(c + "/DATA.PBK"), "precious");
}

// Every name in a host directory, the hidden ones too (DOS lists none of them).
std::vector<std::string> hostNames(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A program ended by a signal in the middle of replacing writes (a COPY killed, the
// terminal closed while the book is written) leaves the old files and no half-written
// temporary, which DOS would never show nor let the user delete.
TEST_F(FilesTest, ASignalThatEndsTheProgramTakesItsUnfinishedReplacementsAway) {
    for (int sig : {SIGTERM, SIGHUP, SIGSEGV}) {
        SCOPED_TRACE(strsignal(sig));
        writeFile(c + "/DATA.PBK", "precious");
        pid_t child = fork();
        if (child == 0) {
            dos::terminalInstallSignals(false);
            dos::DosFile* book = dos::openFileReplacing("C:\\DATA.PBK");
            dos::DosFile* copy = dos::openFileReplacing("C:\\COPY.DAT");
            dos::DosFile* done = dos::openFileReplacing("C:\\DONE.DAT");
            if (!book || !copy || !done || dos::closeFile(done) != 0) _exit(2);
            std::string block(2 * dos::fileBufferBytes + 5, 'n');  // some of it on the disk
            dos::writeBytes(book, block.data(), static_cast<int>(block.size()));
            dos::writeBytes(copy, block.data(), static_cast<int>(block.size()));
            raise(sig);
            _exit(3);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        EXPECT_EQ(readFile(c + "/DATA.PBK"), "precious");
        EXPECT_EQ(hostNames(c), (std::vector<std::string>{"DATA.PBK", "DONE.DAT"}));
        std::remove((c + "/DONE.DAT").c_str());
    }
}

// The files between the programs of a pipe go the same way; one already deleted is
// forgotten, so a file that later takes its name stays.
TEST_F(FilesTest, ASignalThatEndsTheProgramTakesItsPipeFilesAway) {
    testing_support::TempDir temporaries;
    pid_t child = fork();
    if (child == 0) {
        setenv("TMPDIR", temporaries.path().c_str(), 1);
        dos::terminalInstallSignals(false);
        char first[PATH_MAX], second[PATH_MAX];
        if (!dos::makeTemporaryFile(first, sizeof first) || !dos::makeTemporaryFile(second, sizeof second)) _exit(2);
        if (dos::deleteFile(first) != 0) _exit(3);
        std::FILE* reused = std::fopen(first, "w");  // someone else's file now
        if (!reused) _exit(4);
        std::fclose(reused);
        std::FILE* name = std::fopen((temporaries.path() + "/first.name").c_str(), "w");
        if (!name) _exit(5);
        std::fputs(std::strrchr(first, '/') + 1, name);
        std::fclose(name);
        raise(SIGTERM);
        _exit(6);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    std::string reused = readFile(temporaries.path() + "/first.name");
    EXPECT_EQ(hostNames(temporaries.path()), (std::vector<std::string>{"first.name", reused}));
}

TEST_F(FilesTest, AbandonedReplacingLeavesTheOldFileOrNoneAndNoTemporary) {
    writeFile(c + "/DATA.PBK", "precious");
    dos::DosFile* file = dos::openFileReplacing("C:\\DATA.PBK");
    ASSERT_NE(file, nullptr);
    std::string block(2 * dos::fileBufferBytes + 5, 'n');  // some of it already on the disk
    ASSERT_EQ(dos::writeBytes(file, block.data(), static_cast<int>(block.size())), static_cast<int>(block.size()));
    dos::abandonFile(file);
    EXPECT_EQ(readFile(c + "/DATA.PBK"), "precious");

    file = dos::openFileReplacing("C:\\NEW.PBK");
    ASSERT_NE(file, nullptr);
    dos::writeBytes(file, "half", 4);
    dos::abandonFile(file);
    EXPECT_EQ(rootNames(), (std::vector<std::string>{"DATA.PBK"}));

    // an ordinary stream is closed with what it still buffers dropped
    file = dos::openFile("C:\\LOG.TXT", "w");
    ASSERT_NE(file, nullptr);
    dos::writeText(file, "buffered\n");
    dos::abandonFile(file);
    EXPECT_EQ(readFile(c + "/LOG.TXT"), "");
    dos::abandonFile(nullptr);
}

TEST_F(FilesTest, RemoveDirTakesOnlyAnEmptyDirectoryNoDriveStandsIn) {
    makeDirs(c + "/Empty");
    makeDirs(c + "/FULL/SUB");
    makeDirs(c + "/HIDDEN");
    writeFile(c + "/HIDDEN/.dot", "");
    makeDirs(c + "/CUR");
    makeDirs(c + "/OTHER");
    writeFile(c + "/FILE.TXT", "x");
    ASSERT_EQ(symlink((c + "/Empty").c_str(), (c + "/LINK").c_str()), 0);
    // D: is the same disk from another root; its current directory is C:\OTHER
    std::string map = "C=" + c + ";D=" + c + ";E=" + c + "/gone";
    ASSERT_TRUE(dos::initDrives(map.c_str(), c.c_str()));
    ASSERT_EQ(dos::changeDir("C:\\CUR"), 0);
    ASSERT_EQ(dos::changeDir("D:\\OTHER"), 0);

    for (const char* refused : {"C:\\FULL", "C:\\HIDDEN", "C:\\FILE.TXT", "C:\\MISSING", "C:\\LINK", "C:\\",
                                "C:\\CUR", ".", "..\\cur", "C:\\OTHER", "D:\\", "E:\\X", "B:\\X", ""}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(dos::removeDir(refused), -1);
    }
    for (const char* kept : {"/Empty", "/FULL/SUB", "/HIDDEN/.dot", "/CUR", "/OTHER", "/FILE.TXT"})
        EXPECT_TRUE(fileExists(c + kept)) << kept;

    EXPECT_EQ(dos::removeDir("C:\\FULL\\sub"), 0);
    EXPECT_EQ(dos::removeDir("..\\full"), 0);  // empty now
    EXPECT_EQ(dos::removeDir("C:\\EMPTY"), 0);
    EXPECT_FALSE(fileExists(c + "/FULL"));
    EXPECT_FALSE(fileExists(c + "/Empty"));
    EXPECT_EQ(dos::removeDir("C:\\EMPTY"), -1);
}

TEST_F(FilesTest, RenameNeverReplacesAndFailsWithoutASource) {
    writeFile(c + "/SELPREFS.DAT", "new");
    writeFile(c + "/SELPREFS.BAK", "older backup");
    EXPECT_EQ(dos::renameFile("C:\\selprefs.dat", "C:\\selprefs.bak"), -1);
    EXPECT_EQ(readFile(c + "/SELPREFS.DAT"), "new");
    EXPECT_EQ(readFile(c + "/SELPREFS.BAK"), "older backup");

    EXPECT_EQ(dos::renameFile("C:\\MISSING.DAT", "C:\\OTHER.DAT"), -1);
    EXPECT_FALSE(fileExists(c + "/OTHER.DAT"));

    EXPECT_EQ(dos::renameFile("C:\\selprefs.dat", "C:\\prefs.old"), 0);
    EXPECT_FALSE(fileExists(c + "/SELPREFS.DAT"));
    EXPECT_EQ(readFile(c + "/prefs.old"), "new");

    makeDirs(c + "/A");
    makeDirs(c + "/B");
    EXPECT_EQ(dos::renameFile("C:\\A", "C:\\B"), -1);
    EXPECT_EQ(dos::renameFile("C:\\A", "C:\\E"), 0);
    EXPECT_TRUE(fileExists(c + "/E"));
    EXPECT_EQ(dos::renameFile("C:\\E", "B:\\E"), -1);  // a drive that is not there
}

TEST_F(FilesTest, DeleteRemovesFilesOnly) {
    writeFile(c + "/OLD.TXT", "x");
    makeDirs(c + "/DIR");
    EXPECT_EQ(dos::deleteFile("C:\\old.txt"), 0);
    EXPECT_FALSE(fileExists(c + "/OLD.TXT"));
    EXPECT_EQ(dos::deleteFile("C:\\OLD.TXT"), -1);
    EXPECT_EQ(dos::deleteFile("C:\\DIR"), -1);
    EXPECT_TRUE(fileExists(c + "/DIR"));
}

class FindTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        makeDirs(c + "/QUILD");
        makeDirs(c + "/.hdir");
        writeFile(c + "/.hidden", "h");
        writeFile(c + "/AUTOEXEC.BAT", "PATH = C:\\\r\n");
        writeFile(c + "/a.pdv", "");
        writeFile(c + "/B.PDV", "");
        writeFile(c + "/RNDL", "");
        writeFile(c + "/RNDL.COM", "");
        writeFile(c + "/phone.book.pbk", "");
        writeFile(c + "/QUILD/INFO.TXT", "");
    }

    std::vector<std::string> find(const char* pattern, int mask) {
        std::vector<std::string> names;
        dos::FindData found;
        for (int r = dos::findFirst(pattern, mask, &found); r == 0; r = dos::findNext(&found))
            names.emplace_back(found.name);
        return names;
    }
};

TEST_F(FindTest, MasksAndWildcardsSelectAsOnDos) {
    using Names = std::vector<std::string>;
    const Names plainFiles = {"AUTOEXEC.BAT", "B.PDV", "RNDL", "RNDL.COM", "a.pdv", "phone.book.pbk"};
    struct Case {
        const char* pattern;
        int mask;
        Names names;
    };
    const std::vector<Case> cases = {
        {"C:\\QUILD", 0x3F, {"QUILD"}},  // a directory's presence, as the installer asks
        {"C:\\quild", 0x10, {"QUILD"}},
        {"C:\\QUILD", 0x02, {}},  // normal and hidden: no directories
        {"C:\\AUTOEXEC.BAT", 0x02, {"AUTOEXEC.BAT"}},
        {"c:\\autoexec.bat", 0x00, {"AUTOEXEC.BAT"}},
        {"C:\\*.PDV", 0x00, {"B.PDV", "a.pdv"}},
        {"C:\\*.*", 0x00, plainFiles},
        {"C:\\*.*", 0x02, {".hidden", "AUTOEXEC.BAT", "B.PDV", "RNDL", "RNDL.COM", "a.pdv", "phone.book.pbk"}},
        {"C:\\*.*", 0x10, {"AUTOEXEC.BAT", "B.PDV", "QUILD", "RNDL", "RNDL.COM", "a.pdv", "phone.book.pbk"}},
        {"C:\\*.*", 0x12,
         {".hdir", ".hidden", "AUTOEXEC.BAT", "B.PDV", "QUILD", "RNDL", "RNDL.COM", "a.pdv", "phone.book.pbk"}},
        {"C:\\RNDL.", 0x00, {"RNDL"}},  // no extension
        {"C:\\RNDL", 0x00, {"RNDL"}},
        {"C:\\RNDL.*", 0x00, {"RNDL", "RNDL.COM"}},
        {"C:\\R?DL.COM", 0x00, {"RNDL.COM"}},
        {"C:\\RNDL????.C??", 0x00, {"RNDL.COM"}},  // "?" past the end stands for a blank
        {"C:\\R?.COM", 0x00, {}},
        {"C:\\*", 0x00, {"RNDL"}},  // base name only: extension empty
        {"C:\\*.pbk", 0x00, {"phone.book.pbk"}},
        {"C:\\PHONE.BOOK.PBK", 0x00, {"phone.book.pbk"}},
        {"C:\\QUILD\\*.TXT", 0x00, {"INFO.TXT"}},
        {"C:*.bat", 0x00, {"AUTOEXEC.BAT"}},  // the drive's directory
        {"*.BAT", 0x00, {"AUTOEXEC.BAT"}},
        {"C:\\NOPE\\*.*", 0x3F, {}},
        {"C:\\", 0x3F, {}},
        {"C:\\.", 0x3F, {}},  // "." and ".." are never reported
        {"C:\\..", 0x3F, {}},
        {"B:\\*.*", 0x3F, {}},
        {"E:\\*.*", 0x3F, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.pattern) + " mask " + std::to_string(test.mask));
        EXPECT_EQ(find(test.pattern, test.mask), test.names);
    }
}

TEST_F(FindTest, HostPathPatternsAndRelativeDirectories) {
    std::string hostPattern = c + "/QUILD/*.*";
    EXPECT_EQ(find(hostPattern.c_str(), 0), std::vector<std::string>{"INFO.TXT"});
    ASSERT_EQ(dos::changeDir("C:\\QUILD"), 0);
    EXPECT_EQ(find("*.*", 0), std::vector<std::string>{"INFO.TXT"});
    EXPECT_EQ(find("..\\RNDL.*", 0), (std::vector<std::string>{"RNDL", "RNDL.COM"}));
    EXPECT_EQ(find("C:INFO.TXT", 0), std::vector<std::string>{"INFO.TXT"});
}

TEST_F(FindTest, EntriesCarryDosAttributesAndSizes) {
    struct Case {
        const char* pattern;
        std::uint8_t attrib;
        std::uint32_t size;
    };
    for (const Case& test : std::vector<Case>{{"C:\\QUILD", dos::attrDirectory, 0},
                                              {"C:\\.hdir", dos::attrDirectory | dos::attrHidden, 0},
                                              {"C:\\.hidden", dos::attrHidden | dos::attrArchive, 1},
                                              {"C:\\autoexec.bat", dos::attrArchive, 12}}) {
        SCOPED_TRACE(test.pattern);
        dos::FindData found;
        ASSERT_EQ(dos::findFirst(test.pattern, 0x3F, &found), 0);
        EXPECT_EQ(found.attrib, test.attrib);
        EXPECT_EQ(found.size, test.size);
    }
}

TEST_F(FindTest, FilesTheUserCannotWriteAreReadOnly) {
    writeFile(c + "/LOCKED.TXT", "x");
    testing_support::openToEveryone(c);
    ASSERT_EQ(chmod((c + "/LOCKED.TXT").c_str(), 0444), 0);
    // For root every file is writable: the search is made as an ordinary user.
    int status = testing_support::runUnprivileged([] {
        dos::FindData found;
        if (dos::findFirst("C:\\LOCKED.TXT", 0, &found) != 0) return 1;
        return found.attrib == dos::attrReadOnly ? 0 : 2;
    });
    EXPECT_EQ(status, 0);
}

TEST_F(FindTest, SearchGoesOnAfterTheEntryFoundEvenWhenTheDirectoryChanges) {
    // the copy of a file matched by *.PDV appears and the matched one goes away
    dos::FindData found;
    ASSERT_EQ(dos::findFirst("C:\\*.PDV", 0, &found), 0);
    EXPECT_STREQ(found.name, "B.PDV");
    ASSERT_EQ(std::remove((c + "/B.PDV").c_str()), 0);
    writeFile(c + "/A.PDV", "");  // sorts before the entry found: not reported again
    ASSERT_EQ(dos::findNext(&found), 0);
    EXPECT_STREQ(found.name, "a.pdv");
    EXPECT_EQ(dos::findNext(&found), -1);
    EXPECT_EQ(dos::findNext(&found), -1);
}

TEST(DosNameMatchesTest, WildcardsAsDosMatchesThem) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    for (const Case& test : std::vector<Case>{{"*.*", "NOEXT", true},
                                              {"*.*", ".profile", true},
                                              {"*", "A.B", false},
                                              {"A*B.TXT", "AXYZ.TXT", true},  // "*" takes the rest of its part
                                              {"A?C", "AC", false},
                                              {"AB?", "AB", true},
                                              {"?", "", true},
                                              {"*.P?V", "x.pdv", true},
                                              {"*.P?V", "x.pdvx", false},
                                              {"NAME.", "NAME", true},
                                              {"NAME.", "NAME.TXT", false},
                                              {"name.txt", "NAME.TXT", true},
                                              {"NAME.TXT", "NAME.TX", false}}) {
        SCOPED_TRACE(std::string(test.pattern) + " ~ " + test.name);
        EXPECT_EQ(dos::dosNameMatches(test.pattern, test.name), test.matches);
    }
}

class DiskFreeTest : public FilesTest {
protected:
    static long long product(const dos::DiskFree& free) {
        // as the installer computes it: unsigned 32 bits
        std::uint32_t bytes = free.availClusters * free.bytesPerSector * free.sectorsPerCluster;
        return bytes;
    }
    static constexpr long long cap = 2147483648LL - 32768;
};

TEST_F(DiskFreeTest, ConfiguredFiguresAreExactUpToTheCap) {
    struct Case {
        long long configured;
        long long reported;
    };
    for (const Case& test : std::vector<Case>{{599999, 599999},
                                              {600000, 600000},
                                              {0, 0},
                                              {32768, 32768},
                                              {cap, cap},
                                              {cap + 1, cap},
                                              {4294967296LL, cap},      // would wrap to 0
                                              {80000000000LL, cap}}) {  // an 80 GB disk
        SCOPED_TRACE(test.configured);
        std::string map = "C=" + c + ",free=" + std::to_string(test.configured);
        ASSERT_TRUE(dos::initDrives(map.c_str(), c.c_str()));
        dos::DiskFree free{};
        ASSERT_EQ(dos::getDiskFree(0, &free), 0);
        EXPECT_EQ(product(free), test.reported);
        // the full product never exceeds the cap, in any width
        EXPECT_LE(static_cast<unsigned long long>(free.availClusters) * free.bytesPerSector *
                      free.sectorsPerCluster,
                  static_cast<unsigned long long>(cap));
        EXPECT_GE(free.totalClusters, free.availClusters);
        EXPECT_EQ(dos::getDiskFree(3, &free), 0);  // C: by number
    }
}

TEST_F(DiskFreeTest, HostFigureIsTheHostsFreeSpaceHeldAtTheCap) {
    struct statvfs fs;
    ASSERT_EQ(statvfs(c.c_str(), &fs), 0);
    long long host = static_cast<long long>(fs.f_bavail) * static_cast<long long>(fs.f_frsize);
    dos::DiskFree free{};
    ASSERT_EQ(dos::getDiskFree(0, &free), 0);
    EXPECT_EQ(free.bytesPerSector, 512u);
    EXPECT_EQ(free.sectorsPerCluster, 64u);
    EXPECT_LE(free.availClusters, 65535u);
    EXPECT_LE(free.totalClusters, 65535u);
    long long expected = std::min(host, cap);
    // other programs write while the test runs: a margin for their work
    EXPECT_NEAR(static_cast<double>(product(free)), static_cast<double>(expected), 64.0 * 1024 * 1024);
}

TEST_F(DiskFreeTest, MissingAndNotReadyDrivesFail) {
    dos::DiskFree free{};
    EXPECT_EQ(dos::getDiskFree(2, &free), -1);   // B: not mapped
    EXPECT_EQ(dos::getDiskFree(5, &free), -1);   // E: not ready
    EXPECT_EQ(dos::getDiskFree(27, &free), -1);
    EXPECT_EQ(dos::getDiskFree(-1, &free), -1);
}

}  // namespace
