// The default batch directory taken from an AUTOEXEC.BAT line that holds PATH.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dos/dos_names.h"
#include "install/autoexec_path.h"
#include "tests/support/case_names.h"

namespace {

struct PathCase {
    const char* line;  // as read, before the upper-case copy
    const char* batchDir;
};

// A failure names its case rather than dumping the record.
void PrintTo(const PathCase& c, std::ostream* out) { *out << testing::PrintToString(std::string(c.line)); }

class PathParser : public testing::TestWithParam<PathCase> {};

TEST_P(PathParser, OffersTheFirstEntryAsBatchDirectory) {
    char upper[300];
    dos::upperCopy(GetParam().line, upper, sizeof upper);
    char out[batchDirLimit + 1];
    batchDirFromLine(upper, out, sizeof out);
    EXPECT_STREQ(out, GetParam().batchDir) << "line: " << GetParam().line;
}

const std::string longEntry = "PATH=C:\\" + std::string(56, 'D');      // 60 with the "\" added
const std::string tooLongEntry = "PATH=C:\\" + std::string(57, 'D');   // 61
const std::string longRooted = "PATH=\\" + std::string(57, 'D');       // C: in front: 61
const std::string longEntryDir = "C:\\" + std::string(56, 'D') + "\\";

INSTANTIATE_TEST_SUITE_P(
    Lines, PathParser,
    testing::Values(
        PathCase{"SET PATH=c:\\dos;c:\\util\n", "C:\\DOS\\"},
        PathCase{"PATH C:\\;D:\\BIN\n", "C:\\"},
        PathCase{"path=d:\\tools\\bin\n", "D:\\TOOLS\\BIN\\"},
        PathCase{"PATH C:\\DOS\\\n", "C:\\DOS\\"},
        PathCase{"PATH C:\\DOS BIN\n", "C:\\DOS\\"},
        PathCase{"PATH C:\\DOS\t;\n", "C:\\DOS\\"},
        PathCase{"PATH C:\\DOS", "C:\\DOS\\"},
        PathCase{"PATH=%PATH%;c:\\bat\n", "C:\\BAT\\"},
        PathCase{"REM the path is C:\\NEW\n", "C:\\NEW\\"},
        // a rooted directory without a drive is on the boot drive
        PathCase{"PATH=\\DOS;\\UTIL\n", "C:\\DOS\\"},
        PathCase{"PATH \\\n", "C:\\"},
        PathCase{"\\BIN\n", "C:\\BIN\\"},
        // no backslash, or a directory that is not rooted: the boot drive's root
        PathCase{"PATH\n", "C:\\"},
        PathCase{"SET PATH=\n", "C:\\"},
        PathCase{"PATH=DOS\\BIN\n", "C:\\"},
        PathCase{"PATH=C:DOS\\BIN\n", "C:\\"},
        PathCase{"PATH=1:\\BIN\n", "C:\\"},
        // never more than the 60 characters of the field
        PathCase{longEntry.c_str(), longEntryDir.c_str()},
        PathCase{tooLongEntry.c_str(), "C:\\"},
        PathCase{longRooted.c_str(), "C:\\"}),
    [](const testing::TestParamInfo<PathCase>& c) { return testing_support::caseName(c.index, c.param.line); });

TEST(PathParser, NeverWritesPastASmallOutput) {
    char out[8];
    std::memset(out, 'x', sizeof out);
    batchDirFromLine("PATH=C:\\LONGER\\", out, 6);
    EXPECT_STREQ(out, "C:\\");
    EXPECT_EQ(out[6], 'x');
    EXPECT_EQ(out[7], 'x');
}

}  // namespace
