// Text between a UTF-8 host and the programs' code page 437: the locale that decides it,
// arguments and environment values on the way in, and what children get on the way out.
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dos/codepage.h"
#include "dos/environment.h"
#include "dos/host_text.h"
#include "dos/dialer.h"
#include "dos/printer.h"
#include "dos/process.h"
#include "tests/dos/host_locale.h"
#include "tests/dos/temp_drive.h"
#include "tests/support/sandbox.h"

namespace {

using dos_testing::PlainHost;
using dos_testing::ScopedLocale;
using dos_testing::Utf8Host;
using testing_support::makeDirs;
using testing_support::readFile;
using testing_support::writeFile;

struct LocaleCase {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    bool utf8;
};

TEST(HostLocale, DecidedByTheFirstOfLcAllLcCtypeAndLangThatIsSet) {
    const LocaleCase cases[] = {
        {nullptr, nullptr, nullptr, false},  // no locale at all
        {nullptr, nullptr, "C.UTF-8", true},
        {nullptr, nullptr, "en_US.utf8", true},
        {nullptr, nullptr, "de_DE.UTF-8@euro", true},
        {nullptr, nullptr, "C", false},
        {nullptr, nullptr, "POSIX", false},
        {nullptr, nullptr, "en_US", false},  // no codeset: the language's old one
        {nullptr, nullptr, "de_DE.ISO-8859-1", false},
        {nullptr, nullptr, "xx.UTF-16", false},
        {"C", nullptr, "C.UTF-8", false},  // LC_ALL wins
        {nullptr, "C", "en_US.UTF-8", false},
        {nullptr, "C.UTF-8", "C", true},
        {"", "", "C.UTF-8", true},  // set but empty counts as not set
    };
    for (const LocaleCase& test : cases) {
        SCOPED_TRACE(std::string(test.lcAll ? test.lcAll : "-") + " " + (test.lcCtype ? test.lcCtype : "-") +
                     " " + (test.lang ? test.lang : "-"));
        ScopedLocale locale(test.lcAll, test.lcCtype, test.lang);
        EXPECT_EQ(dos::hostSpeaksUtf8(), test.utf8);
    }
}

struct TextCase {
    std::string host;
    std::string dos;
};

TEST(HostText, Utf8ArrivesInCodePage437) {
    Utf8Host utf8;
    const TextCase cases[] = {
        {"m\xC3\xBCller", "m\x81ller"},                     // müller
        {"M\xC3\x9CLLER", "M\x9ALLER"},                     // MÜLLER
        {"\xCE\xA9 \xC2\xBD \xE2\x95\x94", "\xEA \xAB \xC9"},  // Ω ½ ╔
        {"\xCE\xB2", "\xE1"},                              // beta, as the PC draws it
        {"\xE2\x98\xBA", "\x01"},                           // the smiling face is byte 1
        {"\xE6\x97\xA5\xE6\x9C\xAC", "??"},                 // two characters the code page lacks
        {"\xE2\x82\xAC" "5", "?5"},                          // the euro sign
        {"plain\ttext\r\n", "plain\ttext\r\n"},
        // bytes that are no UTF-8 are taken as code page 437 already
        {"M\x81LLER", "M\x81LLER"},
        {"cut \xC3", "cut \xC3"},
        {"\xC0\xAF", "\xC0\xAF"},
    };
    for (const TextCase& test : cases) {
        SCOPED_TRACE(test.host);
        EXPECT_EQ(dos::textFromHost(test.host.c_str()), test.dos);
    }
    EXPECT_EQ(dos::textToHost("m\x81ller \xC9\xCD\xBB"), "m\xC3\xBCller \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97");
    EXPECT_EQ(dos::textFromHost(nullptr), "");
    EXPECT_EQ(dos::textToHost(nullptr), "");
}

TEST(HostText, WithoutAUtf8LocaleBytesPassAsTheyAre) {
    PlainHost plain;
    for (const char* text : {"m\xC3\xBCller", "M\x81LLER", "\xE6\x97\xA5"}) {
        EXPECT_EQ(dos::textFromHost(text), text);
        EXPECT_EQ(dos::textToHost(text), text);
    }
}

TEST(HostText, EveryCodePageByteComesBackFromItsUtf8Form) {
    Utf8Host utf8;
    std::string all;
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    std::string host = dos::textToHost(all.c_str());
    // every byte above 127 became one UTF-8 character
    std::size_t characters = 0;
    for (std::size_t at = 0; at < host.size(); ++characters) {
        char32_t codePoint;
        int used = dos::decodeUtf8(host.data() + at, host.size() - at, &codePoint);
        ASSERT_GT(used, 0) << "at " << at;
        at += static_cast<std::size_t>(used);
    }
    EXPECT_EQ(characters, all.size());
    EXPECT_EQ(dos::textFromHost(host.c_str()), all);
}

TEST(HostText, ArgumentsAreConvertedInPlace) {
    Utf8Host utf8;
    char name[] = "GLIMPSER";
    char who[] = "m\xC3\xBCller";
    char file[] = "/home/ann/B\xC3\xBC" "cher/book.pbk";
    char* argv[] = {name, who, file, nullptr};
    dos::argumentsFromHost(3, argv);
    EXPECT_STREQ(argv[0], "GLIMPSER");
    EXPECT_STREQ(argv[1], "m\x81ller");
    EXPECT_STREQ(argv[2], "/home/ann/B\x81" "cher/book.pbk");
    // once only: "\xC3\xBC" is also the code page's "├╝", which must stay
    char drawn[] = "\xC3\xBC";
    char* again[] = {name, drawn, nullptr};
    dos::argumentsFromHost(2, again);
    EXPECT_STREQ(again[1], "\xC3\xBC");
}

// The table as the programs see it, and the entries a child gets.
class HostEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QUILD_NAME", "M\xC3\xBCller", 1);
        setenv("QUILD_FAR", "\xE6\x97\xA5 and \xC3\xBC", 1);
        dos::reloadEnvironment();
    }
    void TearDown() override {
        unsetenv("QUILD_NAME");
        unsetenv("QUILD_FAR");
        dos::reloadEnvironment();
    }
    static std::string hostEntry(const std::string& name) {
        for (int i = 0; i < dos::environmentCount(); ++i) {
            std::string entry = dos::hostEnvironmentEntry(i);
            if (entry.compare(0, name.size() + 1, name + "=") == 0) return entry;
        }
        return "(unset)";
    }
    Utf8Host utf8;
};

