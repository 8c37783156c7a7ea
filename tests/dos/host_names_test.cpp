// Host file names through the DOS file services: a UTF-8 host name is listed, opened and
// created in code page 437, and a name the code page cannot carry is listed with "?"s
// but never reaches a file, least of all another one.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dos/drives.h"
#include "dos/files.h"
#include "dos/host_names.h"
#include "tests/dos/host_locale.h"
#include "tests/dos/temp_drive.h"
#include "tests/support/sandbox.h"

namespace {

using dos_testing::PlainHost;
using dos_testing::Utf8Host;
using testing_support::fileExists;
using testing_support::makeDirs;
using testing_support::readFile;
using testing_support::writeFile;

struct NameCase {
    std::string host;
    std::string dos;
    bool exact;
};

void expectDosForms(const std::vector<NameCase>& cases) {
    for (const NameCase& test : cases) {
        SCOPED_TRACE(test.host);
        std::string dosName;
        EXPECT_EQ(dos::dosNameFromHost(test.host, dosName), test.exact);
        EXPECT_EQ(dosName, test.dos);
        if (!test.exact) continue;
        std::string back;
        ASSERT_TRUE(dos::hostNameFromDos(dosName, back));
        EXPECT_EQ(back, test.host);  // an exact form leads back to the same host name
    }
}

TEST(HostNames, Utf8NamesInCodePage437) {
    Utf8Host utf8;
    expectDosForms({
        {"M\xC3\xBCller.txt", "M\x81ller.txt", true},
        {"\xC3\x85" "ngstr\xC3\xB6m \xC2\xBD.DOC", "\x8F" "ngstr\x94m \xAB.DOC", true},
        {"README", "README", true},
        {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "??.txt", false},  // characters the code page lacks
        {"\xCE\xB2.txt", "?.txt", false},                  // beta: the code page has only sharp s
        {"\xE2\x98\xBA.txt", "?.txt", false},              // the glyph of a control code
        {"\xE2\x8C\x82", "?", false},                      // the glyph of DEL
        {"tab\there", "tab?here", false},                  // a control code
        {"what?", "what?", false},                         // "?" of its own
        {"M\xFCller", "M?ller", false},                    // a Latin-1 name: no UTF-8
    });
}

TEST(HostNames, WithoutAUtf8LocaleNamesAreTheirBytes) {
    PlainHost plain;
    expectDosForms({
        {"M\x81LLER.TXT", "M\x81LLER.TXT", true},
        {"M\xC3\xBCller.txt", "M\xC3\xBCller.txt", true},
        {"tab\there", "tab?here", false},
        {"what?", "what?", false},
    });
}

TEST(HostNames, DosNamesWithAControlCodeOrAQuestionMarkNameNothing) {
    for (bool utf8 : {true, false}) {
        dos_testing::ScopedLocale locale(nullptr, nullptr, utf8 ? "C.UTF-8" : nullptr);
        std::string host;
        for (const char* name : {"A?B.TXT", "?", "TAB\tNAME", "\x1B", "C:\\DIR?\\FILE"})
            EXPECT_FALSE(dos::hostNameFromDos(name, host)) << name;
        ASSERT_TRUE(dos::hostNameFromDos("C:\\B\x81" "CHER\\*.PBK", host));
        EXPECT_EQ(host, utf8 ? "C:\\B\xC3\xBC" "CHER\\*.PBK" : "C:\\B\x81" "CHER\\*.PBK");
    }
}

std::vector<std::string> listed(const char* pattern) {
    std::vector<std::string> names;
    dos::FindData found{};
    for (int rc = dos::findFirst(pattern, dos::attrDirectory, &found); rc == 0; rc = dos::findNext(&found))
        names.push_back(found.name);
    return names;
}

std::string contentsOf(const char* dosPath) {
    dos::FileHandle file{dos::openFile(dosPath, "rb")};
    if (!file) return "<cannot open>";
    char buf[64] = {};
    int got = dos::readBytes(file.get(), buf, sizeof buf - 1);
    return std::string(buf, static_cast<std::size_t>(got));
}

class Utf8Drive : public dos_testing::TempDriveTest {
protected:
    Utf8Host utf8;
};

TEST_F(Utf8Drive, AUtf8NameIsListedOpenedAndFoundInCodePage437) {
    writeFile(c + "/M\xC3\xBCller.txt", "Anna");
    writeFile(c + "/plain.txt", "ascii");
    EXPECT_EQ(listed("C:\\*.*"), (std::vector<std::string>{"M\x81ller.txt", "plain.txt"}));
    EXPECT_EQ(listed("M\x81*.TXT"), (std::vector<std::string>{"M\x81ller.txt"}));
    EXPECT_EQ(listed("M\x81LLER.TXT"), (std::vector<std::string>{"M\x81ller.txt"}));
    EXPECT_EQ(contentsOf("M\x81LLER.TXT"), "Anna");
    EXPECT_EQ(contentsOf("c:\\m\x81ller.TXT"), "Anna");
    EXPECT_EQ(contentsOf("M\x9ALLER.TXT"), "Anna");  // Ü finds ü
    EXPECT_EQ(listed("M\x9A*.*"), (std::vector<std::string>{"M\x81ller.txt"}));
    std::string hostPath = "/" + c.substr(1) + "/M\x81ller.txt";  // a host path, given in code page 437
    EXPECT_EQ(contentsOf(hostPath.c_str()), "Anna");
    EXPECT_EQ(contentsOf("MULLER.TXT"), "<cannot open>");

    ASSERT_EQ(dos::renameFile("M\x81LLER.TXT", "\x8F" "SA.TXT"), 0);
    EXPECT_TRUE(fileExists(c + "/\xC3\x85SA.TXT"));
    ASSERT_EQ(dos::deleteFile("\x86sa.txt"), 0);  // å finds Å: letter case aside
    EXPECT_FALSE(fileExists(c + "/\xC3\x85SA.TXT"));
}

TEST_F(Utf8Drive, ANewNameIsCreatedInUtf8AndTheDirectoryShowsInCodePage437) {
    ASSERT_EQ(dos::makeDir("B\x81" "CHER"), 0);
    EXPECT_TRUE(fileExists(c + "/B\xC3\xBC" "CHER"));
    ASSERT_EQ(dos::changeDir("b\x81" "cher"), 0);
    char dir[64];
    ASSERT_EQ(dos::getCurDir(0, dir, sizeof dir), 0);
    EXPECT_STREQ(dir, "B\x81" "CHER");
    EXPECT_EQ(dos::currentDosDir(dos::getDrive()), "C:\\B\x81" "CHER");

    dos::DosFile* file = dos::openFile("NEU\x94.TXT", "w");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(dos::writeText(file, "x"), 0);
    ASSERT_EQ(dos::closeFile(file), 0);
    EXPECT_EQ(readFile(c + "/B\xC3\xBC" "CHER/NEU\xC3\xB6.TXT"), "x");

    file = dos::openFileReplacing("\\B\x81" "CHER\\NEU\x94.TXT");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(dos::writeText(file, "y"), 0);
    ASSERT_EQ(dos::closeFile(file), 0);
    EXPECT_EQ(readFile(c + "/B\xC3\xBC" "CHER/NEU\xC3\xB6.TXT"), "y");
}

TEST_F(Utf8Drive, ADirectoryWithoutACodePageFormIsShownWithQuestionMarks) {
    makeDirs(c + "/\xE6\x97\xA5");
    ASSERT_TRUE(dos::initDrives(("C=" + c).c_str(), (c + "/\xE6\x97\xA5").c_str()));
    EXPECT_EQ(dos::currentDosDir(dos::getDrive()), "C:\\?");
    // the drive keeps the host's directory: relative names still work in it
    writeFile(c + "/\xE6\x97\xA5/INSIDE.TXT", "in");
    EXPECT_EQ(contentsOf("INSIDE.TXT"), "in");
}

// The "?"s of a name the code page cannot carry could stand for anything, so such a
// name opens nothing, and no file, not even one whose name is the "?"s themselves.
TEST_F(Utf8Drive, ANameWithoutACodePageFormIsListedButReachesNoFile) {
    writeFile(c + "/\xE6\x97\xA5\xE6\x9C\xAC.txt", "far east");
    writeFile(c + "/\xCE\xB2.txt", "beta");
    writeFile(c + "/\xC3\x9F.txt", "sharp s");
    writeFile(c + "/??.txt", "literal");
    writeFile(c + "/tab\tname", "control");
    EXPECT_EQ(listed("*.*"),
              (std::vector<std::string>{"??.txt", "tab?name", "\xE1.txt", "?.txt", "??.txt"}));

    for (const char* name : {"??.txt", "?.TXT", "TAB?NAME", "TAB\tNAME"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(dos::openFile(name, "rb"), nullptr);
        EXPECT_EQ(dos::openFile(name, "wb"), nullptr);
        EXPECT_EQ(dos::openFileReplacing(name), nullptr);
        EXPECT_EQ(dos::deleteFile(name), -1);
        EXPECT_EQ(dos::renameFile(name, "OTHER.TXT"), -1);
        EXPECT_EQ(dos::renameFile("\xE1.TXT", name), -1);
        EXPECT_EQ(dos::makeDir(name), -1);
    }
    // the sharp s has its byte; beta, drawn the same, is not taken for it
    EXPECT_EQ(contentsOf("\xE1.TXT"), "sharp s");
    EXPECT_EQ(readFile(c + "/\xE6\x97\xA5\xE6\x9C\xAC.txt"), "far east");
    EXPECT_EQ(readFile(c + "/\xCE\xB2.txt"), "beta");
    EXPECT_EQ(readFile(c + "/??.txt"), "literal");
    EXPECT_EQ(listed("*.*").size(), 5u);  // nothing created, nothing gone
}

class PlainDrive : public dos_testing::TempDriveTest {
protected:
    PlainHost plain;
};

TEST_F(PlainDrive, HostNamesAreTheirBytes) {
    writeFile(c + "/M\xC3\xBCller.txt", "utf8 bytes");
    writeFile(c + "/M\x81LLER.DOS", "code page bytes");
    EXPECT_EQ(listed("*.*"), (std::vector<std::string>{"M\x81LLER.DOS", "M\xC3\xBCller.txt"}));
    EXPECT_EQ(contentsOf("M\xC3\xBCLLER.TXT"), "utf8 bytes");
    EXPECT_EQ(contentsOf("M\x81LLER.TXT"), "<cannot open>");
    EXPECT_EQ(contentsOf("m\x81ller.dos"), "code page bytes");
}

}  // namespace
