// The vCard and CSV readers and writers, and import and export through a book.
#include <string>
#include <vector>

#include "rndl/book_change.h"
#include "rndl/csv.h"
#include "rndl/transfer.h"
#include "rndl/vcard.h"
#include "tests/rndl/book_fixture.h"

namespace {

using rndl_test::BookTest;
using rndl_test::defaultEntry;
using testing_support::readFile;
using testing_support::writeFile;

// One vCard text and what it must read as. The expected strings stand in the order fieldsOf()
// returns them: ten that are there even when empty, then e-mail, organization and birthday only
// where the card gives them.
struct CardCase {
    const char* what;
    std::string card;
    std::vector<std::string> expected;  // family, given, street, city, region, code, country, phone 1, phone 2, note
};

// Flattens a contact into a list, so that one EXPECT_EQ compares it whole. A value read into the
// wrong field fails the test too, because it turns up at another place in the list.
std::vector<std::string> fieldsOf(const Contact& c) {
    std::vector<std::string> fields{c.family, c.given, c.street, c.city, c.region, c.postalCode, c.country,
                                    c.phone[0], c.phone[1], c.note};
    // The three that a descriptor's own fields may take, when there are any.
    for (const std::string* more : {&c.email, &c.organization, &c.birthday}) {
        // An empty one adds nothing, so a case that lists ten strings also says that the card gave
        // none of these three.
        if (!more->empty()) fields.push_back(*more);
    }
    return fields;
}

TEST(VCardReader, ReadsTheCardsOfEachVersion) {
    // Some of the rules traced: the third TEL is dropped, as a contact holds two numbers. A line
    // that starts with a blank or tab continues the one before without that character, so "Long"
    // and " name" give "Longname". In quoted-printable, "J=" at a line's end joins "ens", and
    // =C3=BC is the two octets of one UTF-8 letter. The Latin-1 octet F6 comes out as UTF-8, C3
    // B6.
    const std::vector<CardCase> cases = {
        {"3.0 with N, ADR, two TELs and a NOTE",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;Ann;;;\r\nFN:Ann Smith\r\nADR;TYPE=HOME:;;1 Elm St;Oakdale;OH;43001;USA\r\n"
         "TEL;TYPE=CELL:555-0100\r\nTEL:555-0101\r\nTEL:555-0102\r\nNOTE:Met at the fair\r\nEND:VCARD\r\n",
         {"Smith", "Ann", "1 Elm St", "Oakdale", "OH", "43001", "USA", "555-0100", "555-0101", "Met at the fair"}},
        {"folded lines, blank or tab",
         "BEGIN:VCARD\nVERSION:3.0\nN:Long\n name;Gi\n\tven\nEND:VCARD\n",
         {"Longname", "Given", "", "", "", "", "", "", "", ""}},
        {"escapes", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:O\\;Neil\\, Jr;Al\\\\;;;\r\nNOTE:two\\nlines\\, comma\r\nEND:VCARD\r\n",
         {"O;Neil, Jr", "Al\\", "", "", "", "", "", "", "", "two\nlines, comma"}},
        {"2.1 quoted-printable with a soft line break and a charset",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=\r\nens\r\n"
         "NOTE;QUOTED-PRINTABLE:a=0D=0Ab\r\nEND:VCARD\r\n",
         {"M\xC3\xBCller", "Jens", "", "", "", "", "", "", "", "a\r\nb"}},
        {"2.1 Latin-1", "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=ISO-8859-1:G\xF6tz;\r\nEND:VCARD\r\n",
         {"G\xC3\xB6tz", "", "", "", "", "", "", "", "", ""}},
        {"no N: FN split at its last blank", "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ann Marie Smith\r\nTEL;VALUE=uri:tel:+1-555\r\nEND:VCARD\r\n",
         {"Smith", "Ann Marie", "", "", "", "", "", "+1-555", "", ""}},
        {"FN of one word", "BEGIN:VCARD\r\nFN:Cher\r\nEND:VCARD\r\n", {"Cher", "", "", "", "", "", "", "", "", ""}},
        {"the first EMAIL, ORG's first part, BDAY",
         "BEGIN:VCARD\r\nN:A;\r\nEMAIL;TYPE=work:a@example.com\r\nEMAIL:b@example.com\r\nORG:Dairy;Sales\r\nBDAY:1961-03-03\r\nEND:VCARD\r\n",
         {"A", "", "", "", "", "", "", "", "", "", "a@example.com", "Dairy", "1961-03-03"}},
        {"group names and unknown properties", "begin:vcard\r\nitem1.TEL:1\r\nX-FOO;BAR=1:x\r\nPHOTO:abc\r\nn:a;b\r\nend:vcard\r\n",
         {"a", "b", "", "", "", "", "", "1", "", ""}},
        {"an agent's card inside is not read",
         "BEGIN:VCARD\r\nN:Boss;\r\nAGENT:\r\nBEGIN:VCARD\r\nN:Aide;\r\nTEL:9\r\nEND:VCARD\r\nTEL:1\r\nEND:VCARD\r\n",
         {"Boss", "", "", "", "", "", "", "1", "", ""}},
    };
    for (const CardCase& test : cases) {
        SCOPED_TRACE(test.what);
        std::vector<Contact> contacts = readVCards(test.card);
        // This must be an ASSERT, since contacts[0] is read next. For the agent's case it also
        // says that the inner card does not become a contact of its own.
        ASSERT_EQ(contacts.size(), 1u);
        EXPECT_EQ(fieldsOf(contacts[0]), test.expected);
    }
    // Cards may follow one another in one text, and an N without any semicolon is still a family
    // name.
    EXPECT_EQ(readVCards("BEGIN:VCARD\r\nN:A\r\nEND:VCARD\r\nBEGIN:VCARD\r\nN:B\r\nEND:VCARD\r\n").size(), 2u);
    // A property outside BEGIN and END makes no contact.
    EXPECT_TRUE(readVCards("N:no card around it\r\n").empty());
}

TEST(VCardWriter, WritesVersion30FoldedAt75OctetsAndReadsBack) {
    Contact contact;
    // The semicolon here and the comma in the given name also separate parts in a vCard, so the
    // writer has to put a backslash before them.
    contact.family = "M\xC3\xBCller; Sons";
    contact.given = "Hans, Jr";
    // Only the second number is set. It has to come back as the second, although a plain card's
    // first TEL is read into phone 1.
    contact.phone[1] = "555-2";
    // After "NOTE:" the 60 x end at octet 65, and eight characters of two octets each carry the
    // line to 81, past the limit of 75, so it must be folded. The line feed has to survive as an
    // escape.
    contact.note = std::string(60, 'x') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9" + "\nend";
    std::string card = writeVCard(contact);
    // Each of the two lines has 11 characters and its CR LF, 26 in all.
    EXPECT_EQ(card.substr(0, 26), "BEGIN:VCARD\r\nVERSION:3.0\r\n");
    EXPECT_NE(card.find("N:M\xC3\xBCller\\; Sons;Hans\\, Jr;;;\r\n"), std::string::npos);
    std::size_t at = 0;
    // Walks the lines as they are written, folds not undone; the length compared with 75 leaves
    // out the CR LF.
    while (at < card.size()) {
        std::size_t end = card.find("\r\n", at);
        // Stops the test when a line has no CR LF. Going on would add 2 to npos, which wraps round
        // to 1, and the walk would start over.
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end - at, 75u);
        // never inside a UTF-8 character
        EXPECT_NE(static_cast<unsigned char>(card[at]) & 0xC0, 0x80);
        at = end + 2;
    }
    std::vector<Contact> back = readVCards(card);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(fieldsOf(back[0]), fieldsOf(contact));
}

