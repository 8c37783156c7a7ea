/*
 * Copies contacts between a book and a vCard or CSV file, the file name's extension choosing the
 * format. Import reads the whole file, turns each card or row into entry values through Converter,
 * drops those without a name and hands the rest to addEntries in one call. Export builds the
 * complete text in memory and then writes it. contactFields links the parts of a contact to the
 * book's fields in both directions, and the TransferReport, reset at the start of each run, counts
 * what was written, cut, left out or skipped.
 */
#include "rndl/transfer.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dos/codepage.h"
#include "dos/codepage_text.h"
#include "dos/dos_names.h"
#include "rndl/book_change.h"
#include "rndl/csv.h"
#include "rndl/vcard.h"

namespace {

// Where each part of a contact goes in a book: the name parts and the list columns by
// the layout, the rest by the field's label.
struct ContactFields {
    // Each number is a field of the book, or negative when the book has no place for that part.
    // Converter::put then counts the value as left out, and utf8Value returns an empty text.
    int family, given, phone[2];
    int street, city, region, postalCode, country, note, email, organization, birthday;
};

// Compares whole labels without regard to case; if two fields share a label, the first one is
// used.
int fieldLabelled(const PhoneBook& book, const char* label) {
    for (int i = 0; i < book.layout.fields.fieldCount; ++i) {
        if (dos::sameTextAnyCase(book.label[i], label)) return i;
    }
    return -1;
}

ContactFields contactFields(const PhoneBook& book) {
    const PhoneBookLayout& layout = book.layout;
    ContactFields f{};
    f.family = fieldAtRecordOffset(book, layout.name.primaryOffset);
    f.given = layout.name.secondaryOffset < 0 ? -1 : fieldAtRecordOffset(book, layout.name.secondaryOffset);
    f.phone[0] = layout.columns.column1Offset < 0 ? -1 : fieldAtRecordOffset(book, layout.columns.column1Offset);
    f.phone[1] = layout.columns.column2Offset < 0 ? -1 : fieldAtRecordOffset(book, layout.columns.column2Offset);
    f.street = fieldLabelled(book, "Street");
    f.city = fieldLabelled(book, "City");
    f.region = fieldLabelled(book, "State");
    f.postalCode = fieldLabelled(book, "ZIP code");
    f.country = fieldLabelled(book, "Country");
    f.note = fieldLabelled(book, "Note");
    f.email = fieldLabelled(book, "E-mail");
    // The second spelling is tried only when the first is not there, so in a book with both labels
    // "E-mail" gets the address.
    if (f.email < 0) f.email = fieldLabelled(book, "Email");
    f.organization = fieldLabelled(book, "Company");
    if (f.organization < 0) f.organization = fieldLabelled(book, "Organization");
    f.birthday = fieldLabelled(book, "Birthday");
    return f;
}

// A UTF-8 book keeps the text in UTF-8: control characters as blanks, a byte that is
// no UTF-8 as "?" (counted), at most capacity characters.
std::string fittedUtf8(const std::string& text, std::size_t capacity, long* unmapped) {
    // The capacity counts characters, not bytes: three two-byte letters fill a capacity of 3 and
    // take 6 bytes. A character is therefore never split at the cut.
    std::string out;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size() && characters < capacity; ++characters) {
        char32_t codePoint = 0;
        int length = dos::decodeUtf8(text.data() + at, text.size() - at, &codePoint);
        // Length 0 means that no valid character starts here. Only one byte is passed over, so
        // reading can pick up again at the next valid one.
        if (length == 0) {
            out.push_back('?');
            ++*unmapped;
            ++at;
        } else if (codePoint < 32) {
            out.push_back(' ');
            ++at;
        } else {
            out.append(text, at, static_cast<std::size_t>(length));
            at += static_cast<std::size_t>(length);
        }
    }
    return out;
}

struct Converter {
    const PhoneBook& book;
    TransferReport* report;

    // A UTF-8 text into field i, cut to what the field takes; a UTF-8 book gets it in
    // UTF-8 too.
    void put(EntryValues& values, Utf8Values& utf8, int field, const std::string& text) {
        if (field < 0 || field >= book.layout.fields.fieldCount) {
            // said in the report, so that a value the book cannot hold is not lost unseen
            if (!trimmedBlanks(text).empty()) ++report->leftOut;
            return;
        }
        long lacking = 0;
        // The code page 437 value is made for a UTF-8 book too, because hasName looks at it and
        // addEntries takes both forms.
        std::string cp437 = dos::cp437OfUtf8(text.data(), text.size(), &lacking);
        // A character that code page 437 lacks is no loss in a UTF-8 book, which keeps it in the
        // other copy; there only invalid bytes count as unmapped.
        if (book.utf8) {
            long invalid = 0;
            utf8.field[field] = fittedUtf8(text, static_cast<std::size_t>(fieldCapacity(book, field)), &invalid);
            report->unmapped += invalid;
        } else {
            report->unmapped += lacking;
        }
        // Line breaks and tabs would upset a field shown on one row, so control characters become
        // blanks.
        for (char& c : cp437) {
            if (static_cast<unsigned char>(c) < 32) c = ' ';
        }
        std::size_t capacity = static_cast<std::size_t>(fieldCapacity(book, field));
        // One byte is one character in code page 437, so the size compares directly with the
        // capacity. The report counts shortened values, not lost characters.
        if (cp437.size() > capacity) {
            cp437.resize(capacity);
            ++report->cut;
        }
        std::snprintf(values.field[field], fieldValueSize, "%s", cp437.c_str());
    }
};