TEST_F(HostEnvironment, ValuesArriveInCodePage437AndLeaveAsTheHostGaveThem) {
    EXPECT_STREQ(dos::getEnvironmentValue("QUILD_NAME"), "M\x81ller");
    EXPECT_STREQ(dos::getEnvironmentValue("QUILD_FAR"), "? and \x81");
    // untouched, a value goes on with the host's very bytes, even those the code page lacks
    EXPECT_EQ(hostEntry("QUILD_NAME"), "QUILD_NAME=M\xC3\xBCller");
    EXPECT_EQ(hostEntry("QUILD_FAR"), "QUILD_FAR=\xE6\x97\xA5 and \xC3\xBC");

    ASSERT_EQ(dos::setEnvironmentValue("QUILD_FAR", "Gr\x81\xE1" "e"), 0);
    ASSERT_EQ(dos::setEnvironmentValue("QUILD_NEW", "\xC9\xCD"), 0);
    EXPECT_EQ(hostEntry("QUILD_FAR"), "QUILD_FAR=Gr\xC3\xBC\xC3\x9F" "e");
    EXPECT_EQ(hostEntry("QUILD_NEW"), "QUILD_NEW=\xE2\x95\x94\xE2\x95\x90");
    ASSERT_EQ(dos::unsetEnvironmentValue("QUILD_NAME"), 0);
    EXPECT_EQ(hostEntry("QUILD_NAME"), "(unset)");
    // the two forms stay entry for entry
    for (int i = 0; i < dos::environmentCount(); ++i)
        EXPECT_EQ(dos::textFromHost(dos::hostEnvironmentEntry(i)), dos::environmentEntry(i));
    dos::unsetEnvironmentValue("QUILD_NEW");
}

