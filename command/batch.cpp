#include "command/batch.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "command/command_line.h"
#include "command/output.h"
#include "command/run_line.h"
#include "dos/drives.h"
#include "dos/files.h"

namespace command {

namespace {

// A batch file that starts itself again would otherwise nest without end.
constexpr int maxBatchDepth = 16;

bool sameTextAnyCase(const char* first, const char* second) {
    for (; *first != '\0' && *second != '\0'; ++first, ++second) {
        if (std::toupper(static_cast<unsigned char>(*first)) != std::toupper(static_cast<unsigned char>(*second))) {
            return false;
        }
    }
    return *first == *second;
}

// One line of the batch file into raw. A line too long for it is cut there and the
// rest of it skipped, so that its tail never passes for a command or a label.
bool readBatchLine(dos::DosFile* file, char* raw, int size) {
    if (dos::readLine(file, raw, size) == nullptr) {
        return false;
    }
    std::size_t length = std::strlen(raw);
    bool complete = length == 0 || raw[length - 1] == '\n';
    char rest[lineSize];
    while (!complete && dos::readLine(file, rest, sizeof rest) != nullptr) {
        std::size_t restLength = std::strlen(rest);
        complete = restLength == 0 || rest[restLength - 1] == '\n';
    }
    return true;
}

// Moves the file to the line after ":label" (the first eight characters count,
// letter case aside) and clears the request; false when there is no such label.
bool findLabel(dos::DosFile* file, Session* session) {
    char wanted[sizeof session->gotoLabel];
    std::snprintf(wanted, sizeof wanted, "%s", session->gotoLabel);
    session->gotoLabel[0] = '\0';
    dos::rewindFile(file);
    char raw[lineSize];
    while (readBatchLine(file, raw, sizeof raw)) {
        trimLine(raw);
        if (raw[0] != ':') {
            continue;
        }
        char label[sizeof wanted];
        std::snprintf(label, sizeof label, "%.8s", raw + 1);
        for (char* c = label; *c != '\0'; ++c) {
            if (isBlank(*c)) {
                *c = '\0';
                break;
            }
        }
        if (sameTextAnyCase(label, wanted)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void expandBatchLine(const char* line, const char* const* words, int wordCount, char* out,
                     std::size_t size) {
    std::string expanded;
    for (const char* at = line; *at != '\0'; ++at) {
        if (*at == '%' && at[1] == '%') {
            expanded.push_back('%');
            ++at;
        } else if (*at == '%' && at[1] >= '0' && at[1] <= '9') {
            int index = at[1] - '0';
            if (index < wordCount) {
                expanded.append(words[index]);
            }
            ++at;
        } else {
            expanded.push_back(*at);
        }
    }
    std::snprintf(out, size, "%s", expanded.c_str());
}

int runBatch(const char* path, const char* name, const char* arguments, Session* session) {
    if (session->batchDepth >= maxBatchDepth) {
        say("Batch files nested too deeply\r\n");
        return 1;
    }
    dos::DosFile* file = dos::openFile(path, "r");
    if (file == nullptr) {
        say("Batch file missing\r\n");
        return 1;
    }
    Arguments words{};
    splitArguments(arguments, &words);
    const char* batchWords[maxArguments + 1];
    int wordCount = 0;
    batchWords[wordCount++] = name;
    for (int i = 0; i < words.count && wordCount < maxArguments + 1; ++i) {
        batchWords[wordCount++] = words.words[i];
    }

    bool echoBefore = session->echoOn;
    ++session->batchDepth;
    int status = 0;
    char raw[lineSize];
    char line[lineSize];
    try {
        while (!session->exitRequested && readBatchLine(file, raw, sizeof raw)) {
            trimLine(raw);
            if (raw[0] == '\0' || raw[0] == ':') {
                continue;  // a label is only where GOTO goes
            }
            bool quiet = raw[0] == '@';
            expandBatchLine(quiet ? raw + 1 : raw, batchWords, wordCount, line, sizeof line);
            if (session->echoOn && !quiet) {
                sayf("\r\n%s>%s\r\n", dos::currentDosDir(dos::getDrive()).c_str(), line);
            }
            status = runLine(line, session);
            if (session->gotoLabel[0] != '\0' && !findLabel(file, session)) {
                say("Label not found\r\n");
                status = 1;
                break;
            }
        }
    } catch (...) {
        dos::closeFile(file);
        --session->batchDepth;
        session->echoOn = echoBefore;
        throw;
    }
    dos::closeFile(file);
    --session->batchDepth;
    session->echoOn = echoBefore;
    return status;
}

}  // namespace command
