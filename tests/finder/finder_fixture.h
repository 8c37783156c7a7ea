// Shared helpers of the finder's tests: data files on a temporary directory, opened
// as the finder opens them, and the text screen read back row by row.
#pragma once

#include <string>

#include "dos/files.h"
#include "dos/screen.h"
#include "dos/screen_host.h"
#include "tests/support/sandbox.h"

namespace finder_test {

// A data file with exactly these bytes, opened for reading in binary mode.
class DataFile {
public:
    explicit DataFile(const std::string& bytes) {
        path_ = dir_ / "BOOK.PBK";
        testing_support::writeFile(path_, bytes);
        file_.reset(dos::openFile(path_.c_str(), "rb"));
    }
    dos::DosFile* get() const { return file_.get(); }

private:
    testing_support::TempDir dir_;
    std::string path_;
    dos::FileHandle file_;
};

// Row of the screen (1 to 25) as text, trailing blanks dropped.
inline std::string screenRow(int row) {
    std::string text;
    for (int column = 1; column <= dos::screenColumns; ++column) {
        text += static_cast<char>(dos::screenCell(column, row) & 0xFF);
    }
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

inline int screenAttribute(int column, int row) { return dos::screenCell(column, row) >> 8; }

// The whole screen, rows ended by LF, trailing empty rows dropped.
inline std::string screenText() {
    std::string text;
    for (int row = 1; row <= dos::screenRows; ++row) text += screenRow(row) + "\n";
    while (text.size() >= 2 && text.compare(text.size() - 2, 2, "\n\n") == 0) text.pop_back();
    if (text == "\n") text.clear();
    return text;
}

// n lines of an entry in the default layout: ten fields.
inline std::string defaultEntry(const std::string& last, const std::string& first,
                                const std::string& column1 = "", const std::string& column2 = "") {
    return last + "\r\n" + first + "\r\n" + "street\r\ncity\r\nstate\r\nzip\r\ncountry\r\n" +
           column1 + "\r\n" + column2 + "\r\nnote\r\n";
}

}  // namespace finder_test
