// The host's locale for one test: LC_ALL, LC_CTYPE and LANG as given (null: unset),
// read again by the layer; the old settings come back when the object goes.
#pragma once

#include <cstdlib>
#include <string>

#include "dos/host_text.h"

namespace dos_testing {

class ScopedLocale {
public:
    explicit ScopedLocale(const char* lcAll, const char* lcCtype = nullptr, const char* lang = nullptr) {
        const char* values[] = {lcAll, lcCtype, lang};
        for (int i = 0; i < 3; ++i) {
            const char* old = std::getenv(names[i]);
            had[i] = old != nullptr;
            if (old) saved[i] = old;
            put(names[i], values[i]);
        }
        dos::rereadHostLocale();
    }
    ~ScopedLocale() {
        for (int i = 0; i < 3; ++i) put(names[i], had[i] ? saved[i].c_str() : nullptr);
        dos::rereadHostLocale();
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    static void put(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    const char* names[3] = {"LC_ALL", "LC_CTYPE", "LANG"};
    bool had[3] = {};
    std::string saved[3];
};

// The usual settings of a test: a UTF-8 host, or one without a locale.
struct Utf8Host : ScopedLocale {
    Utf8Host() : ScopedLocale(nullptr, nullptr, "C.UTF-8") {}
};
struct PlainHost : ScopedLocale {
    PlainHost() : ScopedLocale(nullptr, nullptr, nullptr) {}
};

}  // namespace dos_testing
