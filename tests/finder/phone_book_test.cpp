// Reading the phone-book data file: the descriptor's checks, the default layout and
// the entries, line by line in 79-byte pieces.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "finder/phone_book.h"
#include "tests/finder/finder_fixture.h"

using finder_test::DataFile;
using finder_test::screenText;

namespace {

// Builds phone-book files as byte strings, opens them through DataFile and checks what the reader
// makes of them. readDescriptor answers 1 for a descriptor it took, 0 for a file that has none and
// -1 for one it refuses, and it leaves the layout in the global layoutInForce. readEntry then
// takes lines from where the file stands and cuts them to that layout, so a test calls
// readDescriptor or useDefaultLayout first. Tests of the descriptor start from a sound one and
// change parts of it. The last tests try the number, line and field-length helpers on their own.
const std::string header = "QUILD COMPANY RONDELLA DATA FILE\r\n";
// Thirteen items, so twelve blanks between them. The blanks decide: a row ending in "d 8" has
// eleven and is refused, while "d 8 " lacks its last item but keeps the twelfth blank and is
// accepted.
const std::string row = "1 a 2 3 b 4 5 c 6 7 d 8 9\r\n";

// A descriptor of three fields (20, 15 and 10 long, at 0, 21 and 37) with one group,
// in parts that a case can change one by one.
struct Descriptor {
    std::string head = header;
    std::string fieldCount = "3\r\n";
    // A field takes its length plus one byte for the ending zero: 0 + 20 + 1 = 21, then 21 + 15 +
    // 1 = 37, and the last field ends before 37 + 10 + 1 = 48.
    std::string fields = "20 Last\r\n15 First\r\n10 Phone\r\n";
    std::string compositionCount = "5\r\n";
    // Offset of the name's first part, a blank, the separator character, a blank, then the offset
    // of the second part. A line without the second of these blanks is refused.
    std::string firstComposition = "0 ; 21 , 0\r\n";
    // The other four of the five lines. Their values differ from the first line's, so a reader
    // that let a later line overwrite the name's layout would fail the checks for 0, ';' and 21.
    std::string otherCompositions = "21 , 0 , 0\r\n21 , 0 , 0\r\n21 , 0 , 0\r\n21 , 0 , 0\r\n";
    std::string columnCount = "5\r\n";
    // The first two numbers are the offsets of the two list columns; -1 means that the column is
    // not shown.
    std::string columns = "37\r\n-1\r\n0\r\n0\r\n0\r\n";
    std::string groupCount = "1\r\n";
    // A group is its title, its row count and then the rows. The count has to agree with the rows
    // here, or the first entry would be looked for on the wrong line.
    std::string groups = "Personal\r\n2\r\n" + row + row;
    std::string entries = "Smith\r\nAnn\r\n555-0100\r\n";

