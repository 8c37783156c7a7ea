// Names for the cases of a parameterised test, so a test list and a failure say which
// case it is instead of printing the case record's raw bytes.
#pragma once

#include <cctype>
#include <cstddef>
#include <string>

namespace testing_support {

// The case's number, then its description's letters and digits run together in
// capitalised words ("0_EnterAcceptsTheDefault"); the number keeps two cases with
// the same description apart. At most 60 characters.
inline std::string caseName(std::size_t index, const char* description) {
    std::string name = std::to_string(index) + "_";
    bool wordStart = true;
    for (const char* p = description; *p != '\0' && name.size() < 60; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c < 128 && std::isalnum(c)) {
            name += wordStart ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
    return name;
}

}  // namespace testing_support
