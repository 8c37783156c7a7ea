// COPY on a disk that fails part way through a source: the failure is reported, the
// target stays as it was (or absent), and the count does not take the source as copied.
#include <gtest/gtest.h>

#include <string>

#include "command/copy_command.h"
#include "tests/command/command_fixture.h"
#include "tests/support/read_failure.h"

namespace {

using namespace command_testing;
using testing_support::FailingReads;

std::string bigFile(char seed) {
    std::string bytes(300000, seed);
    bytes += "end";
    return bytes;
}

class CopyFromFailingDisk : public DrivesFixture {
protected:
    void SetUp() override {
        DrivesFixture::SetUp();
        writeFile(diskette / "BIG.DAT", bigFile('b'));
        writeFile(diskette / "GOOD.DAT", bigFile('g'));
    }
};

TEST_F(CopyFromFailingDisk, AFileCutShortIsReportedAndNoTargetLooksCopied) {
    writeFile(disk / "QUILD/OLD.DAT", "old");
    struct Case {
        const char* source;
        const char* target;
        const char* report;
    };
    const Case cases[] = {
        {"A:\\BIG.DAT", "C:\\QUILD", "Access denied - A:\\BIG.DAT\r\n        0 file(s) copied\r\n"},
        {"A:\\BIG.DAT", "C:\\QUILD\\OLD.DAT", "Access denied - A:\\BIG.DAT\r\n        0 file(s) copied\r\n"},
        {"A:\\GOOD.DAT+A:\\BIG.DAT", "C:\\QUILD\\JOINED.DAT",
         "A:\\GOOD.DAT\r\nA:\\BIG.DAT\r\nAccess denied - A:\\BIG.DAT\r\n        0 file(s) copied\r\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.target);
        for (long long failAt : {0LL, 200000LL}) {
            FailingReads failing("BIG.DAT", failAt);
            EXPECT_EQ(command::copyFiles(test.source, test.target), 1);
            EXPECT_EQ(take(), test.report);
        }
    }
    EXPECT_FALSE(fileExists(disk / "QUILD/BIG.DAT"));
    EXPECT_FALSE(fileExists(disk / "QUILD/JOINED.DAT"));
    EXPECT_EQ(readFile(disk / "QUILD/OLD.DAT"), "old");
}

TEST_F(CopyFromFailingDisk, ToTheScreenTheFailureIsToldAfterWhatCame) {
    FailingReads failing("BIG.DAT", 10);
    EXPECT_EQ(command::copyFiles("A:\\BIG.DAT", "CON"), 1);
    EXPECT_EQ(take(), "bbbbbbbbbbAccess denied - A:\\BIG.DAT\r\n        0 file(s) copied\r\n");
    // what ends at DOS's end-of-file mark before the failure is all there is to copy
    writeFile(diskette / "BIG.DAT", std::string("short\x1a") + bigFile('x'));
    EXPECT_EQ(command::copyFiles("A:\\BIG.DAT", "CON"), 0);
    EXPECT_EQ(take(), "short        1 file(s) copied\r\n");
}

TEST_F(CopyFromFailingDisk, ASourceReadWholeIsCopiedAsBefore) {
    FailingReads failing("BIG.DAT", 400000);
    EXPECT_EQ(command::copyFiles("A:\\BIG.DAT", "C:\\QUILD"), 0);
    EXPECT_EQ(take(), "        1 file(s) copied\r\n");
    EXPECT_EQ(readFile(disk / "QUILD/BIG.DAT"), bigFile('b'));
}

}  // namespace
