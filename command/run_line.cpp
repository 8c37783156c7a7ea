#include "command/run_line.h"

#include <cctype>
#include <cstdio>

#include "command/batch.h"
#include "command/command_line.h"
#include "command/internal_commands.h"
#include "command/output.h"
#include "command/path_queries.h"
#include "command/program_search.h"
#include "dos/dos_names.h"
#include "dos/process.h"

namespace command {

namespace {

bool isDriveChange(const char* name) {
    return std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':' && name[2] == '\0';
}

// The exit code of a program, or 1 when it did not end by itself.
int statusOf(int completionWord) {
    int exitCode = completionWord & 0xFF;
    if ((completionWord & 0xFF00) != 0 && exitCode == 0) {
        return 1;
    }
    return exitCode;
}

}  // namespace

int runLine(const char* line, Session* session) {
    CommandLine parts{};
    splitCommandLine(line, &parts);
    if (parts.name[0] == '\0') {
        // Only a blank line is nothing to do; "/X" names no command and must not
        // pass as done.
        if (parts.arguments[0] == '\0') {
            return 0;
        }
        say("Bad command or file name\r\n");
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
        say("Bad command or file name\r\n");
        return 1;
    }
    if (isBatchFile(program)) {
        return runBatch(program, parts.name, parts.arguments, session);
    }
    int completion = dos::runProgramWithTail(program, parts.arguments);
    if (completion < 0) {
        say("Bad command or file name\r\n");
        return 1;
    }
    session->errorLevel = completion & 0xFF;
    return statusOf(completion);
}

}  // namespace command
