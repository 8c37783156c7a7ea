// GOTO and IF, the two commands that batch files steer themselves with.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "command/command_line.h"
#include "command/internal_commands.h"
#include "command/output.h"
#include "command/path_queries.h"
#include "command/run_line.h"
#include "dos/dos_names.h"
#include "dos/files.h"

namespace command {

namespace {

// Takes the keyword (letter case aside) and the blanks after it off the front.
bool takeKeyword(const char*& text, const char* keyword) {
    std::size_t length = std::strlen(keyword);
    for (std::size_t i = 0; i < length; ++i) {
        if (std::toupper(static_cast<unsigned char>(text[i])) != keyword[i]) {
            return false;
        }
    }
    if (text[length] != '\0' && !isBlank(text[length])) {
        return false;
    }
    text += length;
    while (isBlank(*text)) {
        ++text;
    }
    return true;
}

// Takes the next word off the front into out.
void takeWord(const char*& text, char* out, std::size_t size) {
    std::size_t length = 0;
    while (text[length] != '\0' && !isBlank(text[length])) {
        ++length;
    }
    std::snprintf(out, size, "%.*s", static_cast<int>(length < size ? length : size - 1), text);
    text += length;
    while (isBlank(*text)) {
        ++text;
    }
}

bool fileExists(const char* path) {
    dos::FindData found{};
    return dos::findFirst(path, dos::attrHidden, &found) == 0;
}

// "left==right", blanks allowed around the "==": the strings compared as they stand.
bool takeComparison(const char*& text, bool* equal) {
    const char* signs = std::strstr(text, "==");
    if (signs == nullptr) {
        return false;
    }
    std::size_t leftLength = static_cast<std::size_t>(signs - text);
    while (leftLength > 0 && isBlank(text[leftLength - 1])) {
        --leftLength;
    }
    const char* right = signs + 2;
    while (isBlank(*right)) {
        ++right;
    }
    char rightWord[wordSize];
    const char* rest = right;
    takeWord(rest, rightWord, sizeof rightWord);
    *equal = std::strlen(rightWord) == leftLength && std::strncmp(text, rightWord, leftLength) == 0;
    text = rest;
    return true;
}

}  // namespace

int commandGoto(const char* arguments, Session* session) {
    if (session->batchDepth == 0) {
        return 0;  // GOTO means nothing at the prompt
    }
    const char* label = arguments[0] == ':' ? arguments + 1 : arguments;
    if (label[0] == '\0') {
        say("Label not found\r\n");
        return 1;
    }
    std::snprintf(session->gotoLabel, sizeof session->gotoLabel, "%.8s", label);
    for (char* c = session->gotoLabel; *c != '\0'; ++c) {
        if (isBlank(*c)) {
            *c = '\0';
            break;
        }
    }
    return 0;
}

int commandIf(const char* arguments, Session* session) {
    const char* text = arguments;
    bool negate = takeKeyword(text, "NOT");
    bool holds = false;
    char word[wordSize];
    if (takeKeyword(text, "EXIST")) {
        takeWord(text, word, sizeof word);
        holds = fileExists(word);
    } else if (takeKeyword(text, "ERRORLEVEL")) {
        takeWord(text, word, sizeof word);
        if (!std::isdigit(static_cast<unsigned char>(word[0]))) {
            say("Syntax error\r\n");
            return 1;
        }
        holds = session->errorLevel >= std::atoi(word);
    } else if (!takeComparison(text, &holds)) {
        say("Syntax error\r\n");
        return 1;
    }
    if (*text == '\0') {
        say("Syntax error\r\n");
        return 1;
    }
    if (holds == negate) {
        return 0;
    }
    return runLine(text, session);
}

}  // namespace command
