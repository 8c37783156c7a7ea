// GLIMPSER as a user runs it: arguments, a data file on drive C:, keys on standard
// input, and the final screen as the screen dump on standard output.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "finder/results.h"
#include "tests/finder/finder_fixture.h"
#include "tests/support/sandbox.h"

using namespace testing_support;
using finder_test::defaultEntry;

namespace {

// Runs the built GLIMPSER as a separate program and checks the rows of its final screen. A test
// usually writes a data file to the temporary directory that serves as drive C:, calls run with
// arguments and keys, and splits the dump with rows. Index 0 is then the title; without a prompt
// or scrolling, matches start at index 2 and messages at index 3. Extended keys are two bytes, a
// NUL and a scan code, so their strings need an explicit length.
const std::string pgUp("\0\x49", 2), pgDn("\0\x51", 2), homeKey("\0\x47", 2), endKey("\0\x4f", 2);
const std::string farewell = "     Thank you for using the RONDELLA name locator!";
const std::string keyBar = "     Press a key - PgUp, PgDn, Home, or End.   Press the Esc key to exit";

std::string trimmedTitle() {
    std::string title = titleLine();
    title.erase(title.find_last_not_of(' ') + 1);
    return title;
}

// Splits the dump at its LFs and pads it to 25 rows, so a test may index any screen row even when
// the dump ends early.
std::vector<std::string> rows(const std::string& dump) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < dump.size()) {
        std::size_t lf = dump.find('\n', start);
        if (lf == std::string::npos) lf = dump.size();
        lines.push_back(dump.substr(start, lf - start));
        start = lf + 1;
    }
    lines.resize(25);
    return lines;
}

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Builds a list row as the program prints it, trailing blanks cut: the name starts in column 6 and
// the phone in column 47. The padding counts bytes, so a name with UTF-8 letters needs its row
// built by hand.
std::string resultLine(int number, const std::string& name, const std::string& phone) {
    char line[128];
    std::snprintf(line, sizeof line, " %2d  %-40s %-15s", number, name.c_str(), phone.c_str());
    std::string text = line;
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

class Glimpser : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so a missing program gives one clear
    // message.
    void SetUp() override {
        ASSERT_TRUE(fileExists(programPath("GLIMPSER"))) << "build GLIMPSER first";
    }
    // The working directory is also drive C:, so a bare name and one with C: reach the same file.
    // Status 0 is expected of every run, failures included: only the screen tells them apart.
    RunResult run(const std::vector<std::string>& args, const std::string& keys = "",
                  const std::string& locale = "") {
        RunOptions options;
        options.args = args;
        options.input = keys;
        options.workingDir = drive.path();
        options.env = {{"DOS_DRIVES", "C=" + drive.path()}, {"TERM", "xterm"}, {"LC_ALL", locale}};
        RunResult result = runBuilt("GLIMPSER", options);
        EXPECT_EQ(result.status, 0) << result.errors;
        return result;
    }
    // n entries Smith01, Smith02, ... with their phone numbers.
    void book(const std::string& name, int n, const std::string& last = "Smith") {
        std::string bytes;
        for (int i = 1; i <= n; ++i) bytes += defaultEntry(last + twoDigits(i), "Ann", "555-01" + twoDigits(i), "");
        writeFile(drive / name, bytes);
    }
    // Matches first to last of a book() page on screen rows 3 to 23.
    void expectPage(const std::vector<std::string>& screen, int first, int last) {
        for (int k = first; k <= last; ++k) {
            EXPECT_EQ(screen[static_cast<std::size_t>(k - first + 2)],
                      resultLine(k, "Smith" + twoDigits(k) + ", Ann", "555-01" + twoDigits(k)));
        }
    }
    // GoogleTest builds a new fixture object for each test, so each starts with an empty drive,
    // while the runs within one test share its files.
    TempDir drive;
};

TEST_F(Glimpser, WithoutTwoArgumentsShowsTheUsage) {
    const std::string usage = trimmedTitle() + "\n\n\n" +
                              "Improper use of ASKIT.  Use default batch file ASKIT.BAT\n"
                              "as a template.  ASKIT.EXE requires input of the form:\n\n"
                              "   ASKIT  NAME_TO_FIND  FILE_TO_SEARCH\n";
    EXPECT_EQ(run({}).output, usage);
    EXPECT_EQ(run({"smith"}).output, usage);
}

