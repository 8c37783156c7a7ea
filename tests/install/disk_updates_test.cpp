// What the installer changes on disk besides the copies: the PATH line it adds to
// AUTOEXEC.BAT, the default batch directory it takes from it, and the setup record.
#include <gtest/gtest.h>

#include <string>

#include "dos/drives.h"
#include "install/autoexec_path.h"
#include "install/setup_record_update.h"
#include "tests/support/sandbox.h"

namespace {

using testing_support::fileExists;
using testing_support::makeDirs;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

// A: the diskette, C: the hard disk, with A: the default drive.
class DiskFixture : public testing::Test {
protected:
    // Maps the DOS letters A and C onto two host directories. The code under test is given names
    // such as C:\AUTOEXEC.BAT, while the tests read and write the same files through hd().
    void SetUp() override {
        makeDirs(floppy());
        makeDirs(hd());
        std::string map = "A=" + floppy() + ";C=" + hd();
        ASSERT_TRUE(dos::initDrives(map.c_str(), floppy().c_str()));
        ASSERT_EQ(dos::getDrive(), 0);
    }
    std::string floppy() const { return dir / "floppy"; }
    std::string hd() const { return dir / "hd"; }
    TempDir dir;
};

using AutoexecAppend = DiskFixture;

struct AppendCase {
    const char* title;
    std::string before;
    std::string after;
};

// DOS stops reading a batch file at the first Ctrl-Z, so the new line has to go before it, and
// whatever follows the Ctrl-Z moves along unchanged. A CR LF is put in first only when the text
// does not already end its last line: "@ECHO OFF" needs one, "@ECHO OFF\n" does not.
TEST_F(AutoexecAppend, PathLineStandsOnALineOfItsOwnThatDosReads) {
    const std::string line = "PATH = C:\\\r\n";
    const AppendCase cases[] = {
        {"empty file", "", line},
        {"ends with CR LF", "@ECHO OFF\r\n", "@ECHO OFF\r\n" + line},
        {"last line without line end", "@ECHO OFF", "@ECHO OFF\r\n" + line},
        {"LF alone ends the line", "@ECHO OFF\n", "@ECHO OFF\n" + line},
        {"Ctrl-Z after the last line", "@ECHO OFF\r\n\x1a", "@ECHO OFF\r\n" + line + "\x1a"},
        {"Ctrl-Z right after the text", "@ECHO OFF\x1a", "@ECHO OFF\r\n" + line + "\x1a"},
        {"bytes after the Ctrl-Z are kept", "CLS\r\n\x1aPATH=X:\\\r\n\x1a",
         "CLS\r\n" + line + "\x1aPATH=X:\\\r\n\x1a"},
        {"only a Ctrl-Z", "\x1a", line + "\x1a"},
    };
    for (const AppendCase& c : cases) {
        writeFile(hd() + "/AUTOEXEC.BAT", c.before);
        EXPECT_TRUE(appendPathLine("C:\\AUTOEXEC.BAT")) << c.title;
        EXPECT_EQ(readFile(hd() + "/AUTOEXEC.BAT"), c.after) << c.title;
    }
}

TEST_F(AutoexecAppend, LongFileWithCtrlZIsCopiedWhole) {
    std::string text;
    // The lines come to 28,890 bytes ahead of the Ctrl-Z, so a copy that handled only a first
    // small block would lose text.
    for (int i = 0; i < 2000; ++i) text += "REM line " + std::to_string(i) + "\r\n";
    writeFile(hd() + "/AUTOEXEC.BAT", text + "\x1a" + "tail");
    ASSERT_TRUE(appendPathLine("C:\\AUTOEXEC.BAT"));
    EXPECT_EQ(readFile(hd() + "/AUTOEXEC.BAT"), text + "PATH = C:\\\r\n\x1a" + "tail");
}

TEST_F(AutoexecAppend, MissingFileIsReported) {
    EXPECT_FALSE(appendPathLine("C:\\AUTOEXEC.BAT"));
    // A failed append must not leave a new file behind.
    EXPECT_FALSE(fileExists(hd() + "/AUTOEXEC.BAT"));
}

struct AutoexecCase {
    const char* title;
    std::string contents;
    const char* batchDir;
    bool appended;
};

TEST_F(AutoexecAppend, BatchDirectoryComesFromTheLastLineWithPath) {
    const AutoexecCase cases[] = {
        {"one PATH line", "@ECHO OFF\r\nPATH C:\\DOS;C:\\UTIL\r\n", "C:\\DOS\\", false},
        {"the last one decides", "PATH C:\\DOS\r\nSET PATH=d:\\bin;%PATH%\r\n", "D:\\BIN\\", false},
        {"a REM line counts too", "PATH C:\\DOS\r\nREM old path was e:\\old\r\n", "E:\\OLD\\", false},
        {"lower case gives upper case", "path c:\\tools\r\n", "C:\\TOOLS\\", false},
        {"first entry the root", "PATH C:\\;C:\\DOS\r\n", "C:\\", false},
        {"PATH after a Ctrl-Z is not read", "@ECHO OFF\r\n\x1aPATH D:\\X\r\n", "C:\\", true},
        {"empty file", "", "C:\\", true},
        {"no PATH line", "@ECHO OFF\r\nPROMPT $P$G", "C:\\", true},
        {"PATH in a line longer than a piece", std::string(300, ' ') + "PATH C:\\LATE\r\n", "C:\\LATE\\", false},
    };
    for (const AutoexecCase& c : cases) {
        writeFile(hd() + "/AUTOEXEC.BAT", c.contents);
        InstallState state;
        state.sourceDrive = 0;
        checkAutoexecPath(state);
        EXPECT_FALSE(state.noAutoexec) << c.title;
        EXPECT_STREQ(state.batchDir, c.batchDir) << c.title;
        // The file is on C:, yet the default drive must still be A: afterwards.
        EXPECT_EQ(dos::getDrive(), 0) << c.title;
        std::string now = readFile(hd() + "/AUTOEXEC.BAT");
        // An append is recognised by the contents having changed at all; its exact form is checked
        // by the append tests above.
        EXPECT_EQ(now != c.contents, c.appended) << c.title << ": " << now;
    }
}

TEST_F(AutoexecAppend, NoAutoexecSetsTheFlagAndWritesNothing) {
    InstallState state;
    // No AUTOEXEC.BAT is written here, so the check finds none on C: and must report that through
    // the flag instead of creating one.
    state.sourceDrive = 0;
    checkAutoexecPath(state);
    EXPECT_TRUE(state.noAutoexec);
    EXPECT_FALSE(fileExists(hd() + "/AUTOEXEC.BAT"));
    EXPECT_EQ(dos::getDrive(), 0);
}

using SetupRecordUpdate = DiskFixture;

// Consecutive bytes differ and repeat every seven, so contents shifted by a byte or two do not
// compare equal.
std::string record(int size, char fill) {
    std::string bytes;
    for (int i = 0; i < size; ++i) bytes += static_cast<char>(fill + i % 7);
    return bytes;
}

std::string enabled(std::string bytes) {
    // Cuts a long record and fills a short one with zeros in one step. It has to come before the
    // loop, because a 50-byte record does not reach the slot offsets.
    bytes.resize(setupRecordSize, '\0');
    for (int offset : enabledSlotOffsets) bytes[static_cast<std::size_t>(offset)] = 1;
    return bytes;
}

InstallState installedAt(const char* destination) {
    InstallState state;
    std::snprintf(state.destinationPath, sizeof state.destinationPath, "%s", destination);
    return state;
}

TEST_F(SetupRecordUpdate, FourSlotsAreEnabledAndTheOldRecordKept) {
    makeDirs(hd() + "/QUILD");
    std::string old = record(setupRecordSize, 'a');
    writeFile(hd() + "/QUILD/SELPREFS.DAT", old);
    updateSetupRecord(installedAt("C:\\QUILD"));
    std::string now = readFile(hd() + "/QUILD/SELPREFS.DAT");
    // The record was written under a name in capitals and is updated in place under that name,
    // while a new backup gets a lower-case name.
    EXPECT_EQ(now, enabled(old));
    // everything but the four slot bytes is carried unchanged
    for (int i = 0; i < setupRecordSize; ++i) {
        if (i == 100 || i == 101 || i == 107 || i == 108) continue;
        EXPECT_EQ(now[i], old[i]) << i;
    }
    EXPECT_EQ(readFile(hd() + "/QUILD/selprefs.bak"), old);
}

// A backup that is already there holds the earliest record, and overwriting it would lose that.
// Its name is in capitals, so the search for it has to ignore case; on a host that tells case
// apart, a missed match would show as a second file, which the last check rules out.
TEST_F(SetupRecordUpdate, AnOlderBackupStays) {
    makeDirs(hd() + "/QUILD");
    std::string first = record(setupRecordSize, 'a');
    std::string second = record(setupRecordSize, 'A');
    writeFile(hd() + "/QUILD/SELPREFS.DAT", second);
    writeFile(hd() + "/QUILD/SELPREFS.BAK", first);
    updateSetupRecord(installedAt("C:\\QUILD"));
    EXPECT_EQ(readFile(hd() + "/QUILD/SELPREFS.DAT"), enabled(second));
    EXPECT_EQ(readFile(hd() + "/QUILD/SELPREFS.BAK"), first);
    EXPECT_FALSE(fileExists(hd() + "/QUILD/selprefs.bak"));
}

TEST_F(SetupRecordUpdate, ShortRecordIsZeroFilledAndLongOneCutToTheRecord) {
    makeDirs(hd() + "/QUILD");
    std::string shortRecord = record(50, 'a');
    writeFile(hd() + "/QUILD/SELPREFS.DAT", shortRecord);
    updateSetupRecord(installedAt("C:\\QUILD"));
    EXPECT_EQ(readFile(hd() + "/QUILD/SELPREFS.DAT"), enabled(shortRecord));
    // The backup keeps the 50 bytes as they were; only the record itself grows to full size.
    EXPECT_EQ(readFile(hd() + "/QUILD/selprefs.bak"), shortRecord);

    std::string longRecord = record(300, 'k');
    writeFile(hd() + "/QUILD/SELPREFS.DAT", longRecord);
    updateSetupRecord(installedAt("C:\\QUILD"));
    EXPECT_EQ(readFile(hd() + "/QUILD/SELPREFS.DAT"), enabled(longRecord.substr(0, setupRecordSize)));
}

TEST_F(SetupRecordUpdate, EmptyRecordBecomesAFullOne) {
    writeFile(hd() + "/SELPREFS.DAT", "");
    // The record here has no bytes but does exist, so it is filled out, unlike a missing one,
    // which is not created.
    updateSetupRecord(installedAt("C:\\"));
    EXPECT_EQ(readFile(hd() + "/SELPREFS.DAT"), enabled(""));
}

// The directory exists but holds no record, so neither a record nor a backup may appear.
TEST_F(SetupRecordUpdate, NothingIsCreatedWithoutARecord) {
    makeDirs(hd() + "/QUILD");
    updateSetupRecord(installedAt("C:\\QUILD"));
    EXPECT_FALSE(fileExists(hd() + "/QUILD/selprefs.dat"));
    EXPECT_FALSE(fileExists(hd() + "/QUILD/selprefs.bak"));
}

TEST_F(SetupRecordUpdate, RootInstallationFindsTheRecordInTheRoot) {
    std::string old = record(setupRecordSize, 'r');
    writeFile(hd() + "/SELPREFS.DAT", old);
    updateSetupRecord(installedAt("C:\\"));
    EXPECT_EQ(readFile(hd() + "/SELPREFS.DAT"), enabled(old));
    EXPECT_EQ(readFile(hd() + "/selprefs.bak"), old);
}

}  // namespace
