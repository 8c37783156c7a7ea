// The manager on a disk that fails part way through a file: a book it cannot read to
// the end is not shown, nor written back with the entries after the failure gone, and
// a contacts file cut short is not imported.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/rndl/book_fixture.h"
#include "tests/support/read_failure.h"
#include "tests/support/sandbox.h"

namespace {

using rndl_test::defaultEntry;
using testing_support::failingReadsEnv;
using testing_support::fileExists;
using testing_support::readFile;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::runBuilt;
using testing_support::TempDir;
using testing_support::writeFile;

const std::string addZorn = std::string("\0\x3d", 2) + "Zorn\rZed\r" + std::string(8, '\r');  // F3, an entry
const std::string deleteFirst = std::string("\0\x3f", 2) + "y";                                 // F5, yes

class RndlFailingDisk : public ::testing::Test {
protected:
    RunResult run(const std::vector<std::string>& args, const std::string& keys, const std::string& failing,
                  long long failAt) {
        RunOptions options;
        options.args = args;
        options.input = keys;
        options.workingDir = dir.path();
        options.env = {{"DOS_DRIVES", "C=" + dir.path()}, {"DOS_PRN", ""}, {"DOS_DIAL", ""}};
        for (const auto& setting : failingReadsEnv(failing, failAt)) options.env.push_back(setting);
        return runBuilt("RNDL", options);
    }
    TempDir dir;
};

// A book of many entries, for one that spans several of the reader's parts.
std::string bookOf(int entries) {
    std::string bytes;
    for (int i = 0; i < entries; ++i) bytes += defaultEntry({"Name" + std::to_string(i), "Given", "Street 1"});
    return bytes;
}

TEST_F(RndlFailingDisk, ABookCutShortIsUnreadableAndNoChangeWritesItBack) {
    struct Case {
        const char* what;
        std::string book;
        long long failAt;
    };
    const Case cases[] = {
        {"in the second entry", bookOf(3), 30},
        {"far into a large book", bookOf(20000), 300000},
    };
    for (const Case& test : cases) {
        for (const std::string& keys : {addZorn, deleteFirst, std::string()}) {
            SCOPED_TRACE(std::string(test.what) + ", keys of " + std::to_string(keys.size()) + " bytes");
            writeFile(dir / "ADDRESS.PBK", test.book);
            RunResult result = run({}, keys, "ADDRESS.PBK", test.failAt);
            EXPECT_EQ(result.status, 1) << result.output;
            EXPECT_NE(result.output.find("Could not read file."), std::string::npos) << result.output;
            EXPECT_TRUE(readFile(dir / "ADDRESS.PBK") == test.book);
        }
    }
}

TEST_F(RndlFailingDisk, AContactsFileCutShortIsNotImported) {
    const std::string card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;Ann\r\nTEL:555\r\nEND:VCARD\r\n";
    const std::string cards = card + "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Baker;Bert\r\nEND:VCARD\r\n";
    writeFile(dir / "in.vcf", cards);
    writeFile(dir / "ADDRESS.PBK", defaultEntry({"Old"}));
    // the failure falls after the first card: what came reads as a whole file of one
    RunResult result = run({"/IMPORT=in.vcf"}, "", "in.vcf", static_cast<long long>(card.size()) + 5);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "Could not read in.vcf\r\n");
    EXPECT_EQ(readFile(dir / "ADDRESS.PBK"), defaultEntry({"Old"}));

    // the book itself cut short: nothing is added to it
    result = run({"/IMPORT=in.vcf"}, "", "ADDRESS.PBK", 5);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "\r\nCould not read file.\r\n\n");
    EXPECT_EQ(readFile(dir / "ADDRESS.PBK"), defaultEntry({"Old"}));
}

}  // namespace
