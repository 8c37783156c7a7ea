#include "command/batch.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "command/abandon.h"
#include "command/command_line.h"
#include "command/environment.h"
#include "command/messages.h"
#include "command/nesting.h"
#include "command/output.h"
#include "command/run_line.h"
#include "dos/dos_names.h"
#include "dos/drives.h"
#include "dos/files.h"
#include "dos/key_codes.h"
#include "dos/keyboard.h"

namespace command {

namespace {

// A line being put together in a fixed buffer: what does not fit is cut at the
// buffer's end, never written past it.
struct LineBuffer {
    char* text;
    std::size_t size;
    std::size_t length;

    bool full() const { return length + 1 >= size; }
    void put(const char* from, std::size_t count) {
        std::size_t room = size - 1 - length;
        if (count > room) {
            count = room;
        }
        std::memcpy(text + length, from, count);
        length += count;
        text[length] = '\0';
    }
};

// One line of the batch file into raw, without its line end: its bytes up to the
// line end, whatever they hold (a NUL byte becomes a blank, so it cannot hide the
// rest of the line or the next one). A line too long for the buffer is cut there and
// the rest of it skipped, so that its tail never passes for a command or a label.
bool readBatchLine(dos::DosFile* file, char* raw, std::size_t size) {
    std::size_t length = 0;
    bool any = false;
    char c;
    while (dos::readBytes(file, &c, 1) == 1) {
        any = true;
        if (c == '\n') {
            break;
        }
        if (length + 1 < size) {
            raw[length++] = c == '\0' ? ' ' : c;
        }
    }
    raw[length] = '\0';
    return any;
}

void takeLabel(const char* text, char* label, std::size_t size) {
    std::snprintf(label, size, "%.8s", text);
    for (char* c = label; *c != '\0'; ++c) {
        if (isBlank(*c)) {
            *c = '\0';
            break;
        }
    }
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
        takeLabel(raw + 1, label, sizeof label);
        if (dos::sameTextAnyCase(label, wanted)) {
            return true;
        }
    }
    return false;
}

// Ctrl-C while a batch file runs: DOS asks before it gives up the whole batch job.
// True when the answer is to stop; a second Ctrl-C or the end of the input is yes.
bool terminateBatchJob() {
    say("^C\r\n");
    say(messages::terminateBatchJob);
    for (;;) {
        int key = 0;
        try {
            if (dos::inputEnded()) {
                say("\r\n");
                return true;
            }
            key = dos::readKey();
        } catch (const CommandAbandoned&) {
            key = 'Y';
        }
        char answer = dos::upperAscii(static_cast<char>(key));
        if (key < 256 && (answer == 'Y' || answer == 'N')) {
            char echo[4] = {answer, '\r', '\n', '\0'};
            say(echo);
            return answer == 'Y';
        }
    }
}

// Runs the lines of one batch file; the status of the last command.
int runBatchLines(dos::DosFile* file, BatchFrame* frame, Session* session) {
    int status = 0;
    char raw[lineSize];
    char line[lineSize];
    while (!session->exitRequested && readBatchLine(file, raw, sizeof raw)) {
        trimLine(raw);
        if (raw[0] == '\0' || raw[0] == ':') {
            continue;  // a label is only where GOTO goes
        }
        bool quiet = raw[0] == '@';
        expandBatchLine(quiet ? raw + 1 : raw, *frame, line, sizeof line);
        if (session->echoOn && !quiet) {
            sayf("\r\n%s>%s\r\n", dos::currentDosDir(dos::getDrive()).c_str(), line);
        }
        try {
            status = runLine(line, session);
        } catch (const CommandAbandoned&) {
            if (terminateBatchJob()) {
                throw BatchTerminated{};
            }
            status = 1;
        }
        if (session->gotoLabel[0] != '\0' && !findLabel(file, session)) {
            say(messages::labelNotFound);
            return 1;
        }
    }
    return status;
}

}  // namespace

void expandBatchLine(const char* line, const BatchFrame& frame, char* out, std::size_t size) {
    if (size == 0) {
        return;
    }
    LineBuffer expanded{out, size, 0};
    out[0] = '\0';
    for (const char* at = line; *at != '\0' && !expanded.full(); ++at) {
        if (*at != '%') {
            expanded.put(at, 1);
        } else if (at[1] == '%') {
            expanded.put("%", 1);
            ++at;
        } else if (at[1] >= '0' && at[1] <= '9') {
            std::size_t index = frame.shifted + static_cast<std::size_t>(at[1] - '0');
            if (index < frame.words.size()) {
                expanded.put(frame.words[index].data(), frame.words[index].size());
            }
            ++at;
        } else if (const char* close = std::strchr(at + 1, '%')) {
            std::size_t nameLength = static_cast<std::size_t>(close - (at + 1));
            if (const char* value = environmentValueAnyCase(at + 1, nameLength)) {
                expanded.put(value, std::strlen(value));
            }
            at = close;
        }
        // else a "%" that no other closes: DOS drops it and keeps the text after it
    }
}

int runBatch(const char* path, const char* name, const char* arguments, Session* session) {
    NestingLevel level;
    if (!level.entered()) {
        return 1;
    }
    BatchFrame frame;
    Arguments words{};
    splitArguments(arguments, &words);
    frame.words.emplace_back(name);
    for (int i = 0; i < words.count; ++i) {
        frame.words.emplace_back(words.words[i]);
    }

    bool echoBefore = session->echoOn;
    BatchFrame* outer = session->batch;
    session->batch = &frame;
    struct Restore {
        Session* session;
        BatchFrame* outer;
        bool echo;
        ~Restore() {
            session->batch = outer;
            session->echoOn = echo;
        }
    } restore{session, outer, echoBefore};

    dos::FileHandle batch(dos::openFile(path, "r"));
    if (!batch) {
        say(messages::batchFileMissing);
        return 1;
    }
    return runBatchLines(batch.get(), &frame, session);
}

}  // namespace command