// A field's text for a file outside: a UTF-8 book's own bytes, else the code page
// 437 value in UTF-8.
struct EntryTexts {
    const PhoneBook& book;
    int entry;
    EntryValues values;
};

std::string utf8Value(const EntryTexts& texts, int field) {
    if (field < 0) return "";
    // A UTF-8 book's text is read from the entry itself, as its code page 437 values may lack
    // characters the book holds.
    if (texts.book.utf8) return fieldTextUtf8(texts.book, texts.entry, field);
    return dos::utf8OfCp437(texts.values.field[field], std::strlen(texts.values.field[field]));
}

// Looks at the converted values, so it judges what would really be stored. A name part without a
// field in the book cannot count.
bool hasName(const PhoneBook& book, const EntryValues& values) {
    ContactFields f = contactFields(book);
    return (f.family >= 0 && values.field[f.family][0] != '\0') || (f.given >= 0 && values.field[f.given][0] != '\0');
}

void contactValues(const PhoneBook& book, const Contact& contact, Converter& convert, EntryValues& values,
                   Utf8Values& utf8) {
    ContactFields f = contactFields(book);
    // Parts without a field stay empty this way. The UTF-8 values are not cleared here, so the
    // caller passes a fresh set for each contact.
    std::memset(&values, 0, sizeof values);
    convert.put(values, utf8, f.family, contact.family);
    convert.put(values, utf8, f.given, contact.given);
    convert.put(values, utf8, f.street, contact.street);
    convert.put(values, utf8, f.city, contact.city);
    convert.put(values, utf8, f.region, contact.region);
    convert.put(values, utf8, f.postalCode, contact.postalCode);
    convert.put(values, utf8, f.country, contact.country);
    convert.put(values, utf8, f.phone[0], contact.phone[0]);
    convert.put(values, utf8, f.phone[1], contact.phone[1]);
    convert.put(values, utf8, f.note, contact.note);
    convert.put(values, utf8, f.email, contact.email);
    convert.put(values, utf8, f.organization, contact.organization);
    convert.put(values, utf8, f.birthday, contact.birthday);
}

Contact entryContact(const PhoneBook& book, const EntryTexts& texts) {
    ContactFields f = contactFields(book);
    Contact contact;
    contact.family = utf8Value(texts, f.family);
    contact.given = utf8Value(texts, f.given);
    contact.street = utf8Value(texts, f.street);
    contact.city = utf8Value(texts, f.city);
    contact.region = utf8Value(texts, f.region);
    contact.postalCode = utf8Value(texts, f.postalCode);
    contact.country = utf8Value(texts, f.country);
    contact.phone[0] = utf8Value(texts, f.phone[0]);
    contact.phone[1] = utf8Value(texts, f.phone[1]);
    contact.note = utf8Value(texts, f.note);
    contact.email = utf8Value(texts, f.email);
    contact.organization = utf8Value(texts, f.organization);
    contact.birthday = utf8Value(texts, f.birthday);
    return contact;
}

// Each column's field: the header's labels when the first record names at least one
// field, else the layout's order.
std::vector<int> csvColumns(const PhoneBook& book, const CsvRecord& first, bool* header) {
    std::vector<int> columns;
    *header = false;
    // One cell that matches a label makes the whole record a header. Its other cells keep -1, and
    // the values under them are counted as left out.
    for (const std::string& cell : first) {
        int field = fieldLabelled(book, trimmedBlanks(cell).c_str());
        columns.push_back(field);
        if (field >= 0) *header = true;
    }
    if (*header) return columns;
    columns.clear();
    // Goes up to the largest number of fields a book can have, not this book's own; put turns away
    // the columns past the last field and counts them if they hold text.
    for (int i = 0; i < maxFieldCount; ++i) columns.push_back(i);
    return columns;
}

// False when the file cannot be opened or the host failed a read: a contacts file cut
// short is not imported as if it were all there.
bool readWholeFile(const char* fileName, std::string* text) {
    dos::FileHandle file{dos::openFile(fileName, "rb")};
    if (!file) return false;
    char block[64 * 1024];
    for (;;) {
        int got = dos::readBytes(file.get(), block, sizeof block);
        // Asked before the length is looked at, because a failed read can also come back short and
        // would pass for the end of the file.
        if (dos::fileReadFailed(file.get())) return false;
        if (got > 0) text->append(block, static_cast<std::size_t>(got));
        // A block that is not full is the last one. A file of exactly 128 KB fills two blocks and
        // ends with a third read that brings nothing.
        if (got < static_cast<int>(sizeof block)) return true;
    }
}