TEST_F(Glimpser, FewMatchesEndWithTheFarewellAtOnce) {
    book("BOOK.PBK", 3);
    // A third argument is ignored; no key is awaited.
    RunResult result = run({"smith", "book", "extra"}, std::string(5, 'x'));
    std::vector<std::string> screen = rows(result.output);
    EXPECT_EQ(screen[0], trimmedTitle());
    EXPECT_EQ(screen[1], "");
    expectPage(screen, 1, 3);
    EXPECT_EQ(screen[5], "");
    EXPECT_EQ(screen[6], farewell);
    EXPECT_EQ(screen[7], "");
}

// The matches fill rows 3 to 23, the empty row and the farewell take 24 and 25, and the LF after
// the farewell scrolls the window by one. So match 1 ends on row 2 and the farewell on row 24,
// while the title stays.
TEST_F(Glimpser, TwentyOneMatchesScrollTheListOneLineForTheFarewell) {
    book("BOOK.PBK", 21);
    std::vector<std::string> screen = rows(run({"smith", "book"}).output);
    EXPECT_EQ(screen[1], resultLine(1, "Smith01, Ann", "555-0101"));
    EXPECT_EQ(screen[21], resultLine(21, "Smith21, Ann", "555-0121"));
    EXPECT_EQ(screen[22], "");
    EXPECT_EQ(screen[23], farewell);
}

