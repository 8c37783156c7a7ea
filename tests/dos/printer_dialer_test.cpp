// The printer device and the dialler: small shell scripts stand for the host's print
// and dial programs and keep what they were given.
#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dos/dialer.h"
#include "dos/environment.h"
#include "dos/printer.h"
#include "tests/dos/temp_drive.h"
#include "tests/support/sandbox.h"

namespace {

using testing_support::readFile;
using testing_support::writeFile;

// Each test works with host paths below c, the directory that the DOS paths on C: lead to, and
// chooses its device through DOS_PRN or DOS_DIAL.
class DeviceTest : public dos_testing::TempDriveTest {
protected:
    // Both settings live in the DOS environment, outside the fixture, so they are removed here; a
    // value left behind would break the test that expects no device.
    void TearDown() override {
        dos::unsetEnvironmentValue("DOS_PRN");
        dos::unsetEnvironmentValue("DOS_DIAL");
        TempDriveTest::TearDown();
    }
    // A program that writes its arguments, then its standard input, to a file.
    std::string keeper(const std::string& name, const std::string& tail = "") {
        std::string path = c + "/" + name;
        // The shell's printf repeats its format for each argument, so the count and every argument
        // end in a bar: "-d office" is kept as "2|-d|office|". The first redirection empties the
        // file, so kept() shows the last run alone. The tail comes after cat, so an exit there
        // sets the status once the input has been read to its end.
        writeFile(path, "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" + c + "/kept\"\ncat >> \"" + c +
                            "/kept\"\n" + tail);
        EXPECT_EQ(chmod(path.c_str(), 0755), 0);
        return path;
    }
    std::string kept() { return readFile(c + "/kept"); }
};

// Byte 82 becomes C3 A9 and 9B becomes C2 A2, while the line end stays CR LF. The blank after each
// escape matters: a hex digit there would be read as part of it.
const std::string cp437Text = "Caf\x82 \x9B 1\r\n";  // é and ¢
const std::string utf8Text = "Caf\xC3\xA9 \xC2\xA2 1\r\n";

TEST_F(DeviceTest, WithoutSettingsNothingIsInstalledAndNothingPrints) {
    EXPECT_FALSE(dos::printerInstalled());
    EXPECT_FALSE(dos::printText("x", 1));
    EXPECT_FALSE(dos::dialerInstalled());
    EXPECT_EQ(dos::dialNumber("555"), -1);
    // A setting that is present but empty counts as no printer.
    dos::setEnvironmentValue("DOS_PRN", "");
    EXPECT_FALSE(dos::printerInstalled());
}

TEST_F(DeviceTest, PrinterFileGetsTheTextAppendedInUtf8) {
    dos::setEnvironmentValue("DOS_PRN", "C:\\PRN.TXT");
    ASSERT_TRUE(dos::printerInstalled());
    // Written after the check above, so being installed rests on the setting and not on the file.
    writeFile(c + "/PRN.TXT", "before\n");
    EXPECT_TRUE(dos::printText(cp437Text.data(), cp437Text.size()));
    EXPECT_TRUE(dos::printText(cp437Text.data(), cp437Text.size()));
    EXPECT_EQ(readFile(c + "/PRN.TXT"), "before\n" + utf8Text + utf8Text);

    dos::setEnvironmentValue("DOS_PRN", (c + "/host.txt").c_str());  // a host path as it stands
    EXPECT_TRUE(dos::printText("\x0C", 1));                           // a form feed passes
    EXPECT_EQ(readFile(c + "/host.txt"), "\x0C");

    dos::setEnvironmentValue("DOS_PRN", "C:\\NO\\SUCH\\DIR\\PRN.TXT");
    EXPECT_FALSE(dos::printText("x", 1));
}

TEST_F(DeviceTest, PrinterProgramReadsTheTextWithItsArgumentsSplitOnBlanks) {
    std::string program = keeper("lp.sh");
    // The doubled blanks must not yield empty arguments, hence a count of 2.
    dos::setEnvironmentValue("DOS_PRN", ("|" + program + "  -d  office").c_str());
    EXPECT_TRUE(dos::printText(cp437Text.data(), cp437Text.size()));
    EXPECT_EQ(kept(), "2|-d|office|" + utf8Text);
}

TEST_F(DeviceTest, PrinterProgramThatFailsOrCannotStartIsAFault) {
    struct Case {
        const char* what;
        std::string setting;
    };
    std::string failing = keeper("fails.sh", "exit 3\n");
    writeFile(c + "/quitter.sh", "#!/bin/sh\nexit 0\n");  // takes none of the text
    chmod((c + "/quitter.sh").c_str(), 0755);
    const std::vector<Case> cases = {
        {"exits with 3", "|" + failing},
        {"missing", "|" + c + "/missing.sh"},
        {"no program named", "|   "},
        {"not on the PATH", "|quild-no-such-printer-program"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        dos::setEnvironmentValue("DOS_PRN", test.setting.c_str());
        EXPECT_FALSE(dos::printText("x\r\n", 3));
    }
    // A text longer than a pipe holds cannot reach a program that never reads.
    dos::setEnvironmentValue("DOS_PRN", ("|" + c + "/quitter.sh").c_str());
    // This is 1,048,576 bytes. The program ends with status 0, so the failure has to come from the
    // text left unread.
    std::string big(1 << 20, 'x');
    EXPECT_FALSE(dos::printText(big.data(), big.size()));
}

TEST_F(DeviceTest, PrinterProgramIsFoundAlongThePath) {
    dos::setEnvironmentValue("DOS_PRN", ("|true"));
    EXPECT_TRUE(dos::printText("x", 1));
}

TEST_F(DeviceTest, DiallerGetsTheNumberAsItsOneArgument) {
    std::string program = keeper("dial.sh", "exit 4\n");
    dos::setEnvironmentValue("DOS_DIAL", program.c_str());
    ASSERT_TRUE(dos::dialerInstalled());
    // Unlike the printer setting, the number is not split at its blanks. The result is the
    // program's exit status, 4 here, while -1 means it could not be started.
    EXPECT_EQ(dos::dialNumber("+49 (30) 555-0100 \x82"), 4);
    EXPECT_EQ(kept(), "1|+49 (30) 555-0100 \xC3\xA9|");
    EXPECT_EQ(dos::dialNumber("; rm -rf x"), 4);  // no shell sees it
    EXPECT_EQ(kept(), "1|; rm -rf x|");
    dos::setEnvironmentValue("DOS_DIAL", (c + "/missing.sh").c_str());
    EXPECT_EQ(dos::dialNumber("1"), -1);
}

}  // namespace
