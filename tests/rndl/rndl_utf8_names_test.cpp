// RNDL's file names typed in UTF-8 on a UTF-8 host: they are read as code page 437
// before the command line is taken apart, so they name the host's UTF-8 files.
#include <string>

#include <gtest/gtest.h>

#include "tests/support/sandbox.h"

namespace {

using testing_support::fileExists;
using testing_support::RunOptions;
using testing_support::runBuilt;
using testing_support::TempDir;
using testing_support::writeFile;

TEST(RndlUtf8Names, ImportFromAndIntoFilesNamedInUtf8) {
    TempDir dir;
    writeFile(dir / "M\xC3\xBCller.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;Ann\r\nEND:VCARD\r\n");
    RunOptions options;
    options.args = {"/IMPORT=m\xC3\xBCller.vcf", "B\xC3\xBC" "cher"};
    options.workingDir = dir.path();
    options.env = {{"DOS_DRIVES", "C=" + dir.path()}, {"LC_ALL", ""}, {"LC_CTYPE", ""}, {"LANG", "C.UTF-8"}};
    testing_support::RunResult imported = runBuilt("RNDL", options);
    EXPECT_EQ(imported.status, 0) << imported.output;
    // a pipe gets the program's code page 437 bytes
    EXPECT_EQ(imported.output.rfind("1 entry added to B\x81" "cher.PBK from m\x81ller.vcf", 0), 0u) << imported.output;
    EXPECT_TRUE(fileExists(dir / "B\xC3\xBC" "cher.PBK"));
}

}  // namespace
