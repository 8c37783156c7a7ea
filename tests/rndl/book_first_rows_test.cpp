// Opening a book for the screen: the entries found 64 bytes a step, and the list's
// first rows put in order by one pass before the rest is sorted. Both must agree with
// reading and sorting the whole book.
#include <string>
#include <vector>

#include "finder/book_charset.h"
#include "finder/entry_scan.h"
#include "tests/rndl/book_fixture.h"

namespace {

using rndl_test::BookTest;
using rndl_test::bookEntries;
using rndl_test::defaultEntry;

const std::string header = "QUILD COMPANY RONDELLA DATA FILE\r\n";

std::vector<std::uint32_t> firstOf(const std::vector<std::uint32_t>& list, std::size_t rows) {
    return std::vector<std::uint32_t>(list.begin(), list.begin() + static_cast<long>(rows < list.size() ? rows : list.size()));
}

class FirstRowsTest : public BookTest {
protected:
    void TearDown() override {
        setLoadPartBytes(defaultLoadPartBytes);
        limitStepWidth(64);
        BookTest::TearDown();
    }
    // The first rows as the screen gets them, then the whole list after finishOrder,
    // against the list loadBook sorts.
    void expectSameOrder(const std::string& bytes) {
        ASSERT_EQ(load(bytes), BOOK_LOADED);
        ASSERT_TRUE(book.fullyOrdered);
        for (int rows : {1, 2, 3, 5, 20}) {
            SCOPED_TRACE("rows " + std::to_string(rows));
            PhoneBook shown{};
            ASSERT_EQ(loadBookFirstRows("C:\\BOOK.PBK", &shown, rows), BOOK_LOADED);
            EXPECT_EQ(entryCount(shown), entryCount(book));
            EXPECT_EQ(shown.sorted, firstOf(book.sorted, static_cast<std::size_t>(rows)));
            EXPECT_EQ(shown.fullyOrdered, entryCount(book) <= rows);
            EXPECT_TRUE(finishOrder(&shown));
            EXPECT_TRUE(shown.fullyOrdered);
            EXPECT_EQ(shown.sorted, book.sorted);
            releaseBook(&shown);
        }
    }
};

// Names that share their first eight bytes or fewer, prefixes of others, equal names
// (file order among them), short last names whose first names decide, letter case, an
// empty last name, a comma and a tab in a name, and one last name longer than its field.
TEST_F(FirstRowsTest, TheFirstRowsAreTheSortedListsFirstRows) {
    const std::vector<std::vector<std::string>> names = {
        {"Millerson", "Zed"}, {"Miller", "Bob"},    {"MILLER", "anna"},   {"Miller", "Bob"},
        {"Millerso", "Amy"},  {"Mill", "Ann"},      {"", "Nobody"},       {"Ab,", ""},
        {"Ab", "C"},          {"Ab\tx", "Tab"},     {"ab", ""},           {"Zimmermann", "Q"},
        {"M", "A"},           {"Millers", "Amy"},   {"millerson", "Zed"}, {std::string(40, 'A'), "Long"},
        {std::string(40, 'A'), "Long"},             {"\x81" "ber", "Umlaut"}, {"\x9a" "BER", "Umlaut"},
    };
    std::string bytes;
    for (const auto& name : names) bytes += defaultEntry({name[0], name[1], "street"});
    expectSameOrder(bytes);
    // Backwards, so the smallest names come last and replace the rows found before.
    std::string reversed;
    for (auto it = names.rbegin(); it != names.rend(); ++it) reversed += defaultEntry({(*it)[0], (*it)[1]});
    expectSameOrder(reversed);
}

// Small books in an order that puts the deciding entry after the row it must displace.
TEST_F(FirstRowsTest, AnEntryThatBelongsBeforeTheRowsFoundSoFarIsNotPassedOver) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> names;
    };
    const std::vector<Case> cases = {
        {"a tab in a name sorts below the line end", {{"Ab\tx", "Tab"}, {"ab", ""}, {"Ac", ""}}},
        {"a short last name and its first name", {{"Smithy", ""}, {"Smith", "Zoe"}, {"Smith", "Al"}}},
        {"equal names keep the file's order", {{"Ng", "Al"}, {"NG", "AL"}, {"ng", "al"}, {"Ng", "Al"}}},
        {"a name that is a prefix of the one found", {{"Baker12", "A"}, {"Baker1", "A"}, {"Baker", ""}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        std::string bytes;
        for (const auto& name : test.names) bytes += defaultEntry({name[0], name[1]});
        expectSameOrder(bytes);
    }
}

// A UTF-8 book's names are read through the code page, never from its bytes.
TEST_F(FirstRowsTest, AUtf8BooksNamesAreComparedInTheCodePage) {
    std::string bytes;
    for (const char* name : {"\xc3\x9c" "ber", "Zorn", "\xc3\xbc" "ber", "Abel", "Uber", "\xc3\xa4" "rger"})
        bytes += defaultEntry({name, "X"});
    ASSERT_EQ(load(bytes), BOOK_LOADED);
    ASSERT_TRUE(book.utf8);
    expectSameOrder(bytes);
}

// A descriptor whose name field is shorter than eight bytes, and one whose name is taken
// from inside a field: neither may be judged by the first bytes of the entry alone.
TEST_F(FirstRowsTest, LayoutsWhoseNameIsNotTheEntrysFirstBytes) {
    const std::string descriptorHead = header + "2\r\n4 Name\r\n10 Phone\r\n5\r\n";
    const std::string tail = "0 , 0 , 0\r\n0 , 0 , 0\r\n0 , 0 , 0\r\n0 , 0 , 0\r\n5\r\n5\r\n-1\r\n0\r\n0\r\n0\r\n1\r\nG\r\n0\r\n";
    std::string entries = "abcdZ\r\n1\r\nabcdA\r\n2\r\nabcZ\r\n3\r\nb\r\nAAAA9\r\nAAAAB\r\n5\r\nab\r\n6\r\n";
    for (const char* composition : {"0 , -1 , 0\r\n", "2 , -1 , 0\r\n"}) {
        SCOPED_TRACE(composition);
        expectSameOrder(descriptorHead + composition + tail + entries);
    }
}

// Lines of every length around the 79-byte pieces and the 64-byte steps, LF and CR LF,
// an empty book's worth of empty lines, and a last line without its line end: the
// entries are where the name finder finds them.
TEST_F(FirstRowsTest, EntriesAreFoundAsTheFinderFindsThemWhateverTheLineLengths) {
    std::string bytes;
    unsigned seed = 7;
    for (int line = 0; line < 400; ++line) {
        seed = seed * 1103515245u + 12345u;
        int length = static_cast<int>((seed >> 16) % 170);
        if (line % 37 == 0) length = 79;
        if (line % 41 == 0) length = 80;
        if (line % 43 == 0) length = 0;
        bytes += std::string(static_cast<std::size_t>(length), static_cast<char>('a' + line % 26));
        bytes += line % 3 == 0 ? "\r\n" : "\n";
    }
    for (const std::string& bookBytes : {bytes, bytes + "tail without end", std::string(200, '\n')}) {
        ASSERT_EQ(load(bookBytes), BOOK_LOADED);
        expectFinderAgrees();
        expectSameOrder(bookBytes);
    }
}

// The file is read in parts, and the entries are found and the first rows gathered
// part by part while a book reads as code page 437 (a UTF-8 book is found again
// whole). Whatever the parts' borders cut (a line, a 64-byte step, a character of
// several bytes) and on either vector road, the book is the one read in one piece.
TEST_F(FirstRowsTest, ABookReadInPartsIsTheBookReadWhole) {
    std::string lines;
    for (int line = 0; line < 300; ++line) {
        int length = (line * 37) % 170;
        lines += std::string(static_cast<std::size_t>(length), static_cast<char>('a' + line % 26)) + (line % 3 ? "\n" : "\r\n");
    }
    std::string names;
    for (int i = 0; i < 60; ++i) names += defaultEntry({"Name" + std::to_string((i * 29) % 60), "F" + std::to_string(i)});
    const std::string descriptor = header + "2\r\n4 Name\r\n10 Phone\r\n5\r\n0 , -1 , 0\r\n"
                                   "0 , 0 , 0\r\n0 , 0 , 0\r\n0 , 0 , 0\r\n0 , 0 , 0\r\n5\r\n5\r\n-1\r\n0\r\n0\r\n0\r\n1\r\nG\r\n0\r\n";
    std::string utf8Descriptor = descriptor, cp437Descriptor = descriptor;
    utf8Descriptor.replace(utf8Descriptor.find("Phone"), 5, "T\xc3\xa9l\xc3\xa9phone");
    cp437Descriptor.replace(cp437Descriptor.find("Phone"), 5, "T\x82l\x82phone");
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"lines of every length, a last one without its end", lines + "tail"},
        {"names", names},
        {"a descriptor first", descriptor + "abcdZ\r\n1\r\nabcdA\r\n2\r\nb\r\n3\r\n" + names},
        {"UTF-8 in the descriptor alone", utf8Descriptor + names},
        {"code page 437 in the descriptor alone", cp437Descriptor + names},
        {"code page 437 bytes after many parts", names + defaultEntry({"M\x81ller", "\x9a"}) + names},
        {"UTF-8 after many parts", names + defaultEntry({"M\xc3\xbcller", "\xc3\x9c"}) + names},
        {"UTF-8 in the last line alone", names + defaultEntry({"Zed", "", "", "", "", "", "", "", "", "\xc3\xa9"})},
        {"UTF-8 first, a stray byte late", defaultEntry({"\xc3\xa9mile"}) + names + defaultEntry({"M\x81ller"}) + names},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ASSERT_EQ(load(test.bytes), BOOK_LOADED);
        const bool utf8 = bookIsUtf8(test.bytes.data(), test.bytes.size());
        ASSERT_EQ(book.utf8, utf8);
        if (!utf8) expectFinderAgrees();
        const std::vector<std::vector<std::string>> whole = bookEntries(book);
        const std::size_t wholeEnd = book.entriesEnd;
        for (std::size_t width : {std::size_t{16}, std::size_t{64}}) {
            limitStepWidth(width);
            for (std::size_t part : {std::size_t{1}, std::size_t{7}, std::size_t{63}, std::size_t{64}, std::size_t{65}, std::size_t{1000}}) {
                SCOPED_TRACE("steps of " + std::to_string(width) + ", parts of " + std::to_string(part));
                setLoadPartBytes(part);
                ASSERT_EQ(load(test.bytes), BOOK_LOADED);
                EXPECT_EQ(book.utf8, utf8);
                EXPECT_EQ(book.entriesEnd, wholeEnd);
                EXPECT_EQ(bookEntries(book), whole);
                expectSameOrder(test.bytes);
            }
        }
        setLoadPartBytes(defaultLoadPartBytes);
        limitStepWidth(64);
    }
}

}  // namespace
