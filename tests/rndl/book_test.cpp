// The book model: reading a book whole, the list's order, and every change written as
// one replacement that leaves the rest of the file's bytes as they were.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "rndl/book_change.h"
#include "tests/rndl/book_fixture.h"
#include "tests/support/unprivileged.h"

namespace {

using rndl_test::BookTest;
using rndl_test::defaultEntry;
using rndl_test::finderEntries;
using rndl_test::listedFirstFields;
using rndl_test::setValues;

// A book that starts with this line carries its own descriptor; the books below without it are
// read in the default layout of ten fields.
const std::string header = "QUILD COMPANY RONDELLA DATA FILE\r\n";

// Two fields (Name 30 and Phone 100 long) and one group.
const std::string ownDescriptor = header + "2\r\n30 Name\r\n100 Phone\r\n5\r\n" +
                                  "0 , -1 , 0\r\n0 , 0 , 0\r\n0 , 0 , 0\r\n0 , 0 , 0\r\n0 , 0 , 0\r\n" +
                                  "5\r\n31\r\n-1\r\n0\r\n0\r\n0\r\n1\r\nPeople\r\n0\r\n";

// The entries mix upper and lower case, so an order that minds case is caught. Fields not given
// here become empty lines: adams is two names and eight empty lines.
const std::string smith = defaultEntry({"Smith", "Ann", "1 Elm St", "Oakdale", "OH", "43001", "USA", "555-0100", "555-0101", "n"});
const std::string baker = defaultEntry({"baker", "Bert", "", "", "", "", "", "555-0200"});
const std::string adams = defaultEntry({"Adams", "carla"});

TEST_F(BookTest, ReadsEntriesAsTheFinderDoesAndListsThemByNameCaseAside) {
    ASSERT_EQ(load(smith + baker + adams + defaultEntry({"smith", "al"}) + "partial\r\nentry\r\n"), BOOK_LOADED);
    EXPECT_EQ(entryCount(book), 4);  // the incomplete last one is not an entry
    EXPECT_FALSE(book.hasDescriptor);
    EXPECT_STREQ(book.lineEnd, "\r\n");
    // Plain byte order would put Smith before baker. With case aside the two Smiths tie on the
    // last name, and "al" comes before "Ann".
    EXPECT_EQ(listedFirstFields(book), (std::vector<std::string>{"Adams", "baker", "smith", "Smith"}));
    expectFinderAgrees();
}

TEST_F(BookTest, LongLinesSplitInto79BytePiecesAsTheFinderReadsThem) {
    std::string longLine(100, 'x');
    // The 100 bytes are read as pieces of 79 and 21, which take two of the ten fields. With "Long"
    // and the eight empty lines that makes eleven, so the last empty line becomes the first field
    // of the next entry.
    ASSERT_EQ(load("Long\n" + longLine + "\n" + std::string(8, '\n') + defaultEntry({"Next"}, "\n")), BOOK_LOADED);
    expectFinderAgrees();
    EXPECT_STREQ(book.lineEnd, "\n");
}

TEST_F(BookTest, EmptyMissingAndUnreadableBooks) {
    EXPECT_EQ(load(""), BOOK_LOADED);
    EXPECT_EQ(entryCount(book), 0);
    releaseBook(&book);
    EXPECT_EQ(loadBook("C:\\NONE.PBK", &book), BOOK_MISSING);
    EXPECT_EQ(entryCount(book), 0);
    // The descriptor stops right after its field count. That is reported as unreadable and must
    // not pass for an empty book.
    EXPECT_EQ(load(header + "16\r\n"), BOOK_UNREADABLE);
    // Opening a FIFO to read normally waits for a writer, and none comes here, so loadBook has to
    // give its answer without hanging.
    ASSERT_EQ(mkfifo(host("FIFO.PBK").c_str(), 0644), 0);
    releaseBook(&book);
    EXPECT_EQ(loadBook("C:\\FIFO.PBK", &book), BOOK_UNREADABLE);
    EXPECT_EQ(load(header + "1\r\n5 A\r\n4\r\n"), BOOK_UNREADABLE);  // a version error
}

TEST_F(BookTest, TypedTextFindsTheFirstNameThatBeginsWithIt) {
    ASSERT_EQ(load(smith + baker + adams + defaultEntry({"Smithers", "Bo"})), BOOK_LOADED);
    struct Case {
        const char* typed;
        int position;
        bool begins;
    };
    // The list is Adams, baker, Smith, Smithers. Typed text is matched against last name, comma,
    // first name, so "smith, a" finds position 2. Without a match the position is where the text
    // would sort: "c" gives 2, and "zz" gives 4, one past the last entry, which listNameBegins
    // must accept and answer with false.
    const Case cases[] = {
        {"a", 0, true}, {"BA", 1, true}, {"smith, a", 2, true}, {"SMITHE", 3, true},
        {"c", 2, false}, {"zz", 4, false}, {"", 0, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.typed);
        int position = firstListPositionFrom(book, test.typed);
        EXPECT_EQ(position, test.position);
        EXPECT_EQ(listNameBegins(book, position, test.typed), test.begins);
    }
}

TEST_F(BookTest, AddAppendsInTheFilesLineEndAndLeavesEveryOtherByte) {
    struct Case {
        const char* what;
        std::string before;
        std::string added;  // what follows the old bytes
    };
    EntryValues values;
    setValues(&values, {"Zorn", "Zed", "", "", "", "", "", "555-0300"});
    // In the third case the book's last CR LF is cut off, so the change has to supply it first;
    // otherwise "n" and "Zorn" would become one line. An empty file has no line end to copy and
    // gets CR LF.
    const std::vector<Case> cases = {
        {"CR LF book", smith + baker, defaultEntry({"Zorn", "Zed", "", "", "", "", "", "555-0300"})},
        {"LF book", defaultEntry({"Lf"}, "\n"), defaultEntry({"Zorn", "Zed", "", "", "", "", "", "555-0300"}, "\n")},
        {"last line without line end", smith.substr(0, smith.size() - 2),
         "\r\n" + defaultEntry({"Zorn", "Zed", "", "", "", "", "", "555-0300"})},
        {"empty file", "", defaultEntry({"Zorn", "Zed", "", "", "", "", "", "555-0300"})},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ASSERT_EQ(load(test.before), BOOK_LOADED);
        int entry = -1;
        ASSERT_EQ(addEntry(&book, values, &entry), CHANGE_WRITTEN);
        // Entries are numbered in file order, so the new one has the highest number wherever its
        // name puts it in the list.
        EXPECT_EQ(entry, entryCount(book) - 1);
        EXPECT_EQ(read(), test.before + test.added);
        expectFinderAgrees();
        EXPECT_EQ(listedFirstFields(book).back(), "Zorn");
    }
}

TEST_F(BookTest, AddGoesBeforeAnIncompleteLastEntry) {
    const std::string tail = "Half\r\nan entry\r\n";
    ASSERT_EQ(load(smith + tail), BOOK_LOADED);
    EntryValues values;
    setValues(&values, {"New"});
    int entry = -1;
    ASSERT_EQ(addEntry(&book, values, &entry), CHANGE_WRITTEN);
    // Written after the two loose lines, the new entry would be read wrongly: they would become
    // its first two fields and push its own down by two.
    EXPECT_EQ(read(), smith + defaultEntry({"New"}) + tail);
    expectFinderAgrees();
}

TEST_F(BookTest, AMissingBookIsWrittenWithItsFirstEntry) {
    ASSERT_EQ(loadBook("C:\\NEW.PBK", &book), BOOK_MISSING);
    EntryValues values;
    setValues(&values, {"First", "Person"});
    int entry = -1;
    ASSERT_EQ(addEntry(&book, values, &entry), CHANGE_WRITTEN);
    EXPECT_EQ(read("NEW.PBK"), defaultEntry({"First", "Person"}));
}

TEST_F(BookTest, ValuesAreFittedToOneLineWithinTheFieldsLength) {
    ASSERT_EQ(load(ownDescriptor + "Ann\r\n555\r\n"), BOOK_LOADED);
    EXPECT_EQ(fieldCapacity(book, 0), 30);
    EXPECT_EQ(fieldCapacity(book, 1), 77);  // 100 long, but a line holds 77 and CR LF
    EntryValues values;
    // The CR, the LF and the tab each become one blank, since a line end inside a value would
    // split the entry. "Line break and tab" is 18 bytes, so 12 of the 40 n's fit in the field's
    // 30.
    setValues(&values, {"Line\rbreak\nand\ttab" + std::string(40, 'n'), std::string(90, '9')});
    int entry = -1;
    ASSERT_EQ(addEntry(&book, values, &entry), CHANGE_WRITTEN);
    std::string expected = ownDescriptor + "Ann\r\n555\r\n" + "Line break and tab" + std::string(12, 'n') + "\r\n" +
                           std::string(77, '9') + "\r\n";
    EXPECT_EQ(read(), expected);
    expectFinderAgrees();
    EXPECT_EQ(book.hasDescriptor, true);
}

TEST_F(BookTest, EditRewritesOnlyTheChangedFieldsOfTheEntry) {
    // Trailing blanks and a value longer than its field are the entry's own bytes.
    const std::string odd = defaultEntry({"Odd  ", "First", "", "", "", "", "", "555", std::string(30, '7')}, "\n");
    const std::string before = defaultEntry({"A"}, "\n") + odd + defaultEntry({"B"}, "\n");
    ASSERT_EQ(load(before), BOOK_LOADED);
    EntryValues values;
    readEntryValues(book, 1, &values);
    // Only field 1 now differs from what readEntryValues gave. The other nine must keep their
    // bytes in the file, among them the two blanks after "Odd" and the 30 sevens.
    std::snprintf(values.field[1], fieldValueSize, "Changed");
    int entry = 1;
    ASSERT_EQ(editEntry(&book, &entry, values), CHANGE_WRITTEN);
    EXPECT_EQ(entry, 1);
    std::string edited = defaultEntry({"Odd  ", "Changed", "", "", "", "", "", "555", std::string(30, '7')}, "\n");
    EXPECT_EQ(read(), defaultEntry({"A"}, "\n") + edited + defaultEntry({"B"}, "\n"));
    expectFinderAgrees();

    // A changed name moves the entry in the list, not in the file.
    std::snprintf(values.field[0], fieldValueSize, "Zz");
    // The number passed in is the place in the file, which stays 1 although the entry goes from
    // second to last in the list.
    ASSERT_EQ(editEntry(&book, &entry, values), CHANGE_WRITTEN);
    EXPECT_EQ(listedFirstFields(book), (std::vector<std::string>{"A", "B", "Zz"}));
    expectFinderAgrees();
}

TEST_F(BookTest, DeleteTakesOutTheEntrysBytesAlone) {
    ASSERT_EQ(load(smith + baker + adams), BOOK_LOADED);
    ASSERT_EQ(deleteEntry(&book, 1), CHANGE_WRITTEN);
    EXPECT_EQ(read(), smith + adams);
    EXPECT_EQ(listedFirstFields(book), (std::vector<std::string>{"Adams", "Smith"}));
    expectFinderAgrees();
    // Entry 0 is Smith, the first in the file, while the list starts with Adams. Taking the number
    // for a list position would delete the wrong entry.
    ASSERT_EQ(deleteEntry(&book, 0), CHANGE_WRITTEN);
    // The last entry of a book without descriptor would leave a file the finder can't read.
    EXPECT_EQ(deleteEntry(&book, 0), CHANGE_REFUSED);
    EXPECT_EQ(read(), adams);

    ASSERT_EQ(load(ownDescriptor + "Ann\r\n555\r\n"), BOOK_LOADED);
    // With a descriptor the last entry may go, since what is left is still a book that can be
    // read.
    ASSERT_EQ(deleteEntry(&book, 0), CHANGE_WRITTEN);
    EXPECT_EQ(read(), ownDescriptor);
}

TEST_F(BookTest, AChangeByAnotherWriterIsReadAgainAndKept) {
    ASSERT_EQ(load(smith + baker), BOOK_LOADED);
    // An editor adds an entry after the book was read.
    write(smith + baker + adams);
    EntryValues values;
    readEntryValues(book, 1, &values);
    std::snprintf(values.field[1], fieldValueSize, "Bertram");
    int entry = 1;
    // The book in memory knows nothing of adams. Writing from it would lose that entry, so the
    // edit has to notice the new file, read it again and apply the change there.
    ASSERT_EQ(editEntry(&book, &entry, values), CHANGE_WRITTEN_AFTER_RELOAD);
    EXPECT_EQ(read(), smith + defaultEntry({"baker", "Bertram", "", "", "", "", "", "555-0200"}) + adams);
    expectFinderAgrees();

    // The entry moved in the file: it is found by its bytes.
    write(adams + read());
    readEntryValues(book, 0, &values);
    std::snprintf(values.field[1], fieldValueSize, "Annie");
    entry = 0;
    ASSERT_EQ(editEntry(&book, &entry, values), CHANGE_WRITTEN_AFTER_RELOAD);
    // The file is now adams, smith, baker, adams. The edit asked for entry 0 as the old book
    // numbered it, and the caller gets back where Smith is now.
    EXPECT_EQ(entry, 1);
    expectFinderAgrees();

    // The entry is gone: nothing is written.
    std::string without = adams + adams;
    write(without);
    // The new file does have an entry 1, but it is Adams and not the Smith that was edited. Going
    // by the number alone would overwrite someone else's entry.
    entry = 1;
    EXPECT_EQ(editEntry(&book, &entry, values), CHANGE_ENTRY_GONE);
    EXPECT_EQ(read(), without);
    // The book was read again before the change was given up, so it now holds the two entries of
    // the file.
    EXPECT_EQ(entryCount(book), 2);
}

TEST_F(BookTest, AWriterThatHoldsTheLockIsAwaitedAndItsChangeKept) {
    ASSERT_EQ(load(smith), BOOK_LOADED);
    // The child writes to this pipe once it holds the lock, so the parent can't start its change
    // too early.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    std::string path = host();
    pid_t child = fork();
    if (child == 0) {
        // Another manager: locks the book, takes its time, replaces it, lets go.
        int fd = open(path.c_str(), O_RDWR);
        // The zeroed start and length make the lock cover the file from its first byte to its end,
        // however long it grows.
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        if (fd < 0 || fcntl(fd, F_SETLKW, &whole) != 0) _exit(1);
        (void)!::write(ready[1], "x", 1);
        // The lock is held long enough for the parent's addEntry to run into it.
        usleep(300 * 1000);
        std::string next = path + ".other";
        FILE* out = fopen(next.c_str(), "wb");
        std::string bytes = smith + baker;
        fwrite(bytes.data(), 1, bytes.size(), out);
        fclose(out);
        // The rename puts a new file under the name while the lock stays on the old one. A writer
        // that waited for the lock must look at the name again, or it would build on the replaced
        // file and lose baker.
        rename(next.c_str(), path.c_str());
        // Ending the process releases its lock. _exit also skips the exit handlers and stream
        // flushing inherited from the test process.
        _exit(0);
    }
    char got;
    ASSERT_EQ(::read(ready[0], &got, 1), 1);
    EntryValues values;
    setValues(&values, {"Adams", "carla"});
    int entry = -1;
    EXPECT_EQ(addEntry(&book, values, &entry), CHANGE_WRITTEN_AFTER_RELOAD);
    int status = 0;
    waitpid(child, &status, 0);
    // Zero means the child did get its lock, so the wait was really put to the test.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read(), smith + baker + adams);
    expectFinderAgrees();
    close(ready[0]);
    close(ready[1]);
}

TEST_F(BookTest, AFileThatCannotBeWrittenLeavesTheBookAsItWas) {
    ASSERT_EQ(load(smith), BOOK_LOADED);
    testing_support::openToEveryone(c);
    ASSERT_EQ(chmod(c.c_str(), 0555), 0);  // no new file can be made beside it
    // Root writes anywhere: the change is tried as an ordinary user.
    int status = testing_support::runUnprivileged([this] {
        EntryValues values;
        setValues(&values, {"New"});
        int entry = -1;
        if (addEntry(&book, values, &entry) != CHANGE_NOT_WRITTEN) return 1;
        return entryCount(book) == 1 ? 0 : 2;
    });
    // The mode is restored before the checks, since files can't be removed from a directory that
    // may not be written.
    chmod(c.c_str(), 0755);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read(), smith);
}

}  // namespace

