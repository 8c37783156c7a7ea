// Arbitrary bytes as host names and host text, under a UTF-8 locale and without one:
// a DOS form is never longer and never holds a control code; an exact one leads back to
// the very host name, any other holds a "?" and names no file; code page 437 text
// comes back byte for byte from its host form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dos/codepage.h"
#include "dos/host_names.h"
#include "dos/host_text.h"

namespace {

void checkName(const std::string& host) {
    std::string dosName, back;
    bool exact = dos::dosNameFromHost(host, dosName);
    if (dosName.size() > host.size()) std::abort();
    for (char c : dosName)
        if (static_cast<unsigned char>(c) < 32) std::abort();
    bool hasStandIn = dosName.find('?') != std::string::npos;
    if (exact == hasStandIn) std::abort();
    bool reachable = dos::hostNameFromDos(dosName, back);
    if (reachable != exact) std::abort();
    if (exact && back != host) std::abort();
}

void checkText(const std::string& text) {
    std::string fromHost = dos::textFromHost(text.c_str());
    if (fromHost.size() > text.size()) std::abort();
    if (dos::textFromHost(dos::textToHost(text.c_str()).c_str()) != text) std::abort();
}

void checkDecoder(const std::uint8_t* data, std::size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    for (std::size_t at = 0; at < size;) {
        char32_t codePoint = 0;
        int used = dos::decodeUtf8(text + at, size - at, &codePoint);
        if (used < 0 || used > 4 || static_cast<std::size_t>(used) > size - at) std::abort();
        if (used > 0) {
            char again[4];
            if (dos::encodeUtf8(codePoint, again) != used || std::memcmp(again, text + at, used) != 0) std::abort();
        }
        at += used > 0 ? static_cast<std::size_t>(used) : 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkDecoder(data, size);
    // a C string and a name: no NUL, and for a name no "/"
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.substr(0, text.find('\0'));
    std::string name = text.substr(0, text.find('/'));
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    for (const char* lang : {"C.UTF-8", "C"}) {
        setenv("LANG", lang, 1);
        dos::rereadHostLocale();
        checkName(name);
        checkText(text);
    }
    return 0;
}
