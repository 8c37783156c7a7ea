// The installer's rewrites of AUTOEXEC.BAT and the setup record on a disk that fails
// part way through them: a file it could not read to the end stays as it was.
#include <gtest/gtest.h>

#include <string>

#include "install/autoexec_path.h"
#include "install/setup_record_update.h"
#include "tests/dos/temp_drive.h"
#include "tests/support/read_failure.h"

namespace {

using testing_support::FailingReads;
using testing_support::fileExists;
using testing_support::makeDirs;
using testing_support::readFile;
using testing_support::writeFile;

class InstallRewrites : public dos_testing::TempDriveTest {};

TEST_F(InstallRewrites, APathLineIsNotAddedToAnAutoexecCutShort) {
    std::string autoexec = "@ECHO OFF\r\n";
    while (autoexec.size() < 20000) autoexec += "REM a line the PATH line goes after\r\n";
    writeFile(tmp / "AUTOEXEC.BAT", autoexec);
    // The first line is 11 bytes with its CR LF, so a failure at 11 leaves what looks like a
    // complete one-line file. Only the failed read tells it from a real end.
    for (long long failAt : {0LL, 11LL, 5000LL}) {
        SCOPED_TRACE(failAt);
        FailingReads failing("AUTOEXEC.BAT", failAt);
        EXPECT_FALSE(appendPathLine("C:\\AUTOEXEC.BAT"));
        EXPECT_EQ(readFile(tmp / "AUTOEXEC.BAT"), autoexec);
    }
    // The last FailingReads ended with the loop, so the same file now reads whole and takes the
    // line. This shows that the refusals above came from the failed reads alone.
    EXPECT_TRUE(appendPathLine("C:\\AUTOEXEC.BAT"));
    EXPECT_EQ(readFile(tmp / "AUTOEXEC.BAT"), autoexec + "PATH = C:\\\r\n");
}

TEST_F(InstallRewrites, ASetupRecordCutShortIsNotRewrittenNorBackedUp) {
    makeDirs(tmp / "QUILD");
    const std::string record(setupRecordSize, '\x22');
    writeFile(tmp / "QUILD/SELPREFS.DAT", record);
    InstallState state;
    std::snprintf(state.destinationPath, sizeof state.destinationPath, "%s", "C:\\QUILD");
    for (long long failAt : {0LL, 50LL}) {
        SCOPED_TRACE(failAt);
        FailingReads failing("SELPREFS.DAT", failAt);
        updateSetupRecord(state);
        EXPECT_EQ(readFile(tmp / "QUILD/SELPREFS.DAT"), record);
        // A backup made from a short read would hold only part of the record, so none may appear,
        // even when the first 50 bytes did arrive.
        EXPECT_FALSE(fileExists(tmp / "QUILD/selprefs.bak"));
    }
}

}  // namespace
