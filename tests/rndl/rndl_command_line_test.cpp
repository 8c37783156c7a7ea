// RNDL's import and export from the command line: one report line, exit status 0, or
// a message, exit status 1 and the book as it was.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/rndl/book_fixture.h"
#include "tests/support/sandbox.h"

namespace {

using rndl_test::defaultEntry;
using testing_support::readFile;
using testing_support::RunOptions;
using testing_support::runBuilt;
using testing_support::TempDir;
using testing_support::writeFile;

class RndlCommandLine : public ::testing::Test {
protected:
    // Runs the built program with drive C set to the directory it starts in, so names without a
    // path are looked for among the test's own files. The result holds the exit status and the
    // output.
    testing_support::RunResult run(const std::vector<std::string>& args) {
        RunOptions options;
        options.args = args;
        options.workingDir = dir.path();
        options.env = {{"DOS_DRIVES", "C=" + dir.path()}};
        return runBuilt("RNDL", options);
    }
    // GoogleTest makes a new fixture for each test, so no test sees the files of another.
    TempDir dir;
};

// The note is a euro sign: three octets, but one character, and one that code page 437 lacks.
const std::string card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;Ann\r\nTEL:555\r\nNOTE:\xE2\x82\xAC\r\nEND:VCARD\r\n";

TEST_F(RndlCommandLine, ImportIntoANewBookThenExportReportsEachRun) {
    writeFile(dir / "in.vcf", card);
    // The option is taken in lower case as well, and a book named without an extension gets .PBK.
    // There is no such file yet, so the import creates it.
    testing_support::RunResult imported = run({"/import=in.vcf", "friends"});
    EXPECT_EQ(imported.status, 0);
    // The noun follows its number: "1 entry", "0 values", "1 character". Nothing was left out
    // here, so the line does not mention it.
    EXPECT_EQ(imported.output, "1 entry added to friends.PBK from in.vcf: 0 values cut to the field's length, "
                               "1 character without a code page 437 form (written as ?)\r\n");
    EXPECT_EQ(readFile(dir / "friends.PBK"), defaultEntry({"Smith", "Ann", "", "", "", "", "", "555", "", "?"}));

    // FRIENDS must find friends.PBK, whatever the case of the name on disk; the report shows it as
    // typed.
    testing_support::RunResult exported = run({"/EXPORT=out.csv", "FRIENDS"});
    EXPECT_EQ(exported.status, 0);
    EXPECT_EQ(exported.output, "1 entry written from FRIENDS.PBK to out.csv\r\n");
    // The header names the ten fields of the default layout. The note stays "?", because the
    // import did not keep the character it stood for.
    EXPECT_EQ(readFile(dir / "out.csv"),
              "Last name,First name,Street,City,State,ZIP code,Country,Phone 1,Phone 2,Note\r\nSmith,Ann,,,,,,555,,?\r\n");
}

TEST_F(RndlCommandLine, AnImportSaysHowManyValuesTheBookHadNoFieldFor) {
    writeFile(dir / "in.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;Ann\r\nEMAIL:ann@example.org\r\n"
                              "ORG:Acme\r\nEND:VCARD\r\n");
    // With no book named, the import goes to ADDRESS.PBK.
    testing_support::RunResult imported = run({"/IMPORT=in.vcf"});
    EXPECT_EQ(imported.status, 0);
    // EMAIL and ORG have no field in the default layout, which makes the 2. This last part is
    // added only when there is something to count.
    EXPECT_EQ(imported.output, "1 entry added to ADDRESS.PBK from in.vcf: 0 values cut to the field's length, "
                               "0 characters without a code page 437 form (written as ?), "
                               "2 values with no field in the book left out\r\n");
}

TEST_F(RndlCommandLine, FailuresSayWhyAndEndWithStatusOne) {
    writeFile(dir / "ADDRESS.PBK", defaultEntry({"Old"}));
    // A descriptor that breaks off after its second line, so loading it as a book fails.
    writeFile(dir / "BAD.PBK", "QUILD COMPANY RONDELLA DATA FILE\r\n99\r\n");
    writeFile(dir / "in.vcf", card);
    writeFile(dir / "BOOK.CSV", defaultEntry({"Kept"}));  // a book may have any name
    struct Case {
        std::vector<std::string> args;
        std::string output;
    };
    // In the first two cases the names differ only in case, and still have to be known as one
    // file. The BAD case gives a card file that can be read, so its message can only be about the
    // book.
    const std::vector<Case> cases = {
        // the contacts file and the book are one file: neither is written over
        {{"/EXPORT=book.csv", "BOOK.CSV"}, "book.csv is the phone book itself; both are as they were\r\n"},
        {{"/IMPORT=in.vcf", "IN.VCF"}, "in.vcf is the phone book itself; both are as they were\r\n"},
        {{"/IMPORT=in.txt"}, "in.txt: the file's extension must be .VCF (vCard) or .CSV\r\n"},
        {{"/IMPORT=none.vcf"}, "Could not read none.vcf\r\n"},
        {{"/IMPORT=in.vcf", "BAD"}, "\r\nCould not read file.\r\n\n"},
        {{"/EXPORT=out.vcf", "NOBOOK"}, "Phone book NOBOOK.PBK not found\r\n"},
        {{"/EXPORT=nodir/out.vcf"}, "Could not write nodir/out.vcf; it is as it was\r\n"},
        {{"/Q"}, "Unknown option /Q.  Use RNDL [BOOK], RNDL /IMPORT=FILE [BOOK] or RNDL /EXPORT=FILE [BOOK]\r\n"},
        // the names may be a shell's wildcard expanded to host names: their control
        // bytes reach the terminal as "?", never raw
        {{"/IMPORT=E\x1b]0;x\x07.txt"}, "E?]0;x?.txt: the file's extension must be .VCF (vCard) or .CSV\r\n"},
        {{"/IMPORT=E\x1b[31m.vcf"}, "Could not read E?[31m.vcf\r\n"},
        {{"/EXPORT=out.vcf", "N\x1b[31m"}, "Phone book N?[31m.PBK not found\r\n"},
        {{"/EXPORT=no\x1b[31m/out.vcf"}, "Could not write no?[31m/out.vcf; it is as it was\r\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.args[0]);
        testing_support::RunResult result = run(test.args);
        EXPECT_EQ(result.status, 1);
        // The whole output is compared, so a second message or a stray control byte would fail
        // too.
        EXPECT_EQ(result.output, test.output);
    }
    // The cases share one directory, so one look after the last of them shows that none changed a
    // file.
    EXPECT_EQ(readFile(dir / "ADDRESS.PBK"), defaultEntry({"Old"}));
    EXPECT_EQ(readFile(dir / "BOOK.CSV"), defaultEntry({"Kept"}));
    EXPECT_EQ(readFile(dir / "in.vcf"), card);
    // Unlike an import, an export does not create a book it cannot find.
    EXPECT_FALSE(testing_support::fileExists(dir / "NOBOOK.PBK"));
}

}  // namespace
