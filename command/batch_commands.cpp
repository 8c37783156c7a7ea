// The commands that batch files steer themselves with: GOTO, IF, CALL, SHIFT, FOR
// and PAUSE.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "command/batch.h"
#include "command/command_line.h"
#include "command/internal_commands.h"
#include "command/matching_files.h"
#include "command/messages.h"
#include "command/output.h"
#include "command/path_queries.h"
#include "command/program_search.h"
#include "command/run_line.h"
#include "command/standard_input.h"
#include "dos/dos_names.h"
#include "dos/files.h"
#include "dos/key_codes.h"
#include "dos/keyboard.h"

namespace command {

namespace {

// Takes the keyword (letter case aside) and the blanks after it off the front.
bool takeKeyword(const char*& text, const char* keyword) {
    // The text moves on only when the whole keyword matches, so after a failed try the caller can
    // test the next keyword at the same place. The keyword must be given in capitals, as only the
    // text is raised to upper case.
    std::size_t length = std::strlen(keyword);
    for (std::size_t i = 0; i < length; ++i) {
        if (dos::upperAscii(text[i]) != keyword[i]) {
            return false;
        }
    }
    // The word has to end here: "NOTES" is not NOT, and "NOT==X" stays whole for the comparison.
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
    // An overlong word is cut to size - 1 characters, but the text still moves past all of it, so
    // its tail is never taken for the next word.
    std::snprintf(out, size, "%.*s", static_cast<int>(length < size ? length : size - 1), text);
    text += length;
    while (isBlank(*text)) {
        ++text;
    }
}

bool fileExists(const char* path) {
    dos::FindData found{};
    // With attrHidden a hidden file counts as existing too.
    return dos::findFirst(path, dos::attrHidden, &found) == 0;
}

// "left==right", blanks allowed around the "==": the strings compared as they stand.
bool takeComparison(const char*& text, bool* equal) {
    const char* signs = std::strstr(text, "==");
    if (signs == nullptr) {
        return false;
    }
    // The left side is measured in place, not copied, and blanks before the signs are left out of
    // its length.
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
    // The right side ends at the first blank because the command comes next. In `""=="" GOTO END`
    // both sides are two quote marks, so they are equal, and the text is left at GOTO.
    takeWord(rest, rightWord, sizeof rightWord);
    *equal = std::strlen(rightWord) == leftLength && std::strncmp(text, rightWord, leftLength) == 0;
    text = rest;
    return true;
}

// The words of a FOR set, "(" and ")" apart, blanks, commas and semicolons between.
std::vector<std::string> setWords(const char* set, std::size_t length) {
    std::vector<std::string> words;
    std::size_t at = 0;
    // A run of separators gives no empty words: "A,,B; C" yields A, B and C.
    while (at < length) {
        while (at < length && (isBlank(set[at]) || set[at] == ',' || set[at] == ';')) {
            ++at;
        }
        std::size_t start = at;
        while (at < length && !isBlank(set[at]) && set[at] != ',' && set[at] != ';') {
            ++at;
        }
        if (at > start) {
            words.emplace_back(set + start, at - start);
        }
    }
    return words;
}

// The line with every "%V" of the FOR variable replaced by the value.
std::string substituteVariable(const char* command, char variable, const std::string& value) {
    std::string line;
    for (const char* at = command; *at != '\0'; ++at) {
        // The value is not scanned again, so a "%" in a file name stays as it is. Just the one
        // character after "%" is compared: with V as the variable and X as the value, "%Vat"
        // becomes "Xat".
        if (at[0] == '%' && at[1] != '\0' && dos::upperAscii(at[1]) == dos::upperAscii(variable)) {
            line += value;
            ++at;
        } else {
            line.push_back(*at);
        }
    }
    return line;
}

}  // namespace

int commandGoto(const char* arguments, Session* session) {
    if (session->batch == nullptr) {
        return 0;  // GOTO means nothing at the prompt
    }
    const char* label = arguments[0] == ':' ? arguments + 1 : arguments;
    if (label[0] == '\0') {
        say(messages::labelNotFound);
        return 1;
    }
    // This only leaves a request: runBatchLines moves the file once the current line has returned.
    // The label is cut as takeLabel cuts those in the file, at eight characters and then at a
    // blank, so that the two can match.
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
        if (word[0] < '0' || word[0] > '9') {
            say(messages::syntaxError);
            return 1;
        }
        // The condition holds for the given number and any status above it: after status 2,
        // ERRORLEVEL 1 and ERRORLEVEL 2 both hold. A batch file that tells statuses apart has to
        // test the highest first.
        holds = session->errorLevel >= std::atoi(word);
    } else if (!takeComparison(text, &holds)) {
        say(messages::syntaxError);
        return 1;
    }
    // A missing command is an error even when the condition is false.
    if (*text == '\0') {
        say(messages::syntaxError);
        return 1;
    }
    // Equal flags mean that nothing runs: a false condition without NOT, or a true one with it.
    if (holds == negate) {
        return 0;
    }
    // The rest goes through runLine as a full line, so it may be another IF.
    return runLine(text, session);
}

