// The finder's failure messages and the PBK name rule.
#include <gtest/gtest.h>

#include <string>

#include "dos/screen_host.h"
#include "finder/data_file.h"
#include "finder/finder_main.h"
#include "finder/results.h"
#include "tests/finder/finder_fixture.h"

using finder_test::screenRow;
using finder_test::screenText;

namespace {

// Calls writeFailure and replaceExtension directly, without running the program. For messages, the
// screen is reset, the title drawn and the failure written; the text is then read back from the
// screen cells, so its position is checked along with its wording. The file-name tests pass in a
// buffer with its size and check both the returned verdict and the text left behind.
TEST(FinderMessages, EveryFailureCodeHasItsText) {
    const std::string usage =
        "\nImproper use of ASKIT.  Use default batch file ASKIT.BAT\n"
        "as a template.  ASKIT.EXE requires input of the form:\n\n"
        "   ASKIT  NAME_TO_FIND  FILE_TO_SEARCH\n";
    const struct {
        int code;
        std::string window;  // the window's text, from its first line
    } cases[] = {
        {0, "\nNot enough memory\n"},
        {1, "\nToo many entries found by this search:\n      SMITH   File: C:\\QUILD\\ADDRESS.PBK\n"},
        {2, "\nNo entries found by this search:\n      SMITH   File: C:\\QUILD\\ADDRESS.PBK\n"},
        {3, "\nSearch file C:\\QUILD\\ADDRESS.PBK not found\n"},
        {4, usage},
        {5, usage},
        {6, "\nCould not read file.\n"},
        {7, "\nError in search - aborting\n"},
        {-1, "\nError in search - aborting\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        dos::screenReset();
        drawTitle();
        // Homes the cursor in the window below the title, so a text starts with just the one empty
        // line of its own leading LF. Left where drawTitle puts it, there would be two.
        dos::gotoXY(1, 1);
        writeFailure(c.code, "SMITH", "C:\\QUILD\\ADDRESS.PBK");
        std::string window = screenText();
        window.erase(0, window.find('\n') + 1);  // the title line
        EXPECT_EQ(window, c.window);
    }
}

TEST(FinderMessages, FailureAfterTheTitleStartsOnTheWindowsSecondLine) {
    dos::screenReset();
    drawTitle();
    writeFailure(FAIL_NO_ARGUMENT, "", "");
    EXPECT_EQ(screenRow(2), "");
    EXPECT_EQ(screenRow(3), "");
    EXPECT_EQ(screenRow(4), "Improper use of ASKIT.  Use default batch file ASKIT.BAT");
    EXPECT_EQ(finder_test::screenAttribute(1, 4), normalAttribute);
}

// The cut does not spare directories: C:\DATA.OLD\BOOK loses everything from .OLD on, file name
// included, and .\BOOK becomes the bare extension.
TEST(FinderFileNames, ReplaceExtensionCutsAtTheFirstDot) {
    const struct {
        const char* name;
        const char* pbk;
    } cases[] = {
        {"ADDRESS", "ADDRESS.PBK"},
        {"ADDRESS.TXT", "ADDRESS.PBK"},
        {"ADDRESS.", "ADDRESS.PBK"},
        {"C:\\DATA.OLD\\BOOK", "C:\\DATA.PBK"},
        {"A.B.C", "A.PBK"},
        {".\\BOOK", ".PBK"},
        {"", ".PBK"},
    };
    for (const auto& c : cases) {
        char out[pbkNameSize];
        ASSERT_TRUE(replaceExtension(c.name, out, sizeof out)) << c.name;
        EXPECT_STREQ(out, c.pbk);
    }
}

TEST(FinderFileNames, LongNamesAreKeptWholeOrRefused) {
    std::string longName = "C:\\" + std::string(200, 'D') + "\\BOOK";
    char out[pbkNameSize];
    ASSERT_TRUE(replaceExtension(longName.c_str(), out, sizeof out));
    EXPECT_EQ(std::string(out), longName + ".PBK");

    // ADDRESS.PBK is 11 characters, 12 with its NUL: an exact fit. One letter more needs 13 and
    // must be refused, not cut short.
    char small[12];
    EXPECT_TRUE(replaceExtension("ADDRESS", small, sizeof small));
    EXPECT_STREQ(small, "ADDRESS.PBK");
    EXPECT_FALSE(replaceExtension("ADDRESSX", small, sizeof small));
}

}  // namespace