namespace {

// The list's order comes from names read straight from the entries' bytes; a layout
// whose name parts begin inside fields is read through the record instead. Both sort
// as the shown names the list displays.
TEST_F(BookTest, SortFollowsTheShownNamesForEveryLayout) {
    const std::string descriptorHead = header + "2\r\n8 Name\r\n10 Phone\r\n5\r\n";
    const std::string tail = "0 , 0 , 0\r\n0 , 0 , 0\r\n0 , 0 , 0\r\n0 , 0 , 0\r\n5\r\n9\r\n-1\r\n0\r\n0\r\n0\r\n1\r\nG\r\n0\r\n";
    struct Case {
        const char* what;
        std::string composition;
    };
    const std::vector<Case> cases = {
        {"name at a field, cut to its length of 8", "0 , -1 , 0\r\n"},
        {"name from inside the field", "2 , -1 , 0\r\n"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Cut to 8 bytes with case aside, the two long names are equal, so the B and the Z behind
        // them must not decide. In the second layout "b" is shorter than the two bytes skipped.
        std::string entries = "b\r\n1\r\nAAAAAAAAB\r\n2\r\naaaaaaaaZ\r\n3\r\n";
        ASSERT_EQ(load(descriptorHead + test.composition + tail + entries), BOOK_LOADED);
        std::vector<std::string> names;
        for (int position = 0; position < entryCount(book); ++position) {
            char name[200];
            // The names are taken in list order with case already folded, so the plain byte sort
            // below gives the order to expect. Equal names look alike here, so their order among
            // themselves is not checked.
            foldedShownName(book, static_cast<int>(book.sorted[static_cast<std::size_t>(position)]), name, sizeof name);
            names.push_back(name);
        }
        std::vector<std::string> sortedNames = names;
        std::sort(sortedNames.begin(), sortedNames.end());
        EXPECT_EQ(names, sortedNames);
    }
}

}  // namespace