TEST_F(HostEnvironment, WithoutAUtf8LocaleValuesAreTheHostsBytes) {
    PlainHost plain;
    dos::reloadEnvironment();
    EXPECT_STREQ(dos::getEnvironmentValue("QUILD_NAME"), "M\xC3\xBCller");
    ASSERT_EQ(dos::setEnvironmentValue("QUILD_FAR", "Gr\x81" "e"), 0);
    EXPECT_EQ(hostEntry("QUILD_FAR"), "QUILD_FAR=Gr\x81" "e");
}

// Children get their arguments and environment in UTF-8: a host program reads them as
// it would from a shell, and one of ours turns them back into the same bytes.
class ChildText : public dos_testing::TempDriveTest {
protected:
    void SetUp() override {
        TempDriveTest::SetUp();
        report = c + "/report.txt";
        writeFile(c + "/SHOW.COM", "#!/bin/sh\nprintf '%s|' \"$@\" \"$QUILD_SEEN\" > \"$REPORT\"\n");
        ASSERT_EQ(chmod((c + "/SHOW.COM").c_str(), 0755), 0);
        ASSERT_EQ(dos::setEnvironmentValue("REPORT", report.c_str()), 0);
    }
    void TearDown() override {
        dos::unsetEnvironmentValue("REPORT");
        dos::unsetEnvironmentValue("QUILD_SEEN");
        TempDriveTest::TearDown();
    }
    std::string report;
};

TEST_F(ChildText, ArgumentsAndEnvironmentGoOutInUtf8) {
    Utf8Host utf8;
    ASSERT_EQ(dos::setEnvironmentValue("QUILD_SEEN", "gr\x81\xE1" "e"), 0);
    EXPECT_EQ(dos::runProgramWithTail("C:\\SHOW.COM", " M\x81LLER \xC9\xCD"), 0);
    EXPECT_EQ(readFile(report), "M\xC3\xBCLLER|\xE2\x95\x94\xE2\x95\x90|gr\xC3\xBC\xC3\x9F" "e|");
}

TEST_F(ChildText, WithoutAUtf8LocaleChildrenGetTheBytes) {
    PlainHost plain;
    ASSERT_EQ(dos::setEnvironmentValue("QUILD_SEEN", "gr\x81" "e"), 0);
    EXPECT_EQ(dos::runProgramWithTail("C:\\SHOW.COM", " M\x81LLER"), 0);
    EXPECT_EQ(readFile(report), "M\x81LLER|gr\x81" "e|");
}

// The settings that name host programs are the host's: a folder whose name code page
// 437 cannot carry (a user's home) still leads to the program.
TEST_F(ChildText, SettingsThatNameHostProgramsKeepTheHostsOwnBytes) {
    Utf8Host utf8;
    std::string far = c + "/\xE6\x97\xA5\xE6\x9C\xAC";
    makeDirs(far);
    writeFile(far + "/run.sh", "#!/bin/sh\nprintf '%s|' \"$@\" > \"$REPORT\"\nexit 7\n");
    ASSERT_EQ(chmod((far + "/run.sh").c_str(), 0755), 0);
    struct Setting {
        const char* name;
        std::string value;
    };
    // the printer's and the dialler's programs get the host's own environment
    const Setting settings[] = {{"COMSPEC", far + "/run.sh"}, {"DOS_DIAL", far + "/run.sh"},
                                {"DOS_PRN", " |" + far + "/run.sh -d \xC3\xBC"}, {"REPORT", report}};
    for (const Setting& s : settings) setenv(s.name, s.value.c_str(), 1);
    dos::reloadEnvironment();
    EXPECT_STREQ(dos::getEnvironmentValue("COMSPEC"), (c + "/?" "?/run.sh").c_str());  // what programs see

    EXPECT_EQ(dos::runCommandLine("DIR M\x81LLER"), 7);
    EXPECT_EQ(readFile(report), "/C|DIR M\xC3\xBCLLER|");
    EXPECT_EQ(dos::dialNumber("555 \x82"), 7);
    EXPECT_EQ(readFile(report), "555 \xC3\xA9|");
    EXPECT_FALSE(dos::printText("x", 1));  // the program ends with 7: not printed
    EXPECT_EQ(readFile(report), "-d|\xC3\xBC|");

    for (const Setting& s : settings) unsetenv(s.name);
    dos::reloadEnvironment();
}

}  // namespace