int commandCall(const char* arguments, Session* session) {
    CommandLine parts{};
    splitCommandLine(arguments, &parts);
    char program[pathSize];
    // An internal command wins over a batch file of the same name. What is not a batch file goes
    // to runCommand with its line unsplit.
    if (parts.name[0] != '\0' && findInternalCommand(parts.name) == nullptr &&
        findProgram(parts.name, program, sizeof program) && isBatchFile(program)) {
        return runBatch(program, parts.name, parts.arguments, session);
    }
    return runCommand(arguments, session);
}

int commandShift(const char*, Session* session) {
    // With the words T, A and B, one SHIFT makes %0 A and %1 B. The count stops at the number of
    // words, where %0 to %9 are all empty.
    if (session->batch != nullptr && session->batch->shifted < session->batch->words.size()) {
        ++session->batch->shifted;
    }
    return 0;
}

// FOR %V IN (set) DO command: the command once for each word of the set, a word with
// wildcards standing for the names of the files it matches.
int commandFor(const char* arguments, Session* session) {
    const char* text = arguments;
    // The tests run from left to right, so text[2] is read only when text[1] is not the end of the
    // line.
    if (text[0] != '%' || text[1] == '\0' || text[1] == '%' || isBlank(text[1]) ||
        (text[2] != '\0' && !isBlank(text[2]))) {
        say(messages::syntaxError);
        return 1;
    }
    char variable = text[1];
    text += 2;
    while (isBlank(*text)) {
        ++text;
    }
    // close stays null when IN, "(" or ")" is missing, so one test below covers all three. IN
    // needs a blank after it: "IN(" is refused.
    const char* open = nullptr;
    const char* close = nullptr;
    if (takeKeyword(text, "IN") && *text == '(') {
        open = text + 1;
        close = std::strchr(open, ')');
    }
    if (close == nullptr) {
        say(messages::syntaxError);
        return 1;
    }
    text = close + 1;
    while (isBlank(*text)) {
        ++text;
    }
    if (!takeKeyword(text, "DO") || *text == '\0') {
        say(messages::syntaxError);
        return 1;
    }
    // The whole list is made before the first command runs, so files that the commands create or
    // delete do not change it.
    std::vector<std::string> values;
    for (const std::string& word : setWords(open, static_cast<std::size_t>(close - open))) {
        if (!dos::hasWildcard(word.c_str())) {
            values.push_back(word);
            continue;
        }
        // The names found come without their directory, so it is put back: C:\T\*.TXT gives
        // C:\T\A.TXT. A pattern that matches nothing adds no value.
        std::string directory = word.substr(0, dos::directoryPartLength(word.c_str()));
        for (const FoundName& found : matchingFiles(word.c_str(), 0)) {
            values.push_back(directory + found.name);
        }
    }
    int status = 0;
    for (const std::string& value : values) {
        std::string line = substituteVariable(text, variable, value);
        status = runLine(line.c_str(), session);
        // A GOTO in the command ends the loop at once, so that runBatchLines can act on the label
        // before another value runs.
        if (session->exitRequested || session->gotoLabel[0] != '\0') {
            break;
        }
    }
    return status;
}

int commandPause(const char*, Session*) {
    say(messages::pressAnyKey);
    // Redirected input gives up one byte in place of the key. At the end of the input there is no
    // wait, as no key would come.
    if (inputRedirected()) {
        char ignored;
        readRedirectedByte(&ignored);
    } else if (!dos::inputEnded()) {
        dos::readKey();
    }
    say("\r\n");
    return 0;
}

}  // namespace command
