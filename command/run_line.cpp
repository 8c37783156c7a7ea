#include "command/run_line.h"

#include <cstdio>
#include <string>

#include "command/batch.h"
#include "command/command_line.h"
#include "command/internal_commands.h"
#include "command/messages.h"
#include "command/nesting.h"
#include "command/output.h"
#include "command/path_queries.h"
#include "command/program_search.h"
#include "command/redirection.h"
#include "command/standard_input.h"
#include "dos/dos_names.h"
#include "dos/files.h"
#include "dos/process.h"

namespace command {

namespace {

bool isDriveChange(const char* name) { return dos::isAsciiLetter(name[0]) && name[1] == ':' && name[2] == '\0'; }

// The exit code of a program, or 1 when it did not end by itself.
int statusOf(int completionWord) {
    int exitCode = completionWord & 0xFF;
    if ((completionWord & 0xFF00) != 0 && exitCode == 0) {
        return 1;
    }
    return exitCode;
}

// A program writing to the printer writes into a temporary file first; the text
// goes to the printer's collection when the program is done.
int runProgramToPrinter(const char* program, const char* tail, dos::StandardFiles files, std::string* printed) {
    char temporary[pathSize];
    if (!dos::makeTemporaryFile(temporary, sizeof temporary)) {
        return -1;
    }
    dos::FileHandle out(dos::openFile(temporary, "wb"));
    int completion = -1;
    if (out) {
        files.output = out.get();
        completion = dos::runProgramRedirected(program, tail, files);
        dos::closeFile(out.release());
        dos::FileHandle in(dos::openFile(temporary, "rb"));
        char block[4096];
        int count;
        while (in && (count = dos::readBytes(in.get(), block, sizeof block)) > 0) {
            printed->append(block, static_cast<std::size_t>(count));
        }
    }
    dos::deleteFile(temporary);
    return completion;
}

// Runs the program with the standard files that the redirections in place give it.
int runProgramFile(const char* program, const char* tail) {
    dos::StandardFiles files;
    InputSource input = currentInput();
    files.input = input.kind == InputSource::fromFile ? input.file : nullptr;
    files.inputEmpty = input.kind == InputSource::empty;
    OutputTarget output = currentOutput();
    switch (output.kind) {
    case OutputTarget::toFile:
        files.output = output.file;
        break;
    case OutputTarget::discard:
        files.outputDiscarded = true;
        break;
    case OutputTarget::printer:
        return runProgramToPrinter(program, tail, files, output.printed);
    case OutputTarget::console:
        break;
    }
    return dos::runProgramRedirected(program, tail, files);
}

}  // namespace

int runLine(const char* line, Session* session) {
    while (isBlank(*line)) {
        ++line;
    }
    if (*line == '@') {
        ++line;
    }
    if (hasRedirection(line)) {
        return runPipeline(line, session);
    }
    return runCommand(line, session);
}

int runCommand(const char* line, Session* session) {
    CommandLine parts{};
    splitCommandLine(line, &parts);
    if (parts.name[0] == '\0') {
        // Only a blank line is nothing to do; "/X" names no command and must not
        // pass as done.
        if (parts.arguments[0] == '\0') {
            return 0;
        }
        say(messages::badCommand);
        return 1;
    }
    if (isDriveChange(parts.name)) {
        return changeDrive(parts.name);
    }
    if (InternalCommand internal = findInternalCommand(parts.name)) {
        return internal(parts.arguments, session);
    }
    char program[pathSize];
    if (!findProgram(parts.name, program, sizeof program)) {
        say(messages::badCommand);
        return 1;
    }
    if (isBatchFile(program)) {
        return runBatch(program, parts.name, parts.arguments, session);
    }
    NestingForChild nesting;
    int completion = runProgramFile(program, parts.arguments);
    if (completion < 0) {
        say(messages::badCommand);
        return 1;
    }
    session->errorLevel = completion & 0xFF;
    return statusOf(completion);
}

}  // namespace command
