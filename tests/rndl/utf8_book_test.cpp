// A book written in UTF-8 stays UTF-8: shown through code page 437, its untouched
// entries and fields keep their bytes, and what the user types goes in as UTF-8.
#include <string>
#include <vector>

#include "finder/book_charset.h"
#include "rndl/book_change.h"
#include "rndl/transfer.h"
#include "tests/rndl/book_fixture.h"

namespace {

using rndl_test::BookTest;
using rndl_test::bookEntries;
using rndl_test::defaultEntry;

const std::string uUmlaut = "\xC3\xBC";   // ü, in code page 437 as \x81
const std::string sCedilla = "\xC5\x9F";  // ş, which code page 437 lacks
const std::string euro = "\xE2\x82\xAC";  // €, lacking too

const std::string mueller = defaultEntry({"M" + uUmlaut + "ller", "Hans", "Ba" + sCedilla + "ka Sok.", "", "", "", "", "555-1", "", "5 " + euro});
const std::string ascii = defaultEntry({"Adams", "Al"});

class Utf8Book : public BookTest {};

TEST_F(Utf8Book, TheCharacterSetRule) {
    struct Case {
        const char* what;
        std::string bytes;
        bool utf8;
    };
    const std::vector<Case> cases = {
        {"ASCII only", "Adams\r\n", false},
        {"valid UTF-8 with accents", "M" + uUmlaut + "ller\r\n", true},
        {"code page 437 bytes", "M\x81ller\r\n", false},
        {"mostly UTF-8 but one stray byte", "M" + uUmlaut + "ller\x81\r\n", false},
        {"empty", "", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(bookIsUtf8(test.bytes.data(), test.bytes.size()), test.utf8);
    }
}

TEST_F(Utf8Book, IsShownInCodePage437AndReadWholeLinesOfCharacters) {
    // 60 characters are 120 bytes: still one piece, for the line rule counts characters.
    std::string wide;
    for (int i = 0; i < 60; ++i) wide += "\xC3\xA9";
    ASSERT_EQ(load(mueller + defaultEntry({"Wide", "x", wide}) + ascii), BOOK_LOADED);
    EXPECT_TRUE(book.utf8);
    ASSERT_EQ(entryCount(book), 3);
    std::vector<std::vector<std::string>> entries = bookEntries(book);
    EXPECT_EQ(entries[0][0], "M\x81ller");
    EXPECT_EQ(entries[0][2], "Ba?ka Sok.");
    EXPECT_EQ(entries[0][9], "5 ?");
    EXPECT_EQ(entries[1][2], std::string(37, '\x82'));  // cut to the field's 37 characters
    EXPECT_EQ(entries[2][0], "Adams");
    EXPECT_TRUE(fieldHasUnshownCharacters(book, 0, 2));
    EXPECT_FALSE(fieldHasUnshownCharacters(book, 0, 0));
}

TEST_F(Utf8Book, ChangesKeepTheBytesOfEverythingUntouched) {
    ASSERT_EQ(load(ascii + mueller), BOOK_LOADED);
    // Edit the phone of the entry whose street and note hold characters not shown.
    EntryValues values;
    readEntryValues(book, 1, &values);
    std::snprintf(values.field[7], fieldValueSize, "555-\x81");
    int entry = 1;
    ASSERT_EQ(editEntry(&book, &entry, values), CHANGE_WRITTEN);
    const std::string edited = defaultEntry({"M" + uUmlaut + "ller", "Hans", "Ba" + sCedilla + "ka Sok.", "", "", "", "",
                                             "555-" + uUmlaut, "", "5 " + euro});
    EXPECT_EQ(read(), ascii + edited);

    // Add: typed code page 437 goes in as UTF-8; delete takes one entry's bytes alone.
    EntryValues added;
    rndl_test::setValues(&added, {"J\x94rg", "\x9A"});
    ASSERT_EQ(addEntry(&book, added, &entry), CHANGE_WRITTEN);
    const std::string joerg = defaultEntry({"J\xC3\xB6rg", "\xC3\x9C"});
    EXPECT_EQ(read(), ascii + edited + joerg);
    ASSERT_EQ(deleteEntry(&book, 0), CHANGE_WRITTEN);
    EXPECT_EQ(read(), edited + joerg);

    // Read again, the book is the same, entry for entry.
    std::vector<std::vector<std::string>> held = bookEntries(book);
    releaseBook(&book);
    ASSERT_EQ(loadBook("C:\\BOOK.PBK", &book), BOOK_LOADED);
    EXPECT_EQ(bookEntries(book), held);
}

TEST_F(Utf8Book, ExportWritesTheBooksOwnCharacters) {
    ASSERT_EQ(load(mueller), BOOK_LOADED);
    TransferReport report{};
    ASSERT_EQ(exportContacts(book, "C:\\OUT.CSV", &report), TRANSFER_DONE);
    EXPECT_EQ(read("OUT.CSV"), "Last name,First name,Street,City,State,ZIP code,Country,Phone 1,Phone 2,Note\r\n"
                               "M" + uUmlaut + "ller,Hans,Ba" + sCedilla + "ka Sok.,,,,,555-1,,5 " + euro + "\r\n");
}

}  // namespace

namespace {

TEST_F(Utf8Book, ImportKeepsTheCharactersTheBookCanHold) {
    ASSERT_EQ(load(mueller), BOOK_LOADED);
    testing_support::writeFile(host("IN.CSV"), "Last name,First name,Note\r\n" + std::string("Ba") + sCedilla + "ar,Ay" +
                                                   "\xC3\xA7" + "a,bad \xFF byte " + euro + "\r\n");
    TransferReport report{};
    ASSERT_EQ(importContacts(&book, "C:\\IN.CSV", &report), TRANSFER_DONE);
    EXPECT_EQ(report.unmapped, 1);  // only the byte that is no UTF-8
    EXPECT_EQ(read(), mueller + defaultEntry({"Ba" + sCedilla + "ar", "Ay\xC3\xA7" "a", "", "", "", "", "", "", "",
                                              "bad ? byte " + euro}));
    EXPECT_TRUE(book.utf8);
}

}  // namespace