TEST(VCardWriter, ALongRunOfBytesThatBeginNoCharacterIsStillFolded) {
    Contact contact;
    // 0x8E has the bit pattern 10xxxxxx, which UTF-8 uses only inside a character. A fold that
    // moves back to where a character begins finds no such place in the run, and still has to cut
    // it.
    contact.family = "A" + std::string(200, '\x8E');
    std::string card = writeVCard(contact);
    std::size_t at = 0;
    while (at < card.size()) {
        std::size_t end = card.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end - at, 75u);
        at = end + 2;
    }
    // Only the number of cards is asked for, not what the name reads back as.
    ASSERT_EQ(readVCards(card).size(), 1u);
}

TEST(Csv, QuotesWhatNeedsItAndReadsItBack) {
    struct Case {
        CsvRecord record;
        std::string line;
    };
    // A comma, a quote, or a line break, even a lone LF, puts the cell in quotes, and a quote
    // inside is doubled. An empty cell is written as nothing between its commas.
    const std::vector<Case> cases = {
        {{"plain", "", "x"}, "plain,,x\r\n"},
        {{"a,b", "say \"hi\"", "two\r\nlines"}, "\"a,b\",\"say \"\"hi\"\"\",\"two\r\nlines\"\r\n"},
        {{"lf\nonly"}, "\"lf\nonly\"\r\n"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(writeCsvRecord(test.record), test.line);
        // The line break inside quotes belongs to the cell, so each text must read back as a
        // single record.
        EXPECT_EQ(readCsv(test.line), std::vector<CsvRecord>{test.record});
    }
    // LF ends a record as CR LF does, an empty line gives no record, and the last record needs no
    // line end.
    EXPECT_EQ(readCsv("a,b\n\nc,d\r\ne,f"), (std::vector<CsvRecord>{{"a", "b"}, {"c", "d"}, {"e", "f"}}));
    // A UTF-8 byte order mark is dropped; kept, it would become part of the first cell.
    EXPECT_EQ(readCsv("\xEF\xBB\xBFx,y\r\n"), (std::vector<CsvRecord>{{"x", "y"}}));
}

class Transfer : public BookTest {};

TEST_F(Transfer, ImportTakesHeaderColumnsInAnyOrderAndCountsWhatDidNotFit) {
    ASSERT_EQ(load(defaultEntry({"Old"})), BOOK_LOADED);
    // The first row has a euro sign, which code page 437 lacks, so it becomes "?" and counts as
    // unmapped. The second has a note but no name and is skipped. The third has a name of 50
    // letters, cut to the 37 the field holds. "last name" finds its field whatever its case.
    writeFile(host("IN.CSV"), "Phone 1,Unknown,last name,First Name,Note\r\n"
                              "555-1,zz,M\xC3\xBCller,Ann \xE2\x82\xAC,\"a, \"\"b\"\"\"\r\n"
                              ",,,,no name here\r\n" +
                                  std::string("9,,") + std::string(50, 'L') + ",,\r\n");
    TransferReport report{};
    ASSERT_EQ(importContacts(&book, "C:\\IN.CSV", &report), TRANSFER_DONE);
    EXPECT_EQ(report.entries, 2);
    EXPECT_EQ(report.cut, 1);
    EXPECT_EQ(report.unmapped, 1);
    EXPECT_EQ(report.skipped, 1);
    EXPECT_EQ(report.leftOut, 1);  // "zz", under a column no field is named by
    // The old entry stays first and the new ones follow in the file's order.
    EXPECT_EQ(read(), defaultEntry({"Old"}) +
                          defaultEntry({"M\x81ller", "Ann ?", "", "", "", "", "", "555-1", "", "a, \"b\""}) +
                          defaultEntry({std::string(37, 'L'), "", "", "", "", "", "", "9"}));
    expectFinderAgrees();
}

TEST_F(Transfer, CsvWithoutHeaderIsReadInLayoutOrder) {
    ASSERT_EQ(load(""), BOOK_LOADED);
    // None of these cells is a field's name, so the row is taken as data and filled in by
    // position.
    writeFile(host("IN.CSV"), "Smith,Ann,1 Elm\r\n");
    TransferReport report{};
    ASSERT_EQ(importContacts(&book, "C:\\IN.CSV", &report), TRANSFER_DONE);
    EXPECT_EQ(read(), defaultEntry({"Smith", "Ann", "1 Elm"}));
}

TEST_F(Transfer, ExportThenImportIntoAnEmptyBookGivesTheSameEntries) {
    // Each entry tries something the formats could lose: a code page letter, a comma and quotes
    // for CSV, a semicolon and backslash for vCard, and a lone second phone that must not move up
    // to the first.
    const std::string entries = defaultEntry({"M\x81ller", "Hans", "1 Elm St", "Oakdale", "OH", "43001", "USA", "555-1", "555-2", "note, \"quoted\""}) +
                                defaultEntry({"Solo", "", "", "", "", "", "", "", "555-9"}) +
                                defaultEntry({"Semi;colon", "Back\\slash", "", "", "", "", "", "1", "", "x"});
    for (const char* file : {"C:\\OUT.VCF", "C:\\OUT.CSV"}) {
        SCOPED_TRACE(file);
        // The book is loaded afresh for each format, then emptied before the import, so what is
        // read at the end can only come from the file.
        ASSERT_EQ(load(entries), BOOK_LOADED);
        TransferReport report{};
        ASSERT_EQ(exportContacts(book, file, &report), TRANSFER_DONE);
        EXPECT_EQ(report.entries, 3);
        ASSERT_EQ(load(""), BOOK_LOADED);
        ASSERT_EQ(importContacts(&book, file, &report), TRANSFER_DONE);
        EXPECT_EQ(report.unmapped, 0);
        EXPECT_EQ(read(), entries);
    }
    // A round trip would also pass if both directions erred alike, so the file itself is checked:
    // 0x81 of the book is written as UTF-8.
    EXPECT_NE(readFile(host("OUT.VCF")).find("N:M\xC3\xBCller;Hans;;;\r\n"), std::string::npos);
}

TEST_F(Transfer, FailuresLeaveTheBookUntouched) {
    const std::string before = defaultEntry({"Old"});
    ASSERT_EQ(load(before), BOOK_LOADED);
    TransferReport report{};
    // The extension is judged before the file is opened: this test writes no IN.TXT, yet the
    // answer is not "unreadable".
    EXPECT_EQ(importContacts(&book, "C:\\IN.TXT", &report), TRANSFER_BAD_FORMAT);
    EXPECT_EQ(importContacts(&book, "C:\\MISSING.VCF", &report), TRANSFER_UNREADABLE);
    // This file can be read but holds no card, which is a result of its own.
    writeFile(host("EMPTY.VCF"), "nothing here\r\n");
    EXPECT_EQ(importContacts(&book, "C:\\EMPTY.VCF", &report), TRANSFER_NO_CONTACTS);
    EXPECT_EQ(exportContacts(book, "C:\\NO\\SUCH\\DIR\\OUT.CSV", &report), TRANSFER_NOT_WRITTEN);
    EXPECT_EQ(read(), before);
}

}  // namespace

