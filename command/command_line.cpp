/*
 * Cuts a line in two steps. splitCommandLine takes the command's name off the front and keeps the
 * rest as one trimmed text, which commands such as IF and FOR read for themselves; splitArguments
 * breaks such a text into words and switches. Both copy into fixed buffers that the caller owns
 * and cut what is too long.
 */
#include "command/command_line.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace command {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

void trimLine(char* line) {
    std::size_t length = std::strlen(line);
    // The end goes first, so a line of nothing but blanks is already empty when the front is
    // looked at.
    while (length > 0 && (isBlank(line[length - 1]) || line[length - 1] == '\r' || line[length - 1] == '\n')) {
        line[--length] = '\0';
    }
    std::size_t start = 0;
    while (isBlank(line[start])) {
        ++start;
    }
    if (start > 0) {
        // The ranges overlap, hence memmove; the extra 1 takes the closing NUL along.
        std::memmove(line, line + start, length - start + 1);
    }
}

namespace {

// The internal commands that DOS lets a "\" or "." follow without a blank.
constexpr const char* namesBeforePath[] = {"CHDIR", "MKDIR", "RMDIR", "ECHO", "CD", "MD", "RD", "DIR"};

bool startsWithName(const char* word, std::size_t wordLength, const char* name) {
    std::size_t nameLength = std::strlen(name);
    // A word no longer than the name has no character after it to test, so plain "CD" is left to
    // the ordinary rule.
    if (wordLength <= nameLength) {
        return false;
    }
    for (std::size_t i = 0; i < nameLength; ++i) {
        if (std::toupper(static_cast<unsigned char>(word[i])) != name[i]) {
            return false;
        }
    }
    return word[nameLength] == '\\' || word[nameLength] == '.';
}

void copyPart(char* out, std::size_t size, const char* from, std::size_t length) {
    std::snprintf(out, size, "%.*s", static_cast<int>(length < size ? length : size - 1), from);
}

}  // namespace

void splitCommandLine(const char* line, CommandLine* out) {
    const char* start = line;
    while (isBlank(*start)) {
        ++start;
    }
    std::size_t wordLength = 0;
    // A program named by its host path ("/usr/bin/tr") is one word, slashes and all;
    // "/X" alone is a switch with no command in front.
    std::size_t whole = 0;
    while (start[whole] != '\0' && !isBlank(start[whole]) && start[whole] != '\r' && start[whole] != '\n') {
        ++whole;
    }
    // Three characters still leave room for "/-Y", so a host path needs at least four. For "/W"
    // the loop below stops at once, and the name stays empty.
    bool hostProgram = start[0] == '/' && whole > 3;
    while (hostProgram ? wordLength < whole
                       : start[wordLength] != '\0' && !isBlank(start[wordLength]) && start[wordLength] != '/' &&
                             start[wordLength] != '=' && start[wordLength] != '\r' && start[wordLength] != '\n') {
        ++wordLength;
    }
    std::size_t nameLength = wordLength;
    // "CD.." is one word up to here; the name is cut back to "CD" and ".." becomes the arguments.
    for (const char* name : namesBeforePath) {
        if (startsWithName(start, wordLength, name)) {
            nameLength = std::strlen(name);
            break;
        }
    }
    // "ECHO." is a command of its own, the dot in place of the blank: it writes what
    // follows, even nothing, where "ECHO ." writes the dot
    if (startsWithName(start, wordLength, "ECHO") && start[4] == '.') {
        nameLength = 5;
    }
    copyPart(out->name, sizeof out->name, start, nameLength);
    // The character that ended the name stays with the arguments: "DIR/W" leaves "/W", and
    // "PATH=C:\DOS" leaves "=C:\DOS".
    copyPart(out->arguments, sizeof out->arguments, start + nameLength, std::strlen(start + nameLength));
    trimLine(out->arguments);
}

namespace {

bool isSwitch(const char* word, std::size_t length) {
    if (word[0] != '/') {
        return false;
    }
    return length == 2 || (length == 3 && word[1] == '-');
}

}  // namespace

void splitArguments(const char* text, Arguments* out) {
    // Only the counts are reset, so table entries beyond them may hold old text.
    out->count = 0;
    out->switchCount = 0;
    out->tooMany = false;
    const char* at = text;
    while (*at != '\0') {
        while (isBlank(*at)) {
            ++at;
        }
        if (*at == '\0') {
            break;
        }
        std::size_t length = 0;
        while (at[length] != '\0' && !isBlank(at[length])) {
            ++length;
        }
        if (isSwitch(at, length)) {
            // Words and switches have separate limits of maxArguments each. One too many is
            // dropped and flagged, and the scan goes on.
            if (out->switchCount < maxArguments) {
                copyPart(out->switches[out->switchCount++], sizeof out->switches[0], at, length);
            } else {
                out->tooMany = true;
            }
        } else if (out->count < maxArguments) {
            copyPart(out->words[out->count++], wordSize, at, length);
        } else {
            out->tooMany = true;
        }
        at += length;
    }
}

}  // namespace command
