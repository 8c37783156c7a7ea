// Reading SELPREFS.DAT: one block of 109 bytes, signed, short and long files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "textui/setup_record.h"
#include "tests/support/sandbox.h"

namespace {

using testing_support::TempDir;
using testing_support::writeFile;

// Byte i holds start + i, cut to eight bits, so a byte lost or shifted on the way in shows at its
// index. From 1, a full record runs 1 to 109 and stays positive as signed bytes; from 100 it
// passes 127 at index 28.
std::string counting(int size, int start = 1) {
    std::string bytes;
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((start + i) & 0xFF));
    return bytes;
}

class SetupRecordFile : public ::testing::Test {
protected:
    // The record is a global that outlives each test. Cleared here, it lets a test expect 0
    // wherever its own file wrote nothing.
    void SetUp() override { std::memset(setupRecord.bytes, 0, sizeof setupRecord.bytes); }
    bool read(const std::string& bytes) {
        writeFile(path, bytes);
        return readSetupRecord(path.c_str());
    }
    TempDir dir;
    // Built from dir, so it has to be declared after it: members are initialised in declaration
    // order.
    std::string path = dir / "SELPREFS.DAT";
};

TEST_F(SetupRecordFile, FullRecordFillsTheBuffer) {
    ASSERT_TRUE(read(counting(setupRecordSize)));
    for (int i = 0; i < setupRecordSize; ++i) EXPECT_EQ(setupByte(i), i + 1) << "byte " << i;
}

TEST_F(SetupRecordFile, BytesAreSigned) {
    std::string bytes(setupRecordSize, '\0');
    bytes[0] = '\xF0';
    bytes[1] = '\x7F';
    bytes[2] = '\x80';
    bytes[3] = '\xFF';
    bytes[99] = '\xDB';  // 219, the colour-inverting cursor
    ASSERT_TRUE(read(bytes));
    EXPECT_EQ(setupByte(0), -16);
    EXPECT_EQ(setupByte(1), 127);
    EXPECT_EQ(setupByte(2), -128);
    EXPECT_EQ(setupByte(3), -1);
    // 0xDB read as a signed byte is -37; masking with 0xFF gives back 219 for code that needs the
    // character.
    EXPECT_EQ(setupByte(99), 219 - 256);
    EXPECT_EQ(setupByte(99) & 0xFF, 219);
}

TEST_F(SetupRecordFile, ShortFileReplacesOnlyTheStart) {
    ASSERT_TRUE(read(counting(50, 0x41)));
    for (int i = 0; i < 50; ++i) EXPECT_EQ(setupByte(i), 0x41 + i) << "byte " << i;
    for (int i = 50; i < setupRecordSize; ++i) EXPECT_EQ(setupByte(i), 0) << "byte " << i;

    // A later short read keeps whatever the earlier one left past its end.
    ASSERT_TRUE(read(counting(setupRecordSize, 100)));
    ASSERT_TRUE(read(std::string(10, '\x05')));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(setupByte(i), 5) << "byte " << i;
    // The cast wraps the expected value as the stored byte does: at i = 28, 100 + 28 = 128 becomes
    // -128.
    for (int i = 10; i < setupRecordSize; ++i)
        EXPECT_EQ(setupByte(i), static_cast<std::int8_t>(100 + i)) << "byte " << i;
}

TEST_F(SetupRecordFile, EmptyFileChangesNothing) {
    ASSERT_TRUE(read(counting(setupRecordSize, 3)));
    // An empty file still counts as read; only the bytes stay, the last one being 3 + 108 = 111.
    ASSERT_TRUE(read(""));
    EXPECT_EQ(setupByte(0), 3);
    EXPECT_EQ(setupByte(108), 111);
}

TEST_F(SetupRecordFile, LongerFileGivesOnlyItsFirstRecord) {
    std::string bytes = counting(setupRecordSize, 1) + std::string(200, '\x77');
    ASSERT_TRUE(read(bytes));
    EXPECT_EQ(setupByte(108), 109);
    // Index 109 is the first one outside the record. It answers 0, not the 0x77 that follows in
    // the file.
    EXPECT_EQ(setupByte(109), 0) << "past the record there is nothing";
    EXPECT_EQ(setupByte(-1), 0);
}

TEST_F(SetupRecordFile, MissingFileLeavesTheBufferUntouched) {
    ASSERT_TRUE(read(counting(setupRecordSize, 9)));
    std::string missing = dir / "NOSUCH.DAT";
    EXPECT_FALSE(readSetupRecord(missing.c_str()));
    for (int i = 0; i < setupRecordSize; ++i)
        EXPECT_EQ(setupByte(i), static_cast<std::int8_t>(9 + i)) << "byte " << i;
}

TEST_F(SetupRecordFile, BinaryReadKeepsLineEndsAndControlZ) {
    // A text-mode read would turn CR LF into LF and stop at Ctrl-Z.
    std::string bytes(setupRecordSize, '\x01');
    bytes[10] = '\r';
    bytes[11] = '\n';
    bytes[12] = '\x1a';
    ASSERT_TRUE(read(bytes));
    EXPECT_EQ(setupByte(10), 13);
    EXPECT_EQ(setupByte(11), 10);
    EXPECT_EQ(setupByte(12), 26);
    // The last byte shows that reading went on past the Ctrl-Z at 12.
    EXPECT_EQ(setupByte(108), 1);
}

}  // namespace