namespace {

// A book of its own layout takes e-mail, company and birthday by its fields' names.
TEST_F(Transfer, ADescriptorsOwnFieldsTakeEmailCompanyAndBirthday) {
    // The first 5 is the number of field lines after it, each ending in the field's name. Company
    // stands before E-mail here, so the values must go by name and not by a fixed order.
    const std::string descriptor =
        "QUILD COMPANY RONDELLA DATA FILE\r\n5\r\n24 Last name\r\n16 First name\r\n24 Company\r\n36 E-mail\r\n"
        "10 Birthday\r\n5\r\n0 , 25 , 0\r\n0 , 0 , 0\r\n0 , 0 , 0\r\n0 , 0 , 0\r\n0 , 0 , 0\r\n5\r\n-1\r\n-1\r\n0\r\n0\r\n0\r\n"
        "1\r\nName\r\n0\r\n";
    ASSERT_EQ(load(descriptor), BOOK_LOADED);
    writeFile(host("IN.VCF"), "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Mercer;Greta\r\nORG:Harbour Insurance\r\n"
                              "EMAIL:greta@example.net\r\nBDAY:1978-02-20\r\nEND:VCARD\r\n");
    TransferReport report{};
    ASSERT_EQ(importContacts(&book, "C:\\IN.VCF", &report), TRANSFER_DONE);
    EXPECT_EQ(read(), descriptor + "Mercer\r\nGreta\r\nHarbour Insurance\r\ngreta@example.net\r\n1978-02-20\r\n");
    ASSERT_EQ(exportContacts(book, "C:\\OUT.VCF", &report), TRANSFER_DONE);
    std::string card = readFile(host("OUT.VCF"));
    // Each line is looked for on its own, so the order of the properties in the card is left open.
    for (const char* line : {"EMAIL:greta@example.net\r\n", "ORG:Harbour Insurance\r\n", "BDAY:1978-02-20\r\n"})
        EXPECT_NE(card.find(line), std::string::npos) << line;
}

// What a book has no field for is left out, and counted: the default layout has no
// e-mail, company or birthday, and a CSV row may hold more cells than the layout fields.
TEST_F(Transfer, ValuesWithoutAFieldInTheBookAreCountedAsLeftOut) {
    struct Case {
        const char* file;
        std::string text;
        std::string entry;
        long leftOut;
    };
    // The card loses ORG, EMAIL and BDAY, which makes 3. "Phone" and "Mobile" name no field, so
    // both numbers are left out even though Phone 1 is empty. The last row has twelve cells for
    // ten fields: "extra" counts, the cell with just a blank does not.
    const std::vector<Case> cases = {
        {"C:\\IN.VCF",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Mercer;Greta\r\nORG:Harbour Insurance\r\nEMAIL:greta@example.net\r\n"
         "BDAY:1978-02-20\r\nTEL:555\r\nEND:VCARD\r\n",
         defaultEntry({"Mercer", "Greta", "", "", "", "", "", "555"}), 3},
        {"C:\\IN.CSV", "Last name,Phone,Mobile,Phone 1\r\nMercer,555-1,555-2,\r\n", defaultEntry({"Mercer"}), 2},
        {"C:\\IN.CSV", "Mercer,Greta,,,,,,1,2,a memo,extra, \r\n",
         defaultEntry({"Mercer", "Greta", "", "", "", "", "", "1", "2", "a memo"}), 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        ASSERT_EQ(load(""), BOOK_LOADED);
        // Skips the three characters of "C:\" to get the name host() takes.
        writeFile(host(test.file + 3), test.text);
        TransferReport report{};
        ASSERT_EQ(importContacts(&book, test.file, &report), TRANSFER_DONE);
        EXPECT_EQ(report.leftOut, test.leftOut);
        EXPECT_EQ(read(), test.entry);
    }
}

}  // namespace