    // The order is the file's order, and nothing is put between the parts, so each brings its own
    // line ends. If a part is emptied, the text of the next one is read in its place.
    std::string bytes() const {
        return head + fieldCount + fields + compositionCount + firstComposition +
               otherCompositions + columnCount + columns + groupCount + groups + entries;
    }
};

// The string stops at the zero byte that ends the field, so a field without one would run on into
// its neighbour and fail the comparison.
std::string fieldAt(const EntryRecord& entry, int offset) { return entry.text + offset; }

class PhoneBookReader : public ::testing::Test {
protected:
    void SetUp() override {
        dos::screenReset();
        // The layout is global and outlives a test. Overwriting it with a pattern keeps values
        // left by an earlier test from passing for values that this test's call has set.
        std::memset(&layoutInForce, 0x5A, sizeof layoutInForce);
    }
    EntryRecord entry{};
};

struct RefusedCase {
    const char* what;
    // Receives a freshly built sound descriptor, so the changes of one case do not reach the next.
    std::function<void(Descriptor&)> change;
    // True where the refusal also prints the version message. This goes with a wrong composition
    // or column count; the other refusals leave the screen empty.
    bool versionError;
};

TEST_F(PhoneBookReader, RefusesEveryBrokenDescriptor) {
    // With the four characters of "0 , " before them, 74 digits put the second blank at index 78,
    // which is one too far; the accepted cases have one at index 77.
    const std::string longNumber(74, '1');
    // A case that drops a line also empties the parts behind it, because their text would
    // otherwise stand in for the missing line. The limits come from the record's 275 bytes: offset
    // 275 is refused and 274 is accepted further down, and fields of 200, 15 and 60 need 201 + 16
    // + 61 = 278 bytes with their ending zeros.
    const std::vector<RefusedCase> cases = {
        {"field count line missing", [](Descriptor& d) { d = Descriptor{}; d.fieldCount = d.fields = d.compositionCount = d.firstComposition = d.otherCompositions = d.columnCount = d.columns = d.groupCount = d.groups = d.entries = ""; }, false},
        {"field count 16", [](Descriptor& d) { d.fieldCount = "16\r\n"; }, false},
        {"field count -1", [](Descriptor& d) { d.fieldCount = "-1\r\n"; }, false},
        {"field line missing", [](Descriptor& d) { d.fields = "20 Last\r\n15 First\r\n"; d.compositionCount = d.firstComposition = d.otherCompositions = d.columnCount = d.columns = d.groupCount = d.groups = d.entries = ""; }, false},
        {"field line without blank", [](Descriptor& d) { d.fields = "20 Last\r\n15\r\n10 Phone\r\n"; }, false},
        {"field name without a visible character", [](Descriptor& d) { d.fields = "20 Last\r\n15 \t \r\n10 Phone\r\n"; }, false},
        {"blank only in the line end", [](Descriptor& d) { d.fields = "20 Last\r\n15\r \n10 Phone\r\n"; }, false},
        {"composition count missing", [](Descriptor& d) { d.compositionCount = d.firstComposition = d.otherCompositions = d.columnCount = d.columns = d.groupCount = d.groups = d.entries = ""; }, false},
        {"composition count 4", [](Descriptor& d) { d.compositionCount = "4\r\n"; }, true},
        {"composition line missing", [](Descriptor& d) { d.otherCompositions = "21 , 0 , 0\r\n"; d.columnCount = d.columns = d.groupCount = d.groups = d.entries = ""; }, false},
        {"composition line without blank", [](Descriptor& d) { d.firstComposition = "0\r\n"; }, false},
        {"composition line without second blank", [](Descriptor& d) { d.firstComposition = "0 , 21\r\n"; }, false},
        {"composition line ending at the separator", [](Descriptor& d) { d.firstComposition = "0 ,\n"; }, false},
        {"second blank at position 78", [&](Descriptor& d) { d.firstComposition = "0 , " + longNumber + " \n"; }, false},
        {"column count missing", [](Descriptor& d) { d.columnCount = d.columns = d.groupCount = d.groups = d.entries = ""; }, false},
        {"column count 6", [](Descriptor& d) { d.columnCount = "6\r\n"; }, true},
        {"column line missing", [](Descriptor& d) { d.columns = "37\r\n-1\r\n0\r\n"; d.groupCount = d.groups = d.entries = ""; }, false},
        {"group count missing", [](Descriptor& d) { d.groupCount = d.groups = d.entries = ""; }, false},
        {"group title missing", [](Descriptor& d) { d.groups = d.entries = ""; }, false},
        {"second group title missing", [](Descriptor& d) { d.groupCount = "2\r\n"; d.entries = ""; }, false},
        {"row missing", [](Descriptor& d) { d.groups = "Personal\r\n2\r\n" + row; d.entries = ""; }, false},
        {"row of twelve items", [](Descriptor& d) { d.groups = "Personal\r\n1\r\n1 a 2 3 b 4 5 c 6 7 d 8\r\n"; }, false},
        {"row without blanks", [](Descriptor& d) { d.groups = "Personal\r\n1\r\n1,a,2,3,b,4,5,c,6,7,d,8,9\r\n"; }, false},
        // Checks of our own: nothing is ever read or written outside the record.
        {"negative field length", [](Descriptor& d) { d.fields = "20 Last\r\n-15 First\r\n10 Phone\r\n"; }, false},
        {"layout longer than the record", [](Descriptor& d) { d.fields = "200 Last\r\n15 First\r\n60 Phone\r\n"; }, false},
        {"field count 0", [](Descriptor& d) { d.fieldCount = "0\r\n"; d.fields = ""; }, false},
        {"primary offset past the record", [](Descriptor& d) { d.firstComposition = "275 ; 21 , 0\r\n"; }, false},
        {"negative primary offset", [](Descriptor& d) { d.firstComposition = "-1 ; 21 , 0\r\n"; }, false},
        {"secondary offset past the record", [](Descriptor& d) { d.firstComposition = "0 ; 300 , 0\r\n"; }, false},
        {"column offset past the record", [](Descriptor& d) { d.columns = "275\r\n-1\r\n0\r\n0\r\n0\r\n"; }, false},
        {"thirteen groups", [](Descriptor& d) { d.groupCount = "13\r\n"; d.groups = ""; for (int i = 0; i < 13; ++i) d.groups += "G\r\n0\r\n"; }, false},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the whole table, so a version message from one case would still be
        // on the screen for the next.
        dos::screenReset();
        Descriptor descriptor;
        c.change(descriptor);
        DataFile file(descriptor.bytes());
        ASSERT_NE(file.get(), nullptr);
        EXPECT_EQ(readDescriptor(file.get()), -1);
        EXPECT_EQ(screenText(), c.versionError ? "\nVersion Error!\n" : "");
    }
}

// With no first line to look at, the answer is -1 and not the 0 of a file that merely lacks a
// descriptor.
TEST_F(PhoneBookReader, EmptyFileCannotBeRead) {
    DataFile file("");
    EXPECT_EQ(readDescriptor(file.get()), -1);
}

TEST_F(PhoneBookReader, DescriptorSetsTheLayoutAndLeavesTheFileAtTheFirstEntry) {
    DataFile file(Descriptor{}.bytes());
    ASSERT_EQ(readDescriptor(file.get()), 1);
    // A reference to the global, so it shows what the call above has just stored.
    const FieldLayout& fields = layoutInForce.fields;
    ASSERT_EQ(fields.fieldCount, 3);
    EXPECT_EQ(fields.length[0], 20);
    EXPECT_EQ(fields.length[1], 15);
    EXPECT_EQ(fields.length[2], 10);
    EXPECT_EQ(fields.offset[0], 0);
    EXPECT_EQ(fields.offset[1], 21);
    EXPECT_EQ(fields.offset[2], 37);
    EXPECT_EQ(layoutInForce.name.primaryOffset, 0);
    EXPECT_EQ(layoutInForce.name.separator, ';');
    EXPECT_EQ(layoutInForce.name.secondaryOffset, 21);
    EXPECT_EQ(layoutInForce.columns.column1Offset, 37);
    EXPECT_EQ(layoutInForce.columns.column2Offset, -1);

    // This succeeds with the right fields only if readDescriptor consumed exactly the descriptor's
    // lines, down to the last row of the group.
    ASSERT_EQ(readEntry(file.get(), &entry), 1);
    EXPECT_EQ(fieldAt(entry, 0), "Smith");
    EXPECT_EQ(fieldAt(entry, 21), "Ann");
    EXPECT_EQ(fieldAt(entry, 37), "555-0100");
    EXPECT_EQ(readEntry(file.get(), &entry), 0);
    EXPECT_EQ(screenText(), "");
}

struct AcceptedCase {
    const char* what;
    std::function<void(Descriptor&)> change;
    // True for a group count of zero or less. The descriptor is still taken, with the answer 1,
    // but its own fields give way to the ten default ones.
    bool defaultLayout;
};

// Each case keeps the one entry "Smith / Ann / 555-0100" (or its default-layout
// counterpart) right where the descriptor ends, so a miscounted line shows.
TEST_F(PhoneBookReader, AcceptsWhatTheDescriptorAllows) {
    // The default layout reads ten lines for an entry, so the three-line entry of the descriptor
    // would be too short for these cases.
    const std::string defaultEntries = finder_test::defaultEntry("Smith", "Ann");
    // Row counts outside the range, here 7 and -3, stand for five rows. A title is read in at most
    // 21 bytes: 20 letters and the CR fill them, so the LF left over is read as a row count of 0;
    // of "ABCDEFGHIJKLMNOPQRSTU3" the 21 letters are the title and "3" is the count. A layout that
    // does not fit is no obstacle when the group count is 0, since it is not used.
    const std::vector<AcceptedCase> cases = {
        {"anything after the header text", [](Descriptor& d) { d.head = "QUILD COMPANY RONDELLA DATA FILE v2.1 (c)\r\n"; }, false},
        {"LF line ends", [](Descriptor& d) { d.head = "QUILD COMPANY RONDELLA DATA FILE\n"; d.fields = "20 Last\n15 First\n10 Phone\n"; d.groups = "Personal\n2\n1 a 2 3 b 4 5 c 6 7 d 8 9\n" + row; d.entries = "Smith\nAnn\n555-0100\n"; }, false},
        {"name after several blanks", [](Descriptor& d) { d.fields = "20   Last\r\n15 \t#\r\n10 Phone\r\n"; }, false},
        {"second blank at position 77", [](Descriptor& d) { d.firstComposition = "0 ; 21" + std::string(71, '0') + " \n"; d.firstComposition.replace(4, 2, "21"); }, false},
        {"group count 0", [&](Descriptor& d) { d.groupCount = "0\r\n"; d.groups = ""; d.entries = defaultEntries; }, true},
        {"group count -2", [&](Descriptor& d) { d.groupCount = "-2\r\n"; d.groups = ""; d.entries = defaultEntries; }, true},
        {"group count 0 with a layout that does not fit", [&](Descriptor& d) { d.fields = "200 Last\r\n-15 First\r\n100 Phone\r\n"; d.groupCount = "0\r\n"; d.groups = ""; d.entries = defaultEntries; }, true},
        {"row count 7 means five rows", [](Descriptor& d) { d.groups = "Personal\r\n7\r\n" + row + row + row + row + row; }, false},
        {"row count -3 means five rows", [](Descriptor& d) { d.groups = "Personal\r\n-3\r\n" + row + row + row + row + row; }, false},
        {"row count 0", [](Descriptor& d) { d.groups = "Personal\r\n0\r\n"; }, false},
        {"title of 20 characters leaves its LF as row count 0", [](Descriptor& d) { d.groups = "ABCDEFGHIJKLMNOPQRST\r\n"; }, false},
        {"title longer than 21 bytes: its rest is the row count", [](Descriptor& d) { d.groups = "ABCDEFGHIJKLMNOPQRSTU3\r\n" + row + row + row; }, false},
        {"twelve groups", [](Descriptor& d) { d.groupCount = "12\r\n"; d.groups = ""; for (int i = 0; i < 12; ++i) d.groups += "Group\r\n1\r\n" + row; }, false},
        {"row with long numbers", [](Descriptor& d) { d.groups = "Personal\r\n1\r\n12345 x -2 +3 y 44 55 z 66 77 w 88 99999\r\n"; }, false},
        {"row whose last item is missing", [](Descriptor& d) { d.groups = "Personal\r\n1\r\n1 a 2 3 b 4 5 c 6 7 d 8 \r\n"; }, false},
        {"negative offsets: no second part, no columns", [](Descriptor& d) { d.firstComposition = "0 ; -1 , 0\r\n"; d.columns = "-1\r\n-1\r\n0\r\n0\r\n0\r\n"; }, false},
        {"column offsets inside the record but not at a field", [](Descriptor& d) { d.columns = "274\r\n100\r\n0\r\n0\r\n0\r\n"; }, false},
        {"primary offset inside a field", [](Descriptor& d) { d.firstComposition = "3 ; 21 , 0\r\n"; }, false},
        {"secondary offset past the fields", [](Descriptor& d) { d.firstComposition = "0 ; 48 , 0\r\n"; }, false},
        {"name offsets at the record's last byte", [](Descriptor& d) { d.firstComposition = "274 ; 274 , 0\r\n"; }, false},
    };
    for (const AcceptedCase& c : cases) {
        SCOPED_TRACE(c.what);
        Descriptor descriptor;
        c.change(descriptor);
        DataFile file(descriptor.bytes());
        ASSERT_EQ(readDescriptor(file.get()), 1);
        ASSERT_EQ(readEntry(file.get(), &entry), 1);
        EXPECT_EQ(fieldAt(entry, 0), "Smith");
        if (c.defaultLayout) {
            EXPECT_EQ(layoutInForce.fields.fieldCount, 10);
            // In the default layout the second field starts at 37 + 1 = 38, not at the
            // descriptor's 21.
            EXPECT_EQ(fieldAt(entry, 38), "Ann");
        } else {
            EXPECT_EQ(layoutInForce.fields.fieldCount, 3);
            EXPECT_EQ(fieldAt(entry, 21), "Ann");
            EXPECT_EQ(fieldAt(entry, 37), "555-0100");
        }
        // No line may be left over either, which would mean that the descriptor's end was taken
        // too early.
        EXPECT_EQ(readEntry(file.get(), &entry), 0);
        // The screen is not cleared between the cases, since none of them may write to it.
        EXPECT_EQ(screenText(), "");
    }
}

TEST_F(PhoneBookReader, FieldCountFifteenIsAccepted) {
    Descriptor descriptor;
    descriptor.fieldCount = "15\r\n";
    // Fields of 16 characters lie 17 bytes apart, so the second part of the name is the second
    // field. All fifteen take 15 * 17 = 255 bytes and fit the record's 275.
    descriptor.firstComposition = "0 ; 17 , 0\r\n";
    descriptor.fields = "";
    descriptor.entries = "";
    for (int i = 0; i < 15; ++i) {
        descriptor.fields += "16 F\r\n";
        descriptor.entries += "v" + std::to_string(i) + "\r\n";
    }
    DataFile file(descriptor.bytes());
    ASSERT_EQ(readDescriptor(file.get()), 1);
    ASSERT_EQ(layoutInForce.fields.fieldCount, 15);
    EXPECT_EQ(layoutInForce.fields.offset[14], 14 * 17);
    ASSERT_EQ(readEntry(file.get(), &entry), 1);
    EXPECT_EQ(fieldAt(entry, 14 * 17), "v14");
}

// A title with nothing behind it is accepted, unlike a missing title or a missing row. The file is
// then at its end, so the first readEntry finds nothing.
TEST_F(PhoneBookReader, FileEndingWhereARowCountIsDueHasNoEntries) {
    Descriptor descriptor;
    descriptor.groups = "Personal\r\n";
    descriptor.entries = "";
    DataFile file(descriptor.bytes());
    EXPECT_EQ(readDescriptor(file.get()), 1);
    EXPECT_EQ(readEntry(file.get(), &entry), 0);
}

// The header has to stand whole at the very start of the line and in capitals. When it does not
// match, the line just looked at must be given again as the first field of the first entry.
TEST_F(PhoneBookReader, FileWithoutDescriptorIsReadFromItsFirstLine) {
    for (const std::string first : {" QUILD COMPANY RONDELLA DATA FILE", "Quild Company Rondella Data File",
                                    "Smith QUILD COMPANY RONDELLA DATA FILE", "QUILD COMPANY RONDELLA DATA FIL"}) {
        SCOPED_TRACE(first);
        DataFile file(finder_test::defaultEntry(first, "Ann", "555-0100", "555-0199"));
        ASSERT_EQ(readDescriptor(file.get()), 0);
        EXPECT_EQ(layoutInForce.fields.fieldCount, 10);
        EXPECT_EQ(layoutInForce.name.primaryOffset, 0);
        EXPECT_EQ(layoutInForce.name.separator, ',');
        EXPECT_EQ(layoutInForce.name.secondaryOffset, 38);
        EXPECT_EQ(layoutInForce.columns.column1Offset, 182);
        EXPECT_EQ(layoutInForce.columns.column2Offset, 203);
        ASSERT_EQ(readEntry(file.get(), &entry), 1);
        // "Smith " and the 32 characters of the header make 38, one more than the field holds, so
        // this one loses its last letter.
        EXPECT_EQ(fieldAt(entry, 0), first.substr(0, 37));
        EXPECT_EQ(fieldAt(entry, 38), "Ann");
        EXPECT_EQ(fieldAt(entry, 182), "555-0100");
        EXPECT_EQ(fieldAt(entry, 203), "555-0199");
        EXPECT_EQ(fieldAt(entry, 224), "note");
    }
}

TEST_F(PhoneBookReader, DefaultLayoutTable) {
    useDefaultLayout();
    const int lengths[] = {37, 22, 37, 37, 18, 14, 10, 20, 20, 37};
    // Each offset is the one before it plus that field's length and one byte, as in 38 + 22 + 1 =
    // 61. The last field ends at 224 + 37 + 1 = 262, inside the record.
    const int offsets[] = {0, 38, 61, 99, 137, 156, 171, 182, 203, 224};
    ASSERT_EQ(layoutInForce.fields.fieldCount, 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(layoutInForce.fields.length[i], lengths[i]) << i;
        EXPECT_EQ(layoutInForce.fields.offset[i], offsets[i]) << i;
    }
}

TEST_F(PhoneBookReader, EntryFieldsAreCutToTheirLengthAndEndedAtIt) {
    useDefaultLayout();
    const std::string longLast(50, 'L');
    // A long value first, then a short one in the same record: nothing of the long one
    // may show through behind the short one.
    DataFile file(finder_test::defaultEntry(longLast, "Ann") + finder_test::defaultEntry("Lee", "Bo"));
    // With no zero byte in the record beforehand, those found below must have been written by
    // readEntry.
    std::memset(entry.text, 'x', sizeof entry.text);
    ASSERT_EQ(readEntry(file.get(), &entry), 1);
    EXPECT_EQ(fieldAt(entry, 0), std::string(37, 'L'));
    EXPECT_EQ(entry.text[37], '\0');
    ASSERT_EQ(readEntry(file.get(), &entry), 1);
    EXPECT_EQ(fieldAt(entry, 0), "Lee");
    // The rest of the field is filled with zeros up to and including its ending byte at 37, not
    // just ended behind the three letters.
    for (int i = 3; i <= 37; ++i) EXPECT_EQ(entry.text[i], '\0') << i;
    EXPECT_EQ(fieldAt(entry, 38), "Bo");
}

TEST_F(PhoneBookReader, LongLineIsSplitInto79BytePieces) {
    useDefaultLayout();
    const std::string line = std::string(79, 'A') + std::string(21, 'B');
    std::string normal = finder_test::defaultEntry("Smith", "Ann", "c1", "c2");
    // The long line replaces the entry's first line and nine lines follow. It counts as two
    // pieces, so there are eleven for an entry of ten, and the last, "note", stays unread.
    DataFile file(line + "\r\n" + normal.substr(normal.find('\n') + 1));
    ASSERT_EQ(readEntry(file.get(), &entry), 1);
    EXPECT_EQ(fieldAt(entry, 0), std::string(37, 'A'));
    EXPECT_EQ(fieldAt(entry, 38), std::string(21, 'B'));
    // Every later field comes one line late; the last line is left over.
    EXPECT_EQ(fieldAt(entry, 61), "Ann");
    EXPECT_EQ(fieldAt(entry, 224), "c2");
    EXPECT_EQ(readEntry(file.get(), &entry), 0);
}

// A line of 78 characters and CR LF: the 79-byte read ends with the CR, so the LF
// alone is the next line, an empty field, and the rest of the entry comes one line late.
TEST_F(PhoneBookReader, LineEndSplitByThePieceLimitGivesAnEmptyField) {
    useDefaultLayout();
    std::string normal = finder_test::defaultEntry("Smith", "Ann", "c1", "c2");
    // Line and line end make 80 bytes, one more than a piece holds.
    DataFile file(std::string(78, 'A') + "\r\n" + normal.substr(normal.find('\n') + 1));
    ASSERT_EQ(readEntry(file.get(), &entry), 1);
    EXPECT_EQ(fieldAt(entry, 0), std::string(37, 'A'));
    EXPECT_EQ(fieldAt(entry, 38), "");
    EXPECT_EQ(fieldAt(entry, 61), "Ann");
    EXPECT_EQ(fieldAt(entry, 224), "c2");
}

TEST_F(PhoneBookReader, CutOffLastEntryIsNotRead) {
    useDefaultLayout();
    std::string whole = finder_test::defaultEntry("Smith", "Ann");
    // Three lines of the ten that an entry needs.
    DataFile file(whole + "Jones\r\nBob\r\nstreet\r\n");
    ASSERT_EQ(readEntry(file.get(), &entry), 1);
    EXPECT_EQ(readEntry(file.get(), &entry), 0);
    // The incomplete entry has been consumed although it is not reported, so a caller's loop finds
    // the file at its end.
    EXPECT_TRUE(dos::fileAtEnd(file.get()));
}

TEST_F(PhoneBookReader, LastLineWithoutLineEndStillCounts) {
    useDefaultLayout();
    std::string whole = finder_test::defaultEntry("Smith", "Ann");
    // Takes off the CR and LF behind the last field, so the file ends right after "note".
    whole.erase(whole.size() - 2);
    DataFile file(whole);
    ASSERT_EQ(readEntry(file.get(), &entry), 1);
    EXPECT_EQ(fieldAt(entry, 224), "note");
}

// Leading white space is skipped, one sign may stand directly before the digits, and reading stops
// at the first other character; no digits give 0. The value wraps to a signed 16-bit number: 70000
// - 65536 = 4464, and 65535 becomes -1.
TEST(PhoneBookNumbers, ReadLikeTheDataFileWritesThem) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"42\r\n", 42},        {"  \t\v\f\r\n17x", 17}, {"+7", 7},        {"-3\r\n", -3},
        {"abc", 0},            {"", 0},                 {"- 5", 0},       {"12 34", 12},
        {"70000", 4464},       {"65535", -1},           {"-32768", -32768}, {"32768", -32768},
        {"0005", 5},           {"999999999999", static_cast<std::int16_t>(999999999999LL & 0xFFFF)},
    };
    for (const auto& c : cases) EXPECT_EQ(readNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(PhoneBookLines, StripLineEndDropsOnlyTrailingCrAndLf) {
    const struct {
        const char* text;
        const char* stripped;
    } cases[] = {
        {"Smith\r\n", "Smith"}, {"Smith\n", "Smith"}, {"Smith\n\r\r\n", "Smith"},
        {"\r\n", ""},           {"", ""},             {"a\rb\n", "a\rb"},
        {"Smith ", "Smith "},   {"Smith", "Smith"},
    };
    for (const auto& c : cases) {
        // The function shortens the text in place, so it needs a writable copy and not the
        // literal.
        char text[lineBufferSize];
        std::snprintf(text, sizeof text, "%s", c.text);
        stripLineEnd(text);
        EXPECT_STREQ(text, c.stripped);
    }
}

// The answer is an index into the whole text, not a distance from the start position: searching
// "ab cd ef" from 3 gives 5. The start position itself is examined, and the limit is not, so a
// blank at 3 is missed with limit 3.
TEST(PhoneBookLines, FindBlankStopsAtTheTextEndAndTheLimit) {
    EXPECT_EQ(findBlank("ab cd", 0, 80), 2);
    EXPECT_EQ(findBlank("ab cd ef", 3, 80), 5);
    EXPECT_EQ(findBlank("ab cd", 2, 80), 2);
    EXPECT_EQ(findBlank("abcd", 0, 80), -1);
    EXPECT_EQ(findBlank("abc d", 0, 3), -1);
    EXPECT_EQ(findBlank("", 0, 80), -1);
    // A blank in the stale bytes after the text's end is not in the line.
    const char line[] = {'a', 'b', '\0', ' ', 'c', '\0'};
    EXPECT_EQ(findBlank(line, 0, 80), -1);
}

TEST(PhoneBookLines, FieldTextNeverRunsPastTheRecord) {
    EntryRecord entry;
    // Without a zero byte, only the record's end and the limit passed in can stop the count: from
    // 270 there are 275 - 270 = 5 bytes.
    std::memset(entry.text, 'x', sizeof entry.text);
    EXPECT_EQ(fieldTextLength(entry, 270, 79), 5);
    EXPECT_EQ(fieldTextLength(entry, 0, 79), 79);
    EXPECT_EQ(fieldTextLength(entry, 275, 79), 0);
    EXPECT_EQ(fieldTextLength(entry, -1, 79), 0);
    // Now the zero byte comes first, 272 - 270 = 2 bytes on.
    entry.text[272] = '\0';
    EXPECT_EQ(fieldTextLength(entry, 270, 79), 2);
}

}  // namespace
