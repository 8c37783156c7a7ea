// The DOS layer's reads on a disk that fails part way through a file: the bytes before
// the failure arrive, and the file says its read failed, so that no reader takes what
// it got for the whole file.
#include <gtest/gtest.h>

#include <string>

#include "dos/files.h"
#include "tests/dos/temp_drive.h"
#include "tests/support/read_failure.h"

namespace {

using testing_support::FailingReads;
using testing_support::readFile;
using testing_support::writeFile;

// Lines of text long enough to need several of the layer's buffers.
std::string manyLines(std::size_t bytes) {
    std::string text;
    for (int n = 0; text.size() < bytes; ++n) text += "line " + std::to_string(n) + "\r\n";
    return text;
}

class FailingDisk : public dos_testing::TempDriveTest {};

TEST_F(FailingDisk, AReadThatFailsPartWayIsToldFromTheEnd) {
    const std::string bytes = manyLines(200000);
    writeFile(tmp / "DATA.BIN", bytes);
    struct Case {
        const char* how;
        long long failAt;
        int block;  // bytes asked for at a time; 0: line by line, in text mode
    };
    const Case cases[] = {
        {"small blocks, failing in the second buffer", 100000, 4096},
        {"one read larger than the buffer", 100000, 300000},
        {"at the very first byte", 0, 4096},
        {"text line by line", 70001, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.how);
        FailingReads failing("DATA.BIN", test.failAt);
        dos::FileHandle file{dos::openFile("C:\\DATA.BIN", test.block > 0 ? "rb" : "r")};
        ASSERT_TRUE(file);
        std::string got;
        if (test.block > 0) {
            std::string block(static_cast<std::size_t>(test.block), '\0');
            for (int n; (n = dos::readBytes(file.get(), block.data(), test.block)) > 0;)
                got.append(block.data(), static_cast<std::size_t>(n));
            EXPECT_EQ(got, bytes.substr(0, static_cast<std::size_t>(test.failAt)));
        } else {
            char line[300];
            while (dos::readLine(file.get(), line, sizeof line)) got += line;
            // text mode drops the CRs, so what arrived is a prefix of the lines shorter
            // than the whole
            EXPECT_LT(got.size(), static_cast<std::size_t>(test.failAt));
            EXPECT_EQ(got.substr(0, 14), "line 0\nline 1\n");
        }
        EXPECT_TRUE(dos::fileAtEnd(file.get()));
        EXPECT_TRUE(dos::fileReadFailed(file.get()));
        // reading again from the start clears it, as it clears the end
        dos::rewindFile(file.get());
        EXPECT_FALSE(dos::fileReadFailed(file.get()));
    }
}

TEST_F(FailingDisk, AFileReadToItsEndHasNoFailedRead) {
    const std::string bytes = manyLines(100000);
    writeFile(tmp / "DATA.BIN", bytes);
    writeFile(tmp / "OTHER.BIN", bytes);
    // the failure is past the end, or on another file
    for (const char* failing : {"DATA.BIN", "OTHER.BIN"}) {
        SCOPED_TRACE(failing);
        FailingReads failingReads(failing, std::string(failing) == "DATA.BIN" ? static_cast<long long>(bytes.size()) + 1 : 10);
        dos::FileHandle file{dos::openFile("C:\\DATA.BIN", "rb")};
        ASSERT_TRUE(file);
        std::string got(bytes.size() + 10, '\0');
        EXPECT_EQ(dos::readBytes(file.get(), got.data(), static_cast<int>(got.size())), static_cast<int>(bytes.size()));
        EXPECT_TRUE(dos::fileAtEnd(file.get()));
        EXPECT_FALSE(dos::fileReadFailed(file.get()));
    }
    EXPECT_FALSE(dos::fileReadFailed(nullptr));
}

TEST_F(FailingDisk, AppendingAFileThatFailsPartWayNamesTheSource) {
    const std::string bytes = manyLines(300000);
    writeFile(tmp / "SOURCE.BIN", bytes);
    writeFile(tmp / "TARGET.BIN", "old target");
    FailingReads failing("SOURCE.BIN", 150000);
    dos::FileHandle out{dos::openFileReplacing("C:\\TARGET.BIN")};
    ASSERT_TRUE(out);
    EXPECT_EQ(dos::appendFileContents(out.get(), "C:\\SOURCE.BIN"), dos::AppendResult::sourceUnreadable);
    out.reset();
    EXPECT_EQ(readFile(tmp / "TARGET.BIN"), "old target");
}

}  // namespace
