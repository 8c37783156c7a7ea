/*
 * Delivers printed text as UTF-8, either to the end of a file or to a host program's input, chosen
 * by the first non-blank character of DOS_PRN, which is looked up anew on each call.
 */
#include "dos/printer.h"

#include <string>

#include "dos/codepage_text.h"
#include "dos/environment.h"
#include "dos/files.h"
#include "dos/host_program.h"

namespace dos {

namespace {

const char* settingIn(const char* value) {
    while (value && (*value == ' ' || *value == '\t')) ++value;
    return value && *value ? value : nullptr;
}

const char* printerSetting() { return settingIn(getEnvironmentValue("DOS_PRN")); }

bool appendToFile(const char* dosPath, const std::string& text) {
    FileHandle file{openFile(dosPath, "ab")};
    if (!file) return false;
    int length = static_cast<int>(text.size());
    bool written = text.empty() || writeBytes(file.get(), text.data(), length) == length;
    // The close stands first so that it runs even after a short write; a failing close also counts
    // as a failed print.
    return closeFile(file.release()) == 0 && written;
}

}  // namespace

bool printerInstalled() { return printerSetting() != nullptr; }

bool printText(const char* text, std::size_t length) {
    const char* setting = printerSetting();
    if (!setting || (!text && length > 0)) return false;
    std::string utf8 = utf8OfCp437(text ? text : "", length);
    // appendToFile takes the length as an int, which a larger size would overflow.
    if (utf8.size() > 0x7FFFFFFF) return false;
    if (setting[0] != '|') return appendToFile(setting, utf8);
    // The program's words as the host's environment spells them.
    std::vector<std::string> words = hostCommandWords(settingIn(hostEnvironmentValue("DOS_PRN")) + 1);
    return !words.empty() && runHostProgram(words, utf8) == 0;
}

}  // namespace dos
