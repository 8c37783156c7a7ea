#include "command/search_path.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "command/command_line.h"
#include "command/environment.h"
#include "dos/dos_names.h"
#include "dos/files.h"

namespace command {

namespace {

std::string bootPath;  // what AUTOEXEC.BAT sets
// AUTOEXEC.BAT is read when a search first needs it: a line of internal commands
// (COMMAND /C ECHO hi) never looks for it.
bool bootPathTaken = false;

// Takes the keyword (letter case aside) off the front when a blank, "=" or the end
// follows it.
bool takeWord(const char*& text, const char* word) {
    std::size_t length = std::strlen(word);
    for (std::size_t i = 0; i < length; ++i) {
        if (dos::upperAscii(text[i]) != word[i]) {
            return false;
        }
    }
    char after = text[length];
    if (after != '\0' && after != '=' && !isBlank(after)) {
        return false;
    }
    text += length;
    return true;
}

}  // namespace

bool isDosSearchPath(const char* path) {
    if (path == nullptr || path[0] == '\0') {
        return false;
    }
    for (const char* at = path; *at != '\0';) {
        // the host's PATH holds host directories, all of them beginning with "/"
        if (*at == '/') {
            return false;
        }
        const char* end = std::strchr(at, ';');
        if (end == nullptr) {
            break;
        }
        at = end + 1;
    }
    return true;
}

bool pathFromAutoexecLine(const char* line, char* out, std::size_t size) {
    const char* at = line;
    while (isBlank(*at)) {
        ++at;
    }
    if (*at == '@') {
        ++at;
    }
    if (takeWord(at, "SET")) {
        while (isBlank(*at)) {
            ++at;
        }
    }
    if (!takeWord(at, "PATH")) {
        return false;
    }
    while (isBlank(*at) || *at == '=') {
        ++at;
    }
    std::snprintf(out, size, "%s", at);
    trimLine(out);
    dos::upperCaseAscii(out);
    // "PATH ;" clears the path
    if (std::strcmp(out, ";") == 0) {
        out[0] = '\0';
    }
    return true;
}

const char* searchPath() {
    const char* path = environmentValue("PATH");
    if (isDosSearchPath(path)) {
        return path;
    }
    if (!bootPathTaken) {
        takeSearchPathFromAutoexec();
    }
    return bootPath.c_str();
}

void forgetBootPath() {
    bootPath.clear();
    bootPathTaken = true;
}

void takeSearchPathFromAutoexec() {
    bootPathTaken = true;
    bootPath.clear();
    dos::FileHandle file(dos::openFile("C:\\AUTOEXEC.BAT", "r"));
    if (!file) {
        return;
    }
    char line[lineSize];
    char path[lineSize];
    bool found = false;
    while (dos::readLine(file.get(), line, sizeof line) != nullptr) {
        char value[lineSize];
        if (pathFromAutoexecLine(line, value, sizeof value)) {
            std::snprintf(path, sizeof path, "%s", value);
            found = true;
        }
    }
    if (found) {
        bootPath = path;
    }
}

}  // namespace command
