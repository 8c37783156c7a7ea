// The critical-error hook: an operation on a drive whose folder is missing asks the
// installed handler, tries again while it answers retry and fails with its value when
// it answers fail; without a handler it fails at once.
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dos/critical_error.h"
#include "dos/dos_error.h"
#include "dos/drives.h"
#include "dos/files.h"
#include "tests/dos/temp_drive.h"
#include "tests/support/sandbox.h"
#include "tests/support/unprivileged.h"

namespace {

using testing_support::makeDirs;
using testing_support::writeFile;

struct Call {
    std::uint16_t errorValue;
    std::uint16_t deviceWord;
};

// What the handler was called with, and what it does when called.
std::vector<Call> calls;
std::function<dos::CriticalAnswer()> answer;

dos::CriticalAnswer recordingHandler(std::uint16_t errorValue, std::uint16_t deviceWord, std::uint16_t,
                                     std::uint16_t) {
    calls.push_back({errorValue, deviceWord});
    return answer();
}

// A: is a stick whose folder is not there (until a test makes it), C: the hard disk.
class CriticalErrorTest : public dos_testing::TempDriveTest {
protected:
    void SetUp() override {
        stick = dos_testing::realOf(tmp.path()) + "/stick";
        mapDrives(";A=" + stick);
        calls.clear();
        answer = [] { return dos::failOperation(7); };
        dos::setCriticalErrorHandler(recordingHandler);
    }
    void TearDown() override {
        dos::setCriticalErrorHandler(nullptr);
        TempDriveTest::TearDown();
    }
    std::string stick;
};

struct Operation {
    const char* name;
    std::function<bool()> succeeds;
};

const std::vector<Operation>& operationsOnA() {
    static const std::vector<Operation> operations = {
        {"open", [] {
             dos::DosFile* file = dos::openFile("A:\\BOOK.PBK", "rb");
             return file && dos::closeFile(file) == 0;
         }},
        {"replacing write", [] {
             dos::DosFile* file = dos::openFileReplacing("A:\\NEW.DAT");
             return file && dos::closeFile(file) == 0;
         }},
        {"search", [] {
             dos::FindData found;
             return dos::findFirst("A:\\*.*", 0, &found) == 0;
         }},
        {"change directory", [] { return dos::changeDir("A:\\") == 0; }},
        {"current directory", [] {
             char dir[80];
             return dos::getCurDir(1, dir, sizeof dir) == 0;
         }},
        {"free space", [] {
             dos::DiskFree free{};
             return dos::getDiskFree(1, &free) == 0;
         }},
    };
    return operations;
}

TEST_F(CriticalErrorTest, FailAnswerFailsTheOperationWithItsValue) {
    for (const Operation& op : operationsOnA()) {
        SCOPED_TRACE(op.name);
        calls.clear();
        dos::setDosError(0);
        EXPECT_FALSE(op.succeeds());
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].errorValue, dos::CRITICAL_DRIVE_NOT_READY);
        EXPECT_EQ(calls[0].deviceWord, 0);  // drive A:, a disk
        EXPECT_EQ(dos::lastDosError(), 7);
    }
}

TEST_F(CriticalErrorTest, RetryTriesAgainUntilTheDriveIsBack) {
    for (const Operation& op : operationsOnA()) {
        SCOPED_TRACE(op.name);
        std::filesystem::remove_all(stick);
        calls.clear();
        // The first answer is retry with the stick still out: asked again. The
        // second puts it back first.
        answer = [this] {
            if (calls.size() == 2) {
                makeDirs(stick);
                writeFile(stick + "/BOOK.PBK", "Smith\r\n");
            }
            return dos::retryOperation();
        };
        EXPECT_TRUE(op.succeeds());
        EXPECT_EQ(calls.size(), 2u);
    }
}

TEST_F(CriticalErrorTest, WithoutAHandlerTheOperationFailsAtOnce) {
    dos::setCriticalErrorHandler(nullptr);
    for (const Operation& op : operationsOnA()) {
        SCOPED_TRACE(op.name);
        dos::setDosError(0);
        EXPECT_FALSE(op.succeeds());
        EXPECT_EQ(dos::lastDosError(), dos::defaultCriticalFailValue);
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(CriticalErrorTest, DriveOfTheErrorIsInTheDeviceWordsLowByte) {
    std::string map = "C=" + c + ";B=" + stick + ";Q=" + stick;
    ASSERT_TRUE(dos::initDrives(map.c_str(), c.c_str()));
    EXPECT_EQ(dos::changeDir("B:\\"), -1);
    EXPECT_EQ(dos::openFile("q:\\x", "w"), nullptr);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].deviceWord, 1);
    EXPECT_EQ(calls[1].deviceWord, 'Q' - 'A');
}

TEST_F(CriticalErrorTest, ReadyAndUnmappedDrivesNeverAskTheHandler) {
    writeFile(c + "/F.TXT", "x");
    ASSERT_NE(dos::FileHandle(dos::openFile("C:\\F.TXT", "r")), nullptr);
    EXPECT_EQ(dos::openFile("C:\\MISSING.TXT", "r"), nullptr);
    EXPECT_EQ(dos::lastDosError(), dos::DOS_ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(dos::changeDir("X:\\"), -1);  // no such drive: not a drive that is not ready
    EXPECT_TRUE(calls.empty());
}

TEST_F(CriticalErrorTest, HandlerIsNotAskedAboutItsOwnOperations) {
    bool innerFailed = false;
    answer = [&] {
        innerFailed = dos::changeDir("A:\\") == -1;
        return dos::failOperation(2);
    };
    EXPECT_EQ(dos::changeDir("A:\\"), -1);
    EXPECT_TRUE(innerFailed);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(dos::lastDosError(), 2);
}

TEST_F(CriticalErrorTest, FolderThatCannotBeReadIsADriveThatIsNotReady) {
    makeDirs(stick);
    ASSERT_EQ(chmod(stick.c_str(), 0), 0);
    testing_support::openToEveryone(tmp.path());
    ASSERT_EQ(chmod(stick.c_str(), 0), 0);
    // As root every folder can be read: the question is asked as an ordinary user.
    int status = testing_support::runUnprivileged([] {
        char dir[80];
        if (dos::getCurDir(1, dir, sizeof dir) != -1) return 1;
        return calls.size() == 1 && dos::lastDosError() == 7 ? 0 : 2;
    });
    EXPECT_EQ(status, 0);
    chmod(stick.c_str(), 0755);
}

}  // namespace
