// The match test and the scan over a data file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dos/breaks.h"
#include "dos/dos_names.h"
#include "finder/phone_book.h"
#include "finder/search.h"
#include "tests/finder/finder_fixture.h"

using finder_test::DataFile;
using finder_test::defaultEntry;

namespace {

EntryRecord namedRecord(const std::string& last, const std::string& first) {
    EntryRecord entry{};
    std::snprintf(entry.text + 0, 38, "%s", last.c_str());
    std::snprintf(entry.text + 38, 23, "%s", first.c_str());
    return entry;
}

TEST(Matcher, EachNameFieldIsTestedByItselfLetterCaseAside) {
    useDefaultLayout();
    const struct {
        const char* last;
        const char* first;
        const char* search;  // as the scan gets it: upper-cased
        bool matches;
    } cases[] = {
        {"Smith", "Ann", "SMITH", true},
        {"smith", "Ann", "SMITH", true},
        {"Goldsmith", "Ann", "SMITH", true},
        {"Jones", "Smithy", "SMITH", true},
        {"Jones", "Ann", "SMITH", false},
        {"Smith", "Ann", "SMITHANN", false},   // runs from one field into the next
        {"Smith", "Ann", "SMITH, ANN", false},  // holds the separator
        {"Smith", "Ann", "", true},
        {"", "", "", true},
        {"", "", "A", false},
        {"St. John", "Ann", "ST. J", true},
        {"O'Brien", "Ann", "O'B", true},
        {"{brace}", "Ann", "[BRACE]", false},  // only a to z are upper-cased
        {"`tick", "Ann", "@TICK", false},
        {"M\x81ller", "Ann", "M\x81LLER", true},  // bytes of 128 and more as they are
        {"m\x81ller", "Ann", "M\x9aLLER", false},
        {"Smith", "Ann", "SMITHS", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.last) + " / " + c.first + " / " + c.search);
        EXPECT_EQ(entryMatches(namedRecord(c.last, c.first), c.search), c.matches);
    }
}

TEST(Matcher, NegativeSecondaryOffsetMatchesOnThePrimaryFieldAlone) {
    useDefaultLayout();
    layoutInForce.name.secondaryOffset = -1;
    EXPECT_FALSE(entryMatches(namedRecord("Jones", "Smith"), "SMITH"));
    EXPECT_TRUE(entryMatches(namedRecord("Smith", "Jones"), "SMITH"));
}

TEST(Matcher, FieldIsTestedOnItsFirst79CharactersOnly) {
    EntryRecord entry;
    std::memset(entry.text, 'a', sizeof entry.text);
    entry.text[100] = '\0';
    std::memcpy(entry.text + 78, "XY", 2);
    EXPECT_TRUE(fieldHolds(entry, 0, "AX"));
    EXPECT_FALSE(fieldHolds(entry, 0, "XY"));
    EXPECT_TRUE(fieldHolds(entry, 22, "XY"));
    // No NUL before the record's end: the test stops there.
    std::memset(entry.text, 'b', sizeof entry.text);
    EXPECT_TRUE(fieldHolds(entry, 270, "BBBBB"));
    EXPECT_FALSE(fieldHolds(entry, 270, "BBBBBB"));
}

TEST(Matcher, UpperCasingTouchesOnlyAsciiLetters) {
    char text[] = "smith{}`@[]z\x81\xe9 a";
    dos::upperCaseAscii(text);
    EXPECT_STREQ(text, "SMITH{}`@[]Z\x81\xe9 A");
}

struct Scan : public ::testing::Test {
    static void record(const EntryRecord& entry, int index) {
        sinkCalls.push_back({index, std::string(entry.text)});
    }
    void SetUp() override {
        sinkCalls.clear();
        ASSERT_TRUE(allocateMatchTable(&table));
    }
    void TearDown() override {
        for (EntryRecord* slot : table.slots) delete slot;
    }
    // n entries named Name1..Name<n>, those listed in matching named Smith<i>.
    static std::string book(int n, const std::vector<int>& matching) {
        std::string bytes;
        for (int i = 1; i <= n; ++i) {
            bool match = std::find(matching.begin(), matching.end(), i) != matching.end();
            bytes += defaultEntry((match ? "Smith" : "Name") + std::to_string(i), "Ann");
        }
        return bytes;
    }
    static inline std::vector<std::pair<int, std::string>> sinkCalls;
    MatchTable table{};
};

