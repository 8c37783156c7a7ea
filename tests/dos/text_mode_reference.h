// The text-mode translation written out plainly, to check the file reader against.
#pragma once

#include <string>

namespace dos_testing {

// What text mode makes of bytes: CR LF to LF, nothing from a Ctrl-Z on.
inline std::string textOf(const std::string& bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == 26) break;
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        out += bytes[i];
    }
    return out;
}

}  // namespace dos_testing
