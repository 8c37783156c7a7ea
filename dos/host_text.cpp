/*
 * Converts strings between the host's character set and code page 437, leaving the bytes alone
 * unless the locale names UTF-8. That decision is made on first use and cached in hostCharset,
 * which the conversions consult through hostSpeaksUtf8. argumentsFromHost builds on textFromHost
 * to rewrite argv in place.
 */
#include "dos/host_text.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dos/codepage.h"
#include "dos/codepage_text.h"

namespace dos {

namespace {

enum class Charset { undecided, utf8, bytes };
Charset hostCharset = Charset::undecided;

// The codeset of a locale name is what stands between its "." and its "@" (if any);
// "UTF-8", "utf8" and "Utf-8" all name the same one.
bool namesUtf8(const char* locale) {
    const char* dot = std::strchr(locale, '.');
    if (!dot) return false;
    char folded[8];
    std::size_t length = 0;
    for (const char* c = dot + 1; *c && *c != '@'; ++c) {
        if (*c == '-' || *c == '_') continue;
        // A folded name of eight or more characters, such as "iso885915", cannot be "utf8", so the
        // scan stops before the buffer overruns.
        if (length + 1 >= sizeof folded) return false;
        folded[length++] = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    }
    folded[length] = '\0';
    return std::strcmp(folded, "utf8") == 0;
}

Charset decideCharset() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first non-empty variable decides even when it does not name UTF-8: LC_ALL=C wins
        // over LANG=de_DE.utf8.
        if (value && *value) return namesUtf8(value) ? Charset::utf8 : Charset::bytes;
    }
    return Charset::bytes;
}

}  // namespace

bool hostSpeaksUtf8() {
    if (hostCharset == Charset::undecided) hostCharset = decideCharset();
    return hostCharset == Charset::utf8;
}

void rereadHostLocale() { hostCharset = decideCharset(); }

std::string textFromHost(const char* hostText) {
    if (!hostText) return {};
    std::size_t length = std::strlen(hostText);
    if (!hostSpeaksUtf8()) return std::string(hostText, length);
    std::string text;
    text.reserve(length);
    std::size_t at = 0;
    while (at < length) {
        char32_t codePoint;
        int used = decodeUtf8(hostText + at, length - at, &codePoint);
        if (used <= 1) {
            // ASCII, or a byte that is no UTF-8 and so stands for itself
            text.push_back(hostText[at++]);
            continue;
        }
        int byte = unicodeToCp437(codePoint);
        text.push_back(byte < 0 ? '?' : static_cast<char>(byte));
        // Skips the whole character: "ü" is read as the bytes C3 BC and written as the single byte
        // 81 hex.
        at += static_cast<std::size_t>(used);
    }
    return text;
}

std::string textToHost(const char* dosText) {
    if (!dosText) return {};
    if (!hostSpeaksUtf8()) return dosText;
    return utf8OfCp437(dosText, std::strlen(dosText));
}

void argumentsFromHost(int argc, char** argv) {
    static bool done = false;
    if (done || !argv) return;
    // Set before the locale check, so the first call with an argv counts even when it converts
    // nothing.
    done = true;
    if (!hostSpeaksUtf8()) return;
    for (int i = 0; i < argc && argv[i]; ++i) {
        std::string dosForm = textFromHost(argv[i]);
        // The old length bounds the write, as the space beyond it may belong to the next argument.
        std::snprintf(argv[i], std::strlen(argv[i]) + 1, "%s", dosForm.c_str());
    }
}

}  // namespace dos
