/*
 * Copies the suite by building a COPY command for each name and running it through the command
 * interpreter. Three lists decide what is copied: always, only when absent from the destination,
 * or only when present there. The destination path has to be in the state beforehand, and failures
 * are counted without stopping the run.
 */
#include "install/copy_step.h"

#include <cstdio>

#include "dos/console.h"
#include "dos/dos_names.h"
#include "dos/files.h"
#include "dos/process.h"

namespace {

bool installed(const InstallState& state, const char* name) {
    char path[sizeof state.destinationPath + 16];
    // A path that does not fit counts as not installed.
    if (!dos::joinDosPath(state.destinationPath, name, path, sizeof path)) return false;
    dos::FindData found;
    return dos::findFirst(path, dos::attrHidden, &found) == 0;
}

}  // namespace

int composeCopyCommand(const InstallState& state, const char* name, char* out, std::size_t size) {
    // INFO.TXT is padded with 12 blanks to 20 characters, so the destinations line up on the
    // screen.
    int length = std::snprintf(out, size, "COPY %c:\\%-20s %s", driveLetter(state.sourceDrive), name,
                               state.destinationPath);
    if (length < 0 || static_cast<std::size_t>(length) >= size) return -1;
    return length;
}

bool copyOne(const InstallState& state, const char* name) {
    char command[160];
    if (composeCopyCommand(state, name, command, sizeof command) < 0) return false;
    dos::consolePrintf("   %s ", command);
    // What the interpreter reports of the copy is its own; but when no interpreter
    // could start, nothing would tell the user that the file was never copied.
    int completion = dos::runCommandLine(command);
    if (completion == -1) dos::consoleWrite("- no command interpreter (COMSPEC); not copied\r\n");
    dos::consoleWrite("\r");
    return completion == 0;
}

void copyFiles(InstallState& state) {
    state.filesNotCopied = 0;
    auto copy = [&state](const char* name) {
        if (!copyOne(state, name)) ++state.filesNotCopied;
    };
    for (const char* name : AlwaysCopyList) copy(name);
    for (const char* name : CopyIfAbsentList) {
        if (installed(state, name))
            dos::consolePrintf("   %s exists; file not copied\r\n\n", name);
        else
            copy(name);
    }
    // A name skipped here is no failure and leaves filesNotCopied alone.
    for (const char* name : CopyIfPresentList)
        if (installed(state, name)) copy(name);
}