bool writeWholeFile(const char* fileName, const std::string& text) {
    dos::FileHandle file{dos::openFileReplacing(fileName)};
    if (!file) return false;
    if (!dos::writeAll(file.get(), text.data(), text.size())) return false;
    // release gives the file up to closeFile, so it is closed once and the result can be checked:
    // data still buffered may fail to be written only at the close.
    return dos::closeFile(file.release()) == 0;
}

}  // namespace

TransferFormat transferFormatOf(const char* fileName) {
    const char* dot = std::strrchr(fileName, '.');
    const char* separator = std::strrchr(fileName, '\\');
    const char* slash = std::strrchr(fileName, '/');
    // The dot must belong to the file's own name: in "OLD.CSV\LIST" it comes before the separator,
    // so the format is unknown, while "LIST.csv" is CSV.
    if (!dot || (separator && separator > dot) || (slash && slash > dot)) return FORMAT_UNKNOWN;
    if (dos::sameTextAnyCase(dot, ".VCF")) return FORMAT_VCARD;
    if (dos::sameTextAnyCase(dot, ".CSV")) return FORMAT_CSV;
    return FORMAT_UNKNOWN;
}

int importContacts(PhoneBook* book, const char* fileName, TransferReport* report) {
    *report = TransferReport{};
    TransferFormat format = transferFormatOf(fileName);
    if (format == FORMAT_UNKNOWN) return TRANSFER_BAD_FORMAT;
    std::string text;
    if (!readWholeFile(fileName, &text)) return TRANSFER_UNREADABLE;

    Converter convert{*book, report};
    std::vector<EntryValues> entries;
    std::vector<Utf8Values> utf8Entries;
    // Adds to both vectors or to neither, as addEntries gets them side by side and the same index
    // must mean the same contact.
    auto take = [&](const EntryValues& values, const Utf8Values& utf8) {
        if (hasName(*book, values)) {
            entries.push_back(values);
            utf8Entries.push_back(utf8);
        } else {
            ++report->skipped;
        }
    };
    if (format == FORMAT_VCARD) {
        for (const Contact& contact : readVCards(text)) {
            EntryValues values;
            Utf8Values utf8;
            contactValues(*book, contact, convert, values, utf8);
            take(values, utf8);
        }
    } else {
        std::vector<CsvRecord> records = readCsv(text);
        bool header = false;
        // A file without records has no first one to look at, so it gets no columns and ends as
        // having no contacts.
        std::vector<int> columns = records.empty() ? std::vector<int>{} : csvColumns(*book, records[0], &header);
        // A header is not a contact, so the rows then start at 1. Cells beyond the known columns
        // go to put with -1 and are counted if they hold text.
        for (std::size_t r = header ? 1 : 0; r < records.size(); ++r) {
            EntryValues values;
            Utf8Values utf8;
            std::memset(&values, 0, sizeof values);
            for (std::size_t c = 0; c < records[r].size(); ++c)
                convert.put(values, utf8, c < columns.size() ? columns[c] : -1, records[r][c]);
            take(values, utf8);
        }
    }
    if (entries.empty()) return TRANSFER_NO_CONTACTS;
    // All entries go in with one call, and the report gets their number only after it has
    // succeeded.
    int written = addEntries(book, entries.data(), static_cast<int>(entries.size()), utf8Entries.data());
    if (written != CHANGE_WRITTEN && written != CHANGE_WRITTEN_AFTER_RELOAD) return TRANSFER_NOT_WRITTEN;
    report->entries = static_cast<long>(entries.size());
    return TRANSFER_DONE;
}

int exportContacts(const PhoneBook& book, const char* fileName, TransferReport* report) {
    *report = TransferReport{};
    TransferFormat format = transferFormatOf(fileName);
    if (format == FORMAT_UNKNOWN) return TRANSFER_BAD_FORMAT;
    std::string text;
    if (format == FORMAT_CSV) {
        CsvRecord header;
        // The labels in the first record let csvColumns find the fields again by name when the
        // file is imported. The rows below follow the same field order, so the two loops must stay
        // alike.
        for (int i = 0; i < book.layout.fields.fieldCount; ++i) header.push_back(dos::utf8OfCp437(book.label[i], std::strlen(book.label[i])));
        text += writeCsvRecord(header);
    }
    // Goes by entry number, not by the ordered list, so the file does not follow the order on the
    // screen and needs no finished order.
    for (int i = 0; i < entryCount(book); ++i) {
        EntryTexts texts{book, i, {}};
        readEntryValues(book, i, &texts.values);
        if (format == FORMAT_VCARD) {
            text += writeVCard(entryContact(book, texts));
        } else {
            CsvRecord record;
            for (int f = 0; f < book.layout.fields.fieldCount; ++f) record.push_back(utf8Value(texts, f));
            text += writeCsvRecord(record);
        }
    }
    // The file is opened for replacing only now, with the whole text ready, so an existing one
    // stays untouched while the entries are converted.
    if (!writeWholeFile(fileName, text)) return TRANSFER_NOT_WRITTEN;
    report->entries = entryCount(book);
    return TRANSFER_DONE;
}