TEST_F(Scan, MatchesGoToTheSinkAndTheTableInFileOrder) {
    DataFile file(book(6, {2, 5}));
    ASSERT_EQ(readDescriptor(file.get()), 0);
    EXPECT_EQ(scanEntries(file.get(), &table, "SMITH", record), 2);
    ASSERT_EQ(sinkCalls.size(), 2u);
    EXPECT_EQ(sinkCalls[0], std::make_pair(0, std::string("Smith2")));
    EXPECT_EQ(sinkCalls[1], std::make_pair(1, std::string("Smith5")));
    EXPECT_STREQ(table.slots[0]->text, "Smith2");
    EXPECT_STREQ(table.slots[1]->text, "Smith5");
}

TEST_F(Scan, NoMatchIsItsOwnResult) {
    DataFile file(book(3, {}));
    ASSERT_EQ(readDescriptor(file.get()), 0);
    EXPECT_EQ(scanEntries(file.get(), &table, "SMITH", record), SCAN_NO_MATCH);
    EXPECT_TRUE(sinkCalls.empty());
}

// A book in UTF-8 is searched and listed in code page 437, wherever its first byte
// above 127 stands and however the blocks cut its characters; a code page 437 book and
// one whose UTF-8 breaks down late are searched as they stand.
TEST_F(Scan, Utf8BooksAreSearchedInCodePage437) {
    const std::string muller = "M\xc3\xbcller", cafe = "Caf\xc3\xa9";  // ü 81, é 82 in code page 437
    const struct {
        const char* what;
        int entries;          // plain ones before the first UTF-8 name
        std::string tail;     // the book's last bytes
        std::vector<std::string> found;
    } cases[] = {
        {"UTF-8 from the start", 0, "", {"M\x81ller1", "M\x81ller2"}},
        {"first high byte blocks later", 6000, "", {"M\x81ller1", "M\x81ller2"}},
        {"a stray byte at the end: code page 437", 6000, "\x81\r\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sinkCalls.clear();
        std::string bytes = book(c.entries, {});
        bytes += defaultEntry(muller + "1", cafe);
        for (int i = 0; i < 5000; ++i) bytes += defaultEntry("\xc3\xa9t\xc3\xa9" + std::to_string(i), cafe);
        bytes += defaultEntry(muller + "2", "\xe2\x82\xac");  // €: no code page 437 letter
        bytes += c.tail;
        DataFile file(bytes);
        ASSERT_EQ(readDescriptor(file.get()), 0);
        int found = scanEntries(file.get(), &table, "M\x81LLER", record);
        std::vector<std::string> names;
        for (const auto& call : sinkCalls) names.push_back(call.second);
        EXPECT_EQ(names, c.found);
        if (c.found.size() == 2) {
            EXPECT_EQ(found, 2);
            EXPECT_STREQ(table.slots[0]->text + 38, "Caf\x82");
            EXPECT_STREQ(table.slots[1]->text + 38, "?");
        }
    }
}

// A match whose name comes before the book's first byte above 127, in an entry that
// goes on to hold it, is listed as the book's character set reads it, not raw.
TEST_F(Scan, AMatchHoldingTheFirstHighByteIsConverted) {
    // the name in the first 64 bytes, the é after them
    std::string bytes = defaultEntry("Smith" + std::string(20, 'x'), "Ann", "Caf\xc3\xa9") +
                        defaultEntry("M\xc3\xbcller", "Ann");
    DataFile file(bytes);
    ASSERT_EQ(readDescriptor(file.get()), 0);
    ASSERT_EQ(scanEntries(file.get(), &table, "SMITH", record), 1);
    const EntryRecord& found = *table.slots[0];
    std::string text(found.text, sizeof found.text);
    EXPECT_NE(text.find("Caf\x82"), std::string::npos);
    EXPECT_EQ(text.find('\xc3'), std::string::npos);
}

// The descriptor is part of the book: a code page 437 byte in a field's name makes the
// whole book code page 437, though its entries would pass for UTF-8.
TEST_F(Scan, DescriptorBytesCountForTheCharacterSet) {
    const std::string entries = "M\xc3\xbcller\r\nJos\xc3\xa9\r\n555\r\n";
    for (const std::string& name : {std::string("Nom\xc3\xa9"), std::string("Nom\x82")}) {
        SCOPED_TRACE(name);
        sinkCalls.clear();
        DataFile file("QUILD COMPANY RONDELLA DATA FILE\r\n3\r\n20 " + name +
                      "\r\n15 First\r\n10 Phone\r\n5\r\n0 , 21 , 0\r\n0 , 21 , 0\r\n0 , 21 , 0\r\n"
                      "0 , 21 , 0\r\n0 , 21 , 0\r\n5\r\n37\r\n-1\r\n0\r\n0\r\n0\r\n1\r\nG\r\n0\r\n" +
                      entries);
        ASSERT_EQ(readDescriptor(file.get()), 1);
        bool utf8 = name.back() != '\x82';
        EXPECT_EQ(scanEntries(file.get(), &table, "M\x81LLER", record), utf8 ? 1 : SCAN_NO_MATCH);
        if (utf8) {
            EXPECT_STREQ(table.slots[0]->text + 21, "Jos\x82");
        }
    }
}

// The 79-byte line rule counts the converted text: 60 é are 120 bytes of UTF-8 but a
// 62-byte line in code page 437, so no field is split and none moves.
TEST_F(Scan, LineRuleCountsTheConvertedText) {
    std::string acutes;
    for (int i = 0; i < 60; ++i) acutes += "\xc3\xa9";
    std::string bytes = defaultEntry(acutes, "Ann") + defaultEntry("Smith", "Ann");
    DataFile file(bytes);
    ASSERT_EQ(readDescriptor(file.get()), 0);
    EXPECT_EQ(scanEntries(file.get(), &table, "SMITH", record), 1);
    ASSERT_EQ(sinkCalls.size(), 1u);
    EXPECT_EQ(sinkCalls[0].second, "Smith");
    EXPECT_STREQ(table.slots[0]->text + 38, "Ann");
}

// A Ctrl-C that arrives while a long scan runs ends it before the file's end, though
// no key is read and nothing more is listed meanwhile.
TEST_F(Scan, BreakDuringALongScanEndsIt) {
    struct BreakSeen {};
    dos::setBreakHandler([] { throw BreakSeen{}; });
    // About 600 KB: the first match comes first, the last one several blocks later.
    DataFile file(book(10000, {1, 10000}));
    ASSERT_EQ(readDescriptor(file.get()), 0);
    auto breakAtFirstMatch = [](const EntryRecord& entry, int index) {
        record(entry, index);
        dos::raiseBreak();
    };
    bool ended = false;
    try {
        scanEntries(file.get(), &table, "SMITH", breakAtFirstMatch);
    } catch (const BreakSeen&) {
        ended = true;
    }
    dos::setBreakHandler(nullptr);
    EXPECT_TRUE(ended);
    ASSERT_EQ(sinkCalls.size(), 1u);
    EXPECT_EQ(sinkCalls[0].second, "Smith1");
}

TEST_F(Scan, EmptyFileHasNoMatchEvenForTheEmptyText) {
    DataFile file("\r\n");
    ASSERT_EQ(readDescriptor(file.get()), 0);
    EXPECT_EQ(scanEntries(file.get(), &table, "", record), SCAN_NO_MATCH);
}

TEST_F(Scan, NinetyFiveMatchesAreHeldANinetySixthEndsTheScan) {
    std::vector<int> all95, last96;
    for (int i = 1; i <= 95; ++i) all95.push_back(i);
    for (int i = 6; i <= 101; ++i) last96.push_back(i);
    {
        DataFile file(book(100, all95));
        ASSERT_EQ(readDescriptor(file.get()), 0);
        EXPECT_EQ(scanEntries(file.get(), &table, "SMITH", record), 95);
        EXPECT_EQ(sinkCalls.size(), 95u);
        EXPECT_STREQ(table.slots[94]->text, "Smith95");
    }
    sinkCalls.clear();
    {
        // The 96th match is the file's last entry; it still reaches the sink.
        DataFile file(book(101, last96));
        ASSERT_EQ(readDescriptor(file.get()), 0);
        EXPECT_EQ(scanEntries(file.get(), &table, "SMITH", record), SCAN_TOO_MANY);
        ASSERT_EQ(sinkCalls.size(), 96u);
        EXPECT_EQ(sinkCalls.back(), std::make_pair(95, std::string("Smith101")));
    }
}

TEST_F(Scan, EmptyTextMatchesEveryEntry) {
    {
        DataFile file(book(5, {}));
        ASSERT_EQ(readDescriptor(file.get()), 0);
        EXPECT_EQ(scanEntries(file.get(), &table, "", record), 5);
    }
    {
        DataFile file(book(96, {}));
        ASSERT_EQ(readDescriptor(file.get()), 0);
        EXPECT_EQ(scanEntries(file.get(), &table, "", record), SCAN_TOO_MANY);
    }
}

TEST_F(Scan, CutOffLastEntryIsIgnored) {
    DataFile file(book(2, {1, 2}) + "Smith3\r\nAnn\r\n");
    ASSERT_EQ(readDescriptor(file.get()), 0);
    EXPECT_EQ(scanEntries(file.get(), &table, "SMITH", record), 2);
}

}  // namespace
