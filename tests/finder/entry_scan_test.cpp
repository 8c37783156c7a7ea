// The scan's block road: whatever the block boundaries and whichever road a block
// takes, the matches are exactly those of reading the entries line by line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "finder/entry_scan.h"
#include "finder/phone_book.h"
#include "finder/search.h"
#include "tests/finder/finder_fixture.h"

using finder_test::defaultEntry;

namespace {

struct Match {
    int index;
    std::string record;
    bool operator==(const Match&) const = default;
};

std::vector<Match> seen;

void remember(const EntryRecord& entry, int index) {
    seen.push_back({index, std::string(entry.text, sizeof entry.text)});
}

struct Outcome {
    std::vector<Match> matches;
    bool tooMany = false;
};

// Feeds the bytes through scanBlock as scanEntries feeds the file: blocks of at most
// capacity bytes, the incomplete entry at a block's end carried to the next one.
Outcome scanBytes(const std::string& bytes, const char* searchText, std::size_t capacity, bool allowFast) {
    MatchTable table{};
    EXPECT_TRUE(allocateMatchTable(&table));
    seen.clear();
    ScanTarget target{&table, searchText, remember, 0};
    std::vector<char> block(capacity);
    std::size_t kept = 0, offset = 0;
    Outcome outcome;
    for (bool ended = false; !ended;) {
        std::size_t got = std::min(capacity - kept, bytes.size() - offset);
        std::memcpy(block.data() + kept, bytes.data() + offset, got);
        offset += got;
        ended = offset == bytes.size() && got < capacity - kept;
        std::size_t used = 0;
        if (scanBlock(&target, block.data(), kept + got, ended, &used, allowFast) == BLOCK_TOO_MANY) {
            outcome.tooMany = true;
            break;
        }
        EXPECT_LE(kept + got - used, maxEntryBytes);
        kept = kept + got - used;
        std::memmove(block.data(), block.data() + used, kept);
    }
    for (EntryRecord* slot : table.slots) delete slot;
    outcome.matches = seen;
    return outcome;
}

std::vector<std::string> firstFields(const Outcome& outcome) {
    std::vector<std::string> names;
    for (const Match& m : outcome.matches) names.push_back(m.record.c_str());
    return names;
}

// Every capacity and both roads give the line-by-line answer.
Outcome scanEveryWay(const std::string& bytes, const char* searchText) {
    Outcome exact = scanBytes(bytes, searchText, bytes.size() + 1, false);
    for (std::size_t capacity : {maxEntryBytes + 1, maxEntryBytes + 37, std::size_t{4096}, bytes.size() + 1}) {
        // 0: the exact road; else the short-line road with steps of at most that many bytes.
        for (std::size_t width : {0, 16, 32, 64}) {
            limitStepWidth(width);
            SCOPED_TRACE(std::to_string(capacity) + " bytes a block, steps of " + std::to_string(width));
            Outcome other = scanBytes(bytes, searchText, capacity, width > 0);
            EXPECT_EQ(other.tooMany, exact.tooMany);
            EXPECT_EQ(firstFields(other), firstFields(exact));
            EXPECT_TRUE(other.matches == exact.matches);
        }
    }
    limitStepWidth(64);
    return exact;
}

class BlockScan : public ::testing::Test {
protected:
    void SetUp() override { useDefaultLayout(); }
};

TEST_F(BlockScan, FindsNamesAndOnlyNames) {
    std::string book;
    for (int i = 0; i < 300; ++i) book += defaultEntry("Name" + std::to_string(i), "First", "555-0100", "Smith col");
    book += defaultEntry("Goldsmith", "Ann", "555-0101", "x");
    for (int i = 0; i < 300; ++i) book += defaultEntry("Other" + std::to_string(i), "Second", "555-0102", "y");
    book += defaultEntry("Jones", "smithy", "555-0103", "z");
    book += defaultEntry("Smith", "Smith", "555-0104", "z");  // one entry, one match
    EXPECT_EQ(firstFields(scanEveryWay(book, "SMITH")),
              (std::vector<std::string>{"Goldsmith", "Jones", "Smith"}));
    EXPECT_TRUE(scanEveryWay(book, "STREET").matches.empty());
    EXPECT_TRUE(scanEveryWay(book, "NAME1, FIRST").matches.empty());
    EXPECT_EQ(scanEveryWay(book, "NAME29").matches.size(), 11u);
}

TEST_F(BlockScan, FieldTextEndsWhereTheRecordWouldEndIt) {
    const struct {
        const char* what;
        std::string last;
        const char* search;
        bool matches;
    } cases[] = {
        {"cut at the field's length", std::string(33, 'x') + "SMITH", "SMITH", false},
        {"just inside the length", std::string(32, 'x') + "SMITH", "SMITH", true},
        {"a NUL ends the text", std::string("Sm\0ith", 6), "ITH", false},
        {"before the NUL", std::string("Smith\0Jones", 11), "SMITH", true},
        {"a CR inside stays", "Smi\rth\r\r", "I\rTH", true},
        {"CRs at the end go", "Smith\r\r", "SMITH\r", false},
        {"lone CR ends no line", "Smith\rJones", "SMITH\rJONES", true},
        {"only a to z fold", "{smith}", "[SMITH]", false},
        {"high bytes as they are", "M\x81ller", "M\x81LLER", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string book;
        for (int i = 0; i < 40; ++i) book += defaultEntry("Name" + std::to_string(i), "First");
        book += defaultEntry(c.last, "Ann");
        for (int i = 0; i < 40; ++i) book += defaultEntry("Name" + std::to_string(i), "First");
        EXPECT_EQ(scanEveryWay(book, c.search).matches.size(), c.matches ? 1u : 0u);
    }
}

TEST_F(BlockScan, LongLinesShiftTheFieldsAsLineReadingDoes) {
    std::string book;
    for (int i = 0; i < 30; ++i) book += defaultEntry("Name" + std::to_string(i), "First");
    // 100 bytes: the first 79 fill the last name, the rest becomes the first name, and
    // every later line of the file moves one field on.
    book += std::string(79, 'a') + "SMITHbbbbbbbbbbbbbbbb\r\n";
    for (int i = 0; i < 30; ++i) book += defaultEntry("Name" + std::to_string(i), i == 7 ? "Smith" : "First");
    Outcome outcome = scanEveryWay(book, "SMITH");
    ASSERT_EQ(outcome.matches.size(), 1u);
    EXPECT_EQ(outcome.matches[0].record.substr(38, 5), "SMITH");
    // Line 80 bytes long: 79 bytes, then its LF alone as the next field.
    book = defaultEntry(std::string(79, 'S'), "Smith") + defaultEntry("Smith", "x");
    EXPECT_EQ(scanEveryWay(book, "SMITH").matches.size(), 1u);
}

// Lines of 63 to 79 bytes are one piece but may leave a 32-byte chunk without an LF,
// and longer ones split: the entries around each go the exact road, and the vector
// road takes over again after them, its field count still right.
TEST_F(BlockScan, VectorRoadResumesAfterLongLines) {
    std::string book;
    for (int i = 0; i < 400; ++i) {
        std::string last = i % 7 == 0 ? "Smith" + std::to_string(i) : "Name" + std::to_string(i);
        std::string note = i % 50 == 3 ? std::string(70 + i % 10, 'n') : "note";
        if (i % 50 == 20) note = std::string(100 + i % 90, 'm');  // splits: later fields move on
        std::string entry = defaultEntry(last, i % 11 == 0 ? "smithy" : "Ann");
        entry.replace(entry.rfind("note"), 4, note);
        book += entry;
    }
    // scanEveryWay holds every road to line reading; these make sure there are matches
    // on both sides of the long lines to hold them to.
    Outcome outcome = scanEveryWay(book, "SMITH");
    ASSERT_GE(outcome.matches.size(), 10u);
    EXPECT_EQ(outcome.matches.front().record.substr(0, 6), "Smith0");
    EXPECT_EQ(outcome.matches.back().record.substr(0, 8), "Smith399");
    EXPECT_FALSE(scanEveryWay(book, "MMMMM").matches.empty());  // split pieces become names
}

TEST_F(BlockScan, FileEndsWithoutLineEndOrInTheMiddleOfAnEntry) {
    std::string book;
    for (int i = 0; i < 20; ++i) book += defaultEntry("Smith" + std::to_string(i), "Ann");
    std::string unended = book;
    unended.erase(unended.size() - 2);
    EXPECT_EQ(scanEveryWay(unended, "SMITH").matches.size(), 20u);
    EXPECT_EQ(scanEveryWay(book + "Smith99\r\nAnn\r\nstreet", "SMITH").matches.size(), 20u);
    EXPECT_EQ(scanEveryWay(book + "Smith99", "SMITH").matches.size(), 20u);
}

TEST_F(BlockScan, NinetySixthMatchStopsTheScan) {
    std::string book;
    for (int i = 0; i < 200; ++i) book += defaultEntry(i % 2 ? "Smith" : "Jones", "Ann");
    Outcome outcome = scanEveryWay(book, "SMITH");
    EXPECT_TRUE(outcome.tooMany);
    ASSERT_EQ(outcome.matches.size(), 96u);
    EXPECT_EQ(outcome.matches.back().index, 95);
    book.clear();
    for (int i = 0; i < 95; ++i) book += defaultEntry("Smith", "Ann");
    for (int i = 0; i < 500; ++i) book += defaultEntry("Jones", "Ann");
    outcome = scanEveryWay(book, "SMITH");
    EXPECT_FALSE(outcome.tooMany);
    EXPECT_EQ(outcome.matches.size(), 95u);
}

TEST_F(BlockScan, OwnLayoutsWithOtherNameFields) {
    layoutInForce.fields.fieldCount = 3;
    layoutInForce.fields.length[0] = 5;
    layoutInForce.fields.length[1] = 10;
    layoutInForce.fields.length[2] = 10;
    layoutInForce.fields.offset[0] = 0;
    layoutInForce.fields.offset[1] = 6;
    layoutInForce.fields.offset[2] = 17;
    std::string book;
    for (int i = 0; i < 100; ++i) {
        book += (i == 10 ? "Smith" : "Nobody") + std::string("\n") + (i == 20 ? "Smith" : "x") + "\n" +
                (i == 30 ? "Smith" : "y") + "\n";
    }
    const struct {
        std::int16_t primary, secondary;
        std::size_t matches;
    } cases[] = {{0, 6, 2}, {6, 17, 2}, {17, -1, 1}, {0, -1, 1}, {6, 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.primary) + " " + std::to_string(c.secondary));
        layoutInForce.name = {c.primary, ',', c.secondary};
        EXPECT_EQ(scanEveryWay(book, "SMITH").matches.size(), c.matches);
    }
    // A one-field layout: every line an entry; a five-letter field cuts "Nobody".
    layoutInForce.fields.fieldCount = 1;
    layoutInForce.name = {0, ',', -1};
    EXPECT_EQ(scanEveryWay(book, "NOBOD").matches.size(), 96u);
    EXPECT_TRUE(scanEveryWay(book, "NOBODY").matches.empty());
}

TEST_F(BlockScan, SearchTextsOfEveryLength) {
    std::string book;
    for (int i = 0; i < 50; ++i) book += defaultEntry("Name" + std::to_string(i), "First");
    book += defaultEntry("Q", "Ann") + defaultEntry(std::string(37, 'z'), "Ann");
    EXPECT_EQ(scanEveryWay(book, "Q").matches.size(), 1u);
    EXPECT_EQ(scanEveryWay(book, std::string(37, 'Z').c_str()).matches.size(), 1u);
    EXPECT_TRUE(scanEveryWay(book, std::string(38, 'Z').c_str()).matches.empty());
    EXPECT_TRUE(scanEveryWay(book, std::string(300, 'Z').c_str()).tooMany == false);
    EXPECT_EQ(scanEveryWay(book, "").matches.size(), 52u);
}

}  // namespace
