// GLIMPSER on a UTF-8 host: the name to find and the file's name arrive in code page
// 437, so they match a code page 437 book and its host file name, and the screen goes
// out in UTF-8 again.
#include <gtest/gtest.h>

#include <string>

#include "tests/finder/finder_fixture.h"
#include "tests/support/sandbox.h"

using namespace testing_support;
using finder_test::defaultEntry;

namespace {

const std::string mueller = "M\xC3\xBCller";  // "Müller" as a UTF-8 terminal types it

class GlimpserUtf8 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fileExists(programPath("GLIMPSER"))) << "build GLIMPSER first";
        writeFile(drive / "BOOK.PBK", defaultEntry("M\x81LLER", "Anna", "555-0101") +
                                          defaultEntry("MULLER", "Max", "555-0102") +
                                          defaultEntry("Smith", "Ann", "555-0103"));
    }
    // The screen dump of a run under the locale (empty: none at all).
    std::string run(const std::string& lang, const std::string& name, const std::string& file) {
        RunOptions options;
        options.args = {name, file};
        options.workingDir = drive.path();
        options.env = {{"DOS_DRIVES", "C=" + drive.path()}, {"TERM", "xterm"},
                       {"LC_ALL", ""}, {"LC_CTYPE", ""}, {"LANG", lang}};
        RunResult result = runBuilt("GLIMPSER", options);
        EXPECT_EQ(result.status, 0) << result.errors;
        return result.output;
    }
    TempDir drive;
};

TEST_F(GlimpserUtf8, AUtf8NameMatchesTheCodePage437Entry) {
    std::string screen = run("C.UTF-8", mueller, "book");
    EXPECT_NE(screen.find("  1  M\xC3\xBCLLER, Anna"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("MULLER, Max"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("  2  "), std::string::npos) << screen;
}

TEST_F(GlimpserUtf8, AUtf8FileNameFindsItsHostFile) {
    writeFile(drive / "B\xC3\xBC" "cher.pbk", defaultEntry("Smith", "Ann", "555-0103"));
    std::string screen = run("C.UTF-8", "smith", "b\xC3\xBC" "cher");  // the PBK form is tried
    EXPECT_NE(screen.find("  1  Smith, Ann"), std::string::npos) << screen;
}

TEST_F(GlimpserUtf8, WithoutAUtf8LocaleTheArgumentIsItsBytes) {
    std::string screen = run("", mueller, "book");
    // the two UTF-8 bytes are two code page 437 characters, and match nothing
    EXPECT_NE(screen.find("No entries found by this search:\n      M\xE2\x94\x9C\xE2\x95\x9DLLER   File: BOOK"),
              std::string::npos)
        << screen;
}

TEST_F(GlimpserUtf8, ANameWithoutACodePageFormOpensNoFile) {
    // "日本.pbk" arrives as "??.PBK", which must not open the file that is named so
    writeFile(drive / "\xE6\x97\xA5\xE6\x9C\xAC.pbk", defaultEntry("Smith", "Ann"));
    writeFile(drive / "??.PBK", defaultEntry("Smith", "Ann"));
    std::string screen = run("C.UTF-8", "smith", "\xE6\x97\xA5\xE6\x9C\xAC.pbk");
    EXPECT_NE(screen.find("Search file ??.PBK not found"), std::string::npos) << screen;
}

}  // namespace
