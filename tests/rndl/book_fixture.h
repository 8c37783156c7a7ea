// A phone book on a temporary drive C:, and the name finder's own reading of a file,
// line by line, to hold every book the manager writes against.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dos/files.h"
#include "dos/screen.h"
#include "dos/screen_host.h"
#include "finder/phone_book.h"
#include "rndl/book.h"
#include "tests/dos/temp_drive.h"
#include "tests/support/sandbox.h"

namespace rndl_test {

// "Last\nFirst\n..." for the ten fields of the default layout, with the line end given.
inline std::string defaultEntry(const std::vector<std::string>& fields, const std::string& lineEnd = "\r\n") {
    std::string bytes;
    for (int i = 0; i < 10; ++i) bytes += (i < static_cast<int>(fields.size()) ? fields[i] : "") + lineEnd;
    return bytes;
}

// Every entry as the name finder reads it: the record's fields in order.
inline std::vector<std::vector<std::string>> finderEntries(const std::string& dosName) {
    std::vector<std::vector<std::string>> entries;
    dos::FileHandle file{dos::openFile(dosName.c_str(), "rb")};
    if (!file) return entries;
    if (readDescriptor(file.get()) >= 0) {
        EntryRecord record{};
        while (readEntry(file.get(), &record) == 1) {
            std::vector<std::string> fields;
            for (int i = 0; i < layoutInForce.fields.fieldCount; ++i)
                fields.push_back(record.text + layoutInForce.fields.offset[i]);
            entries.push_back(fields);
        }
    }
    return entries;
}

// The book's entries in file order, as the manager holds them.
inline std::vector<std::vector<std::string>> bookEntries(const PhoneBook& book) {
    std::vector<std::vector<std::string>> entries;
    for (int i = 0; i < entryCount(book); ++i) {
        EntryValues values;
        readEntryValues(book, i, &values);
        std::vector<std::string> fields;
        for (int f = 0; f < book.layout.fields.fieldCount; ++f) fields.push_back(values.field[f]);
        entries.push_back(fields);
    }
    return entries;
}

inline std::vector<std::string> listedFirstFields(const PhoneBook& book) {
    std::vector<std::string> names;
    for (std::uint32_t e : book.sorted) {
        EntryValues values;
        readEntryValues(book, static_cast<int>(e), &values);
        names.push_back(values.field[0]);
    }
    return names;
}

inline void setValues(EntryValues* values, const std::vector<std::string>& fields) {
    for (int i = 0; i < maxFieldCount; ++i)
        std::snprintf(values->field[i], fieldValueSize, "%s", i < static_cast<int>(fields.size()) ? fields[i].c_str() : "");
}

class BookTest : public dos_testing::TempDriveTest {
protected:
    void SetUp() override {
        TempDriveTest::SetUp();
        dos::screenReset();
    }
    void TearDown() override {
        releaseBook(&book);
        TempDriveTest::TearDown();
    }
    std::string host(const std::string& name = "BOOK.PBK") { return c + "/" + name; }
    void write(const std::string& bytes, const std::string& name = "BOOK.PBK") {
        testing_support::writeFile(host(name), bytes);
    }
    std::string read(const std::string& name = "BOOK.PBK") { return testing_support::readFile(host(name)); }
    int load(const std::string& bytes) {
        write(bytes);
        releaseBook(&book);
        return loadBook("C:\\BOOK.PBK", &book);
    }
    // What the file holds is what the book holds, entry for entry.
    void expectFinderAgrees() {
        EXPECT_EQ(finderEntries("C:\\BOOK.PBK"), bookEntries(book));
    }

    PhoneBook book{};
};

}  // namespace rndl_test
