// The distribution diskette the build makes: every name INSTALL copies is a real file,
// the programs are the built ones, the file list is true, and every phone book on it
// is one the name finder reads.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <dirent.h>

#include <string>
#include <vector>

#include "dos/files.h"
#include "install/copy_step.h"
#include "tests/support/sandbox.h"

using namespace testing_support;

namespace {

const std::string diskette = std::string(QUILD_BIN_DIR) + "/../diskette";

std::vector<std::string> diskette_names() {
    std::vector<std::string> names;
    DIR* dir = opendir(diskette.c_str());
    if (dir == nullptr) return names;
    while (dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    closedir(dir);
    return names;
}

bool isProgram(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IXUSR) != 0;
}

std::vector<std::string> matching(const char* pattern) {
    std::vector<std::string> found;
    for (const std::string& name : diskette_names())
        if (dos::dosNameMatches(pattern, name.c_str())) found.push_back(name);
    return found;
}

TEST(Diskette, EveryNameTheInstallerCopiesIsAFileOnIt) {
    ASSERT_FALSE(diskette_names().empty()) << "no diskette at " << diskette;
    std::vector<const char*> names(std::begin(AlwaysCopyList), std::end(AlwaysCopyList));
    names.insert(names.end(), std::begin(CopyIfAbsentList), std::end(CopyIfAbsentList));
    names.insert(names.end(), std::begin(CopyIfPresentList), std::end(CopyIfPresentList));
    names.push_back("ADRLOAD.EXE");
    for (const char* pattern : names) {
        std::vector<std::string> found = matching(pattern);
        ASSERT_FALSE(found.empty()) << pattern;
        for (const std::string& name : found) {
            struct stat info {};
            ASSERT_EQ(stat((diskette + "/" + name).c_str(), &info), 0) << name;
            EXPECT_TRUE(S_ISREG(info.st_mode)) << name;
            EXPECT_GT(info.st_size, 0) << name;
        }
    }
}

// Each program on the diskette is the one the build made, byte for byte.
TEST(Diskette, TheProgramsAreTheBuiltOnes) {
    struct Program {
        const char* dosName;
        const char* built;
    };
    const Program programs[] = {
        {"QUILD.EXE", "QUILD"}, {"GLIMPSER.EXE", "GLIMPSER"}, {"INSTALL.EXE", "INSTALL"},
        {"COMMAND.COM", "COMMAND"}, {"HELP.EXE", "HELP"}, {"KNOBS.EXE", "KNOBS"}, {"RNDL.COM", "RNDL"},
    };
    for (const Program& program : programs) {
        SCOPED_TRACE(program.dosName);
        if (!fileExists(programPath(program.built))) continue;  // not built yet: a stand-in
        EXPECT_TRUE(isProgram(diskette + "/" + program.dosName));
        EXPECT_TRUE(readFile(diskette + "/" + program.dosName) == readFile(programPath(program.built)));
    }
}

// RNDL lists every other file of the diskette with its size.
TEST(Diskette, TheFileListNamesEveryFileWithItsSize) {
    std::string list = readFile(diskette + "/RNDL");
    ASSERT_EQ(list.rfind("RONDELLA release 1.2: the files of the distribution diskette\r\n", 0), 0u) << list;
    for (const std::string& name : diskette_names()) {
        if (name == "RNDL") continue;
        char line[64];
        std::snprintf(line, sizeof line, "\r\n%-12s %8zu\r\n", name.c_str(), readFile(diskette + "/" + name).size());
        EXPECT_NE(list.find(line), std::string::npos) << name << " in\n" << list;
    }
}

// The texts are DOS texts: CR LF line ends, no line over 79 bytes with its line end,
// so the installer's release-notes pager and the finder's reader take them as written.
TEST(Diskette, TextsAndBooksAreDosTexts) {
    for (const char* pattern : {"*.TXT", "READ.ME", "*.DOC", "*.BIN", "*.PBK", "*.PBF", "*.PDV", "RNDL."}) {
        for (const std::string& name : matching(pattern)) {
            std::string text = readFile(diskette + "/" + name);
            std::size_t at = 0;
            int line = 0;
            while (at < text.size()) {
                ++line;
                std::size_t end = text.find('\n', at);
                ASSERT_NE(end, std::string::npos) << name << ": line " << line << " has no line end";
                EXPECT_EQ(text[end - 1], '\r') << name << ": line " << line;
                EXPECT_LE(end + 1 - at, 79u) << name << ": line " << line;
                at = end + 1;
            }
        }
    }
}

TEST(Diskette, EveryPhoneBookIsOneTheFinderReads) {
    for (const char* pattern : {"*.PBK", "*.PBF", "*.PDV"}) {
        for (const std::string& name : matching(pattern)) {
            SCOPED_TRACE(name);
            RunOptions options;
            options.args = {"zzzz", diskette + "/" + name};
            options.env = {{"DOS_DRIVES", "C=" + diskette}};
            auto result = runBuilt("GLIMPSER", options);
            EXPECT_EQ(result.status, 0);
            EXPECT_NE(result.output.find("No entries found by this search:"), std::string::npos) << result.output;
        }
    }
}

// The sample book: a descriptor of its own, then 300 people of twelve lines each, the
// demo's ASKIT SMITH finding some of them with their two numbers.
TEST(Diskette, TheSampleBook) {
    std::string book = readFile(diskette + "/ADDRESS.PBK");
    ASSERT_EQ(book.rfind("QUILD COMPANY RONDELLA DATA FILE\r\n12\r\n24 Last name\r\n", 0), 0u);
    std::size_t lines = 0;
    for (char c : book) lines += c == '\n';
    std::size_t descriptorLines = 0;
    // the entries begin after the last group's rows; the sample's groups end with "Reach"
    std::size_t reach = book.find("\r\nReach\r\n");
    ASSERT_NE(reach, std::string::npos);
    for (std::size_t i = 0; i <= reach + 8; ++i) descriptorLines += book[i] == '\n';
    descriptorLines += 2;  // its row count and its one row
    EXPECT_EQ(lines - descriptorLines, 300u * 12);

    RunOptions options;
    options.args = {"smith", diskette + "/ADDRESS.PBK"};
    options.env = {{"DOS_DRIVES", "C=" + diskette}};
    options.input = "\x1b";
    auto result = runBuilt("GLIMPSER", options);
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.output.find("  1  Smith"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find(" 555-01"), std::string::npos) << result.output;
}

}  // namespace
