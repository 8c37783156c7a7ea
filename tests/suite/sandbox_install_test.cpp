// The demo's sandbox: the build's diskette and a hard disk with the selector set up,
// then INSTALL from it, as `make demo` runs it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/sandbox.h"

using namespace testing_support;

namespace {

const std::string sourceDir = QUILD_SOURCE_DIR;
const std::string buildDir = std::string(QUILD_BIN_DIR) + "/..";

TEST(Sandbox, InstallFromTheDiskettePutsTheWholeSuiteInPlace) {
    TempDir dir;
    std::string make = sourceDir + "/tools/make-sandbox.sh '" + dir.path() + "' '" + buildDir + "'";
    ASSERT_EQ(std::system(make.c_str()), 0);
    // the selector is set up before the installer runs, its record made by KNOBS
    std::string before = readFile(dir / "hd/QUILD/SELPREFS.DAT");
    ASSERT_EQ(before.size(), 109u);
    EXPECT_TRUE(fileExists(dir / "hd/QUILD/QUILD.EXE"));
    EXPECT_TRUE(fileExists(dir / "hd/QUILD/HELP.EXE"));

    RunOptions options;
    options.workingDir = dir / "floppy";
    options.args = {"C:"};
    options.input = "Y\r\r  ";
    options.env = {{"DOS_DRIVES", "A=" + dir / "floppy" + ";C=" + dir / "hd"},
                   {"COMSPEC", programPath("COMMAND")}, {"DOS_SOUND", "off"}};
    options.timeoutSeconds = 60;
    auto result = runBuilt("INSTALL", options);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("File installation is complete"), std::string::npos);

    for (const char* name : {"RNDL.COM", "RNDL", "DEFAULT.PBF", "RNDLHLP.BIN", "QUILDTUP.BIN", "BUSINESS.PDV",
                             "FAMILY.PDV", "RONDELLA.DOC", "GLIMPSER.EXE", "INFO.TXT", "READ.ME", "ADDRESS.PBK"})
        EXPECT_EQ(readFile(dir / "hd/QUILD" + "/" + name), readFile(dir / "floppy" + "/" + name)) << name;
    // QUILD.EXE was there, so it is replaced by the diskette's
    EXPECT_EQ(readFile(dir / "hd/QUILD/QUILD.EXE"), readFile(dir / "floppy/QUILD.EXE"));
    EXPECT_TRUE(fileExists(dir / "hd/DOS/ASKIT.BAT"));
    std::string after = readFile(dir / "hd/QUILD/SELPREFS.DAT");
    ASSERT_EQ(after.size(), 109u);
    EXPECT_EQ(after.substr(100), std::string("\1\1\0\0\0\0\0\1\1", 9));
    EXPECT_EQ(after.substr(0, 100), before.substr(0, 100));

    // The help utility starts in the installation directory on the copied help file.
    RunOptions help;
    help.workingDir = dir / "hd/QUILD";
    help.input = "\x1b";
    help.env = {{"DOS_DRIVES", "C=" + dir / "hd"}, {"DOS_SOUND", "off"}};
    EXPECT_EQ(runBuilt("HELP", help).status, 0);
}

}  // namespace
