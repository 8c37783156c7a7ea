// KNOBS run as a user or a script runs it, keys on standard input: the record made
// from nothing, edited and saved byte for byte, left alone with Esc, and a write that
// cannot be made.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/read_failure.h"
#include "tests/support/sandbox.h"

using namespace testing_support;

namespace {

const std::string f10("\0\x44", 2);
const std::string down("\0\x50", 2);
const std::string up("\0\x48", 2);

std::string downTimes(int n) {
    std::string keys;
    for (int i = 0; i < n; ++i) keys += down;
    return keys;
}

class KnobsRun : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fileExists(programPath("KNOBS"))) << "build KNOBS first"; }

    // failing: the environment of a disk that fails part way through a file
    RunResult run(const std::string& keys, const std::vector<std::pair<std::string, std::string>>& failing = {}) {
        RunOptions options;
        options.input = keys;
        options.workingDir = dir.path();
        options.env = {{"DOS_SOUND", "off"}, {"DOS_DRIVES", "C=" + dir.path()}};
        options.env.insert(options.env.end(), failing.begin(), failing.end());
        return runBuilt("KNOBS", options);
    }
    std::string record() { return readFile(dir / "SELPREFS.DAT"); }

    TempDir dir;
};

std::string defaultRecord() {
    std::string bytes(109, '\0');
    const char start[] = {1, 7, 0, 15, 1, 0, 7, 14, 4, 0, 1, 5};
    bytes.replace(0, sizeof start, start, sizeof start);
    for (int slot : {0, 1, 7, 8}) bytes[100 + slot] = 1;
    return bytes;
}

TEST_F(KnobsRun, F10AloneSavesTheDefaultsWhereThereWasNoRecord) {
    RunResult result = run(f10);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(record(), defaultRecord());
}

TEST_F(KnobsRun, EscOrTheEndOfInputWritesNothing) {
    for (const std::string& keys : {std::string("\x1b"), std::string()}) {
        EXPECT_EQ(run(keys).status, 0);
        EXPECT_FALSE(fileExists(dir / "SELPREFS.DAT"));
    }
    // nor over an existing record, edited or not
    std::string old(109, '\x11');
    writeFile(dir / "SELPREFS.DAT", old);
    EXPECT_EQ(run(down + "\r3\r\x1b").status, 0);
    EXPECT_EQ(record(), old);
}

TEST_F(KnobsRun, EditsChangeOnlyTheirBytes) {
    std::string old(109, '\0');
    for (int i = 0; i < 109; ++i) old[i] = static_cast<char>(i * 37 + 3);
    writeFile(dir / "SELPREFS.DAT", old);
    // scheme 1's text colour (second row) to 12, then the clock flag (tenth) to 0,
    // the mouse cursor (twelfth) to 65, F3's slot (fifteenth) to 1
    std::string keys = down + "\r12\r" + downTimes(8) + "\r0\r" + downTimes(2) + "\r65\r" + downTimes(3) + "\r1\r" + f10;
    RunResult result = run(keys);
    EXPECT_EQ(result.status, 0) << result.output;
    std::string expected = old;
    expected[1] = 12;
    expected[10] = 0;
    expected[99] = 65;
    expected[102] = 1;
    EXPECT_EQ(record(), expected);
}

TEST_F(KnobsRun, OutOfRangeAndCancelledValuesLeaveTheOldOnes) {
    std::string old = defaultRecord();
    writeFile(dir / "SELPREFS.DAT", old);
    // scheme 1's background takes 0-7: 9 is refused (a key takes the message away);
    // Esc in the middle of a value and an empty value keep it too
    std::string keys = downTimes(2) + "\r9\r" + "x" + "\r5\x1b" + "\r\r" + f10;
    EXPECT_EQ(run(keys).status, 0);
    EXPECT_EQ(record(), old);
}

TEST_F(KnobsRun, AShortRecordIsSavedZeroFilled) {
    std::string old(50, '\x02');
    writeFile(dir / "SELPREFS.DAT", old);
    EXPECT_EQ(run(f10).status, 0);
    EXPECT_EQ(record(), old + std::string(59, '\0'));
}

TEST_F(KnobsRun, TheArrowsWrapAround) {
    // up from the first row is the last: F9's slot
    std::string old = defaultRecord();
    writeFile(dir / "SELPREFS.DAT", old);
    EXPECT_EQ(run(up + "\r0\r" + f10).status, 0);
    std::string expected = old;
    expected[108] = 0;
    EXPECT_EQ(record(), expected);
}

TEST_F(KnobsRun, ARecordThatCannotBeWrittenIsReportedAndLeftAsItWas) {
    // a directory of the record's name can be neither read as one nor replaced
    makeDirs(dir / "SELPREFS.DAT");
    RunResult result = run(f10 + "x");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find("Unable to write SELPREFS.DAT; the file is as it was.  Press any key"),
              std::string::npos)
        << result.output;
    EXPECT_TRUE(fileExists(dir / "SELPREFS.DAT/."));
}

// A record whose read fails part way is neither edited nor saved over: the bytes after
// the failure would be saved as zeros.
TEST_F(KnobsRun, ARecordThatCannotBeReadToItsEndIsReportedAndLeftAsItWas) {
    std::string old(109, '\x11');
    writeFile(dir / "SELPREFS.DAT", old);
    for (long long failAt : {0LL, 50LL}) {
        SCOPED_TRACE(failAt);
        RunResult result = run(down + "\r3\r" + f10 + "x", testing_support::failingReadsEnv("SELPREFS.DAT", failAt));
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.output.find("Unable to read SELPREFS.DAT; the file is as it was.  Press any key"),
                  std::string::npos)
            << result.output;
        EXPECT_EQ(record(), old);
    }
}

}  // namespace
