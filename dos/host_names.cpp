#include "dos/host_names.h"

#include "dos/codepage.h"
#include "dos/host_text.h"

namespace dos {

namespace {

constexpr char standIn = '?';

bool carriesOver(unsigned char byte) { return byte >= 32 && byte != standIn; }

}  // namespace

bool dosNameFromHost(const std::string& hostName, std::string& dosName) {
    dosName.clear();
    bool exact = true;
    auto take = [&](int byte) {
        if (byte < 0 || !carriesOver(static_cast<unsigned char>(byte))) {
            dosName.push_back(standIn);
            exact = false;
        } else {
            dosName.push_back(static_cast<char>(byte));
        }
    };
    if (!hostSpeaksUtf8()) {
        for (char c : hostName) take(static_cast<unsigned char>(c));
        return exact;
    }
    std::size_t at = 0;
    while (at < hostName.size()) {
        char32_t codePoint;
        int used = decodeUtf8(hostName.data() + at, hostName.size() - at, &codePoint);
        if (used == 0) {
            take(-1);
            ++at;
            continue;
        }
        at += static_cast<std::size_t>(used);
        if (codePoint < 0x80) {
            take(static_cast<int>(codePoint));
            continue;
        }
        // Only a character that comes back as itself: the symbols the PC shows for
        // control codes and the look-alikes the code page borrows (beta for sharp s)
        // would be created under another name.
        int byte = unicodeToCp437(codePoint);
        bool returns = byte >= 0x80 && cp437ToUnicode(static_cast<unsigned char>(byte)) == codePoint;
        take(returns ? byte : -1);
    }
    return exact;
}

bool hostNameFromDos(const std::string& dosName, std::string& hostName) {
    hostName.clear();
    for (char c : dosName)
        if (!carriesOver(static_cast<unsigned char>(c))) return false;
    hostName = textToHost(dosName.c_str());
    return true;
}

}  // namespace dos