// A page holds 21 rows, so with 22 matches the last full page starts at 22 - 21 + 1 = 2. The live
// list has begun a new page for match 22 alone. From there PgUp, PgDn and End all go to top 2, a
// second PgUp stops at 1, and x changes nothing.
TEST_F(Glimpser, PagerMovesOnlyWhenTheTopMoves) {
    book("BOOK.PBK", 22);
    const struct {
        std::string keys;
        int first;
    } cases[] = {
        {"", 22},  // the input ends: Esc on the live list's last page
        {pgUp, 2},
        {pgUp + pgUp, 1},
        {pgDn, 2},
        {endKey, 2},
        {homeKey, 1},
        {"x" + homeKey + endKey + homeKey, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        std::vector<std::string> screen = rows(run({"smith", "book"}, c.keys + "\x1b").output);
        EXPECT_EQ(screen[0], trimmedTitle());
        // Esc's farewell scrolled the window up by three lines, the key bar with it.
        for (int k = 0; k < 19; ++k) {
            // Match first + 2 stood at index 4 and is now at index 1; the two above it are gone.
            // Top 2 thus shows matches 4 to 22 on these 19 rows, and top 22 leaves them all empty.
            int number = c.first + k + 2;
            EXPECT_EQ(screen[static_cast<std::size_t>(k + 1)],
                      number > 22 ? "" : resultLine(number, "Smith" + twoDigits(number) + ", Ann", "555-01" + twoDigits(number)));
        }
        EXPECT_EQ(screen[21], keyBar);
        EXPECT_EQ(screen[22], "");
        EXPECT_EQ(screen[23], farewell);
    }
}

// Pages of 21 start at matches 1, 22, 43, 64 and 85, so the last one holds 85 to 96 at indexes 2
// to 13. The 96th match is still listed before the message appears.
TEST_F(Glimpser, NinetySixthMatchEndsWithTooMany) {
    book("BOOK.PBK", 120);
    std::vector<std::string> screen = rows(run({"smith", "book"}).output);
    // The page of the 85th to 96th match stays above the message.
    EXPECT_EQ(screen[2], resultLine(85, "Smith85, Ann", "555-0185"));
    EXPECT_EQ(screen[13], resultLine(96, "Smith96, Ann", "555-0196"));
    EXPECT_EQ(screen[14], "");
    EXPECT_EQ(screen[15], "Too many entries found by this search:");
    EXPECT_EQ(screen[16], "      SMITH   File: BOOK");
}

// The name is tried as given, then in its PBK form. Each book has its own last name, so a match
// shows which file was opened. Messages keep the user's name even when the PBK form was read:
// c:address.txt opens ADDRESS.PBK but is shown as C:ADDRESS.TXT.
TEST_F(Glimpser, FileNamesArePbkRuleAndUpperCasedInMessages) {
    book("ADDRESS.PBK", 1, "Pbk");
    book("PLAIN", 1, "Plain");
    makeDirs(drive / "DATA.OLD");
    book("DATA.PBK", 1, "Cut");
    const struct {
        const char* what;
        std::string search;
        std::string file;
        std::string shown;  // the first result line, or the message's second row
    } cases[] = {
        {"the PBK form of a bare name", "pbk", "address", resultLine(1, "Pbk01, Ann", "555-0101")},
        {"the name as given first", "plain", "plain", resultLine(1, "Plain01, Ann", "555-0101")},
        {"another extension swapped", "zz", "c:address.txt", "      ZZ   File: C:ADDRESS.TXT"},
        {"a dot in the directory cuts there", "cut", "c:\\data.old\\book", resultLine(1, "Cut01, Ann", "555-0101")},
        {"message names the name as given", "nobody", "c:\\address", "      NOBODY   File: C:\\ADDRESS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> screen = rows(run({c.search, c.file}).output);
        // A message's search line is indented by six blanks, while a list row has its number
        // within the first four characters, so the prefix tells which row to check.
        bool message = c.shown.rfind("      ", 0) == 0;
        EXPECT_EQ(screen[message ? 4 : 2], c.shown);
    }
}

TEST_F(Glimpser, MissingFileIsNamedUpperCased) {
    std::vector<std::string> screen = rows(run({"smith", "c:\\quild\\nowhere.pbk"}).output);
    EXPECT_EQ(screen[3], "Search file C:\\QUILD\\NOWHERE.PBK not found");
    EXPECT_EQ(screen[4], "");
}

// The first run shows that a path with lower-case parts is found, the second that the message
// still prints it in capitals.
TEST_F(Glimpser, HostNameIsOpenedAsTypedBeforeItsUpperCase) {
    makeDirs(drive / "lower");
    book("lower/book.pbk", 2);
    std::string path = drive / "lower/book.pbk";
    std::vector<std::string> screen = rows(run({"smith", path}).output);
    EXPECT_EQ(screen[2], resultLine(1, "Smith01, Ann", "555-0101"));
    std::string upper = path;
    for (char& ch : upper) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
    screen = rows(run({"jones", path}).output);
    EXPECT_EQ(screen[4], "      JONES   File: " + upper);
}

TEST_F(Glimpser, NameLongerThan79CharactersIsOpenedWhole) {
    std::string dir = "C:\\";
    std::string hostDir = drive.path();
    for (int i = 0; i < 4; ++i) {
        // Each part is 6 + 24 = 30 characters plus a backslash, so the whole name comes to 3 + 4 *
        // 31 + 8 = 135 characters.
        std::string part = "FOLDER" + std::string(24, 'A' + i);
        dir += part + "\\";
        hostDir += "/" + part;
    }
    makeDirs(hostDir);
    writeFile(hostDir + "/BOOK.PBK", defaultEntry("Smith", "Ann", "555-0100"));
    std::string name = dir + "BOOK.PBK";
    ASSERT_GT(name.size(), 79u);
    std::vector<std::string> screen = rows(run({"smith", name}).output);
    EXPECT_EQ(screen[2], resultLine(1, "Smith, Ann", "555-0100"));
}

TEST_F(Glimpser, PromptTakesTheNameBeforeTheFileIsLookedAt) {
    book("BOOK.PBK", 2);
    // The keys on standard input type the name. The first match clears the window,
    // prompt and all.
    std::vector<std::string> screen = rows(run({"*", "book"}, "smith02\r").output);
    EXPECT_EQ(screen[2], resultLine(1, "Smith02, Ann", "555-0102"));
    EXPECT_EQ(screen[3], "");
    EXPECT_EQ(screen[4], farewell);

    // The file is missing from the start, yet the prompt takes its answer first. The message's
    // leading LF only ends the prompt's line, so no empty row lies between them.
    screen = rows(run({"*", "c:\\missing"}, "smith\r").output);
    EXPECT_EQ(screen[2], "");
    EXPECT_EQ(screen[3], "Enter name for search: smith");
    EXPECT_EQ(screen[4], "Search file C:\\MISSING not found");

    screen = rows(run({"*", "book"}, "jones\r").output);
    EXPECT_EQ(screen[3], "Enter name for search: jones");
    EXPECT_EQ(screen[4], "No entries found by this search:");
    EXPECT_EQ(screen[5], "      JONES   File: BOOK");

    // Nothing typed: the empty text is in every entry.
    screen = rows(run({"#", "book"}).output);
    EXPECT_EQ(screen[2], resultLine(1, "Smith01, Ann", "555-0101"));
    EXPECT_EQ(screen[3], resultLine(2, "Smith02, Ann", "555-0102"));
}

// A book keeps its character set: one in UTF-8 and one in code page 437 are both found
// by a name typed in UTF-8, and listed alike (the screen dump is UTF-8).
TEST_F(Glimpser, BooksInEitherCharacterSetFindTheSameName) {
    // The same name in two encodings: u with umlaut is C3 BC in UTF-8 and 81 in code page 437, e
    // with acute is C3 A9 and 82. Both books must give the same screen.
    const struct {
        const char* what;
        std::string name;     // as the book holds it
        std::string first;
    } cases[] = {
        {"UTF-8 book", "M\xc3\xbcller", "Jos\xc3\xa9"},
        {"code page 437 book", "M\x81ller", "Jos\x82"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(drive / "BOOK.PBK", defaultEntry("Smith", "Ann", "555-0100") + defaultEntry(c.name, c.first, "555-0101") +
                                          defaultEntry("Mueller", "Bo", "555-0102"));
        std::vector<std::string> screen = rows(run({"m\xc3\xbcller", "book"}, "", "C.UTF-8").output);
        // 12 characters padded to 40, then the column
        EXPECT_EQ(screen[2], "  1  M\xc3\xbcller, Jos\xc3\xa9" + std::string(28 + 1, ' ') + "555-0101");
        EXPECT_EQ(screen[3], "");
        EXPECT_EQ(screen[4], farewell);
    }
}

TEST_F(Glimpser, OwnLayoutFromTheDescriptor) {
    // A field takes its length plus one in the record: Last begins at 0, First at 21, Phone at 21
    // + 16 = 37. The first composition, 21 / 0, therefore puts First before Last.
    const std::string descriptor =
        "QUILD COMPANY RONDELLA DATA FILE\r\n3\r\n20 Last\r\n15 First\r\n10 Phone\r\n"
        "5\r\n21 / 0 , 0\r\n0 , 21 , 0\r\n0 , 21 , 0\r\n0 , 21 , 0\r\n0 , 21 , 0\r\n"
        "5\r\n-1\r\n-1\r\n0\r\n0\r\n0\r\n1\r\nFamily\r\n1\r\n1 a 2 3 b 4 5 c 6 7 d 8 9\r\n";
    // Smith-cut has only two of its three lines when the file ends, so it is no entry and stays
    // unlisted although its name would match.
    writeFile(drive / "OWN.PBK", descriptor + "Smith\r\nAnn\r\n555-0100\r\n" + "Jones\r\nSmithy\r\n555-0101\r\n" +
                                     "\r\nSmithers\r\n555-0102\r\n" + "Smith-cut\r\nAnn\r\n");
    std::vector<std::string> screen = rows(run({"smith", "own"}).output);
    // First name, "/", blank, last name; no columns: the number indented by twelve.
    EXPECT_EQ(screen[2], "             1  Ann/ Smith");
    EXPECT_EQ(screen[3], "             2  Smithy/ Jones");
    EXPECT_EQ(screen[4], "             3  Smithers");  // the second part is empty
    EXPECT_EQ(screen[5], "");
    EXPECT_EQ(screen[6], farewell);
}

// A name part may begin inside a field: the name is matched and shown from there.
TEST_F(Glimpser, NameOffsetsInsideFields) {
    // Offset 3 is the fourth character of Last, and 22 the second of First, which begins at 21.
    // Goldsmith and Ann thus become dsmith and nn.
    const std::string descriptor =
        "QUILD COMPANY RONDELLA DATA FILE\r\n3\r\n20 Last\r\n15 First\r\n10 Phone\r\n"
        "5\r\n3 / 22 , 0\r\n0 , 21 , 0\r\n0 , 21 , 0\r\n0 , 21 , 0\r\n0 , 21 , 0\r\n"
        "5\r\n-1\r\n-1\r\n0\r\n0\r\n0\r\n1\r\nFamily\r\n1\r\n1 a 2 3 b 4 5 c 6 7 d 8 9\r\n";
    // Ng ends before offset 3 and A before 22, so that entry has no name text in either part and
    // must not be listed.
    writeFile(drive / "OWN.PBK", descriptor + "Goldsmith\r\nAnn\r\n555-0100\r\n" +
                                     "Smithers\r\nBo\r\n555-0101\r\n" + "Ng\r\nA\r\n555-0103\r\n" +
                                     "Jones\r\nXsmith\r\n555-0102\r\n");
    std::vector<std::string> screen = rows(run({"smith", "own"}).output);
    EXPECT_EQ(screen[2], "             1  dsmith/ nn");
    EXPECT_EQ(screen[3], "             2  es/ smith");  // "thers" and "o" hold no SMITH
    EXPECT_EQ(screen[4], "");
    EXPECT_EQ(screen[5], farewell);
}

TEST_F(Glimpser, UnreadableFilesSayCouldNotRead) {
    const std::string head = "QUILD COMPANY RONDELLA DATA FILE\r\n2\r\n20 Last\r\n15 First\r\n";
    const std::string compositions = "5\r\n0 , 21 , 0\r\n0 , 21 , 0\r\n0 , 21 , 0\r\n0 , 21 , 0\r\n0 , 21 , 0\r\n";
    const struct {
        const char* what;
        std::string bytes;
        bool versionError;
    } cases[] = {
        {"empty file", "", false},
        {"composition count 4", head + "4\r\n", true},
        {"column count 6", head + compositions + "6\r\n", true},
        {"field line without name", "QUILD COMPANY RONDELLA DATA FILE\r\n1\r\n20\r\n", false},
        {"layout longer than the record", "QUILD COMPANY RONDELLA DATA FILE\r\n2\r\n200 Last\r\n150 First\r\n" +
                                              compositions + "5\r\n0\r\n-1\r\n0\r\n0\r\n0\r\n1\r\nG\r\n0\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(drive / "BAD.PBK", c.bytes);
        std::vector<std::string> screen = rows(run({"smith", "bad"}).output);
        // A count other than the 5 of the layouts above also prints Version Error! on row 4. The
        // failure's leading LF then leaves row 5 empty, which puts its text on row 6.
        std::size_t row = 3;
        if (c.versionError) {
            EXPECT_EQ(screen[row], "Version Error!");
            row += 2;
        }
        EXPECT_EQ(screen[row], "Could not read file.");
        EXPECT_EQ(screen[row + 1], "");
    }
}

// A data file that is no regular file is refused at once as one that cannot be read:
// a FIFO would hold the run in its open with no key able to end it, and a pipe or a
// device holds no phone book that could be searched from its start.
TEST_F(Glimpser, DataFileThatIsNoRegularFileIsRefusedAtOnce) {
    // A matching entry goes in on standard input, so a run that read the pipe would list Smith
    // instead of refusing the file.
    std::string entries = defaultEntry("Smith", "Ann", "555-0101", "");
    ASSERT_EQ(mkfifo((drive / "FIFO.PBK").c_str(), 0644), 0);
    const struct {
        const char* title;
        std::vector<std::string> args;
    } cases[] = {
        {"a FIFO named as it stands", {"smith", "fifo.pbk"}},
        {"a FIFO found through its PBK form", {"smith", "fifo"}},
        {"the pipe on standard input", {"smith", "/dev/stdin"}},
        {"a device", {"smith", "/dev/zero"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> screen = rows(run(c.args, entries).output);
        EXPECT_EQ(screen[3], "Could not read file.") << c.title;
    }
}

TEST_F(Glimpser, NoMatchNamesTheSearchAndTheFile) {
    book("BOOK.PBK", 5);
    std::vector<std::string> screen = rows(run({"jones", "book"}).output);
    EXPECT_EQ(screen[2], "");
    EXPECT_EQ(screen[3], "No entries found by this search:");
    EXPECT_EQ(screen[4], "      JONES   File: BOOK");
    EXPECT_EQ(screen[5], "");
}

// With 30 matches the last full page starts at 30 - 21 + 1 = 10, where PgUp lands. Ctrl-C then
// ends the run without a farewell: nothing scrolls, the key bar stays on row 25, and the PgDn
// behind it has no effect.
TEST_F(Glimpser, CtrlCInThePagerEndsTheRunWithStatusZero) {
    book("BOOK.PBK", 30);
    RunResult result = run({"smith", "book"}, pgUp + "\x03" + pgDn);
    std::vector<std::string> screen = rows(result.output);
    expectPage(screen, 10, 30);
    EXPECT_EQ(screen[24], keyBar);
}

}  // namespace
