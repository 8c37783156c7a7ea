// CD, MD, RD and changing the default drive.
#include <cctype>
#include <cstdio>
#include <string>

#include "command/command_line.h"
#include "command/internal_commands.h"
#include "command/messages.h"
#include "command/output.h"
#include "command/path_queries.h"
#include "dos/dos_names.h"
#include "dos/drives.h"
#include "dos/files.h"

namespace command {

// Looks only at the first character of the name. The drive must be mapped and then ready before it
// is made the default, and each of the two failures has its own message.
int changeDrive(const char* name) {
    int drive = std::toupper(static_cast<unsigned char>(name[0])) - 'A';
    if (!dos::driveMapped(drive)) {
        say(messages::invalidDrive);
        return 1;
    }
    if (!dos::driveReady(drive)) {
        sayf(messages::notReadyReading, 'A' + drive);
        return 1;
    }
    dos::setDrive(drive);
    // The default drive is read back, because that is the only sign used here that the change took
    // place.
    if (dos::getDrive() != drive) {
        say(messages::invalidDrive);
        return 1;
    }
    return 0;
}

// With no argument it shows the default drive's directory, with a bare drive that drive's
// directory, and with anything else it changes directory.
int commandChangeDir(const char* arguments, Session*) {
    Arguments words{};
    splitArguments(arguments, &words);
    if (words.count == 0) {
        sayf("%s\r\n", dos::currentDosDir(dos::getDrive()).c_str());
        return 0;
    }
    if (words.count > 1) {
        say(messages::tooManyParameters);
        return 1;
    }
    const char* path = words.words[0];
    // Checked first so that both forms below work on a mapped drive, and so that a wrong letter is
    // reported as a bad drive, not a bad directory.
    if (dos::hasDrivePrefix(path) && !dos::driveMapped(driveOfPath(path))) {
        say(messages::invalidDrive);
        return 1;
    }
    if (dos::hasDrivePrefix(path) && path[2] == '\0') {
        // "CD A:" shows that drive's directory, as DOS does
        sayf("%s\r\n", dos::currentDosDir(driveOfPath(path)).c_str());
        return 0;
    }
    if (dos::changeDir(path) != 0) {
        say(messages::invalidDirectory);
        return 1;
    }
    return 0;
}

namespace {

// MD and RD take exactly one directory name; on failure each says DOS's own words.
int oneDirectoryOperation(const char* arguments, int (*operation)(const char*), const char* failure) {
    Arguments words{};
    splitArguments(arguments, &words);
    if (words.count == 0) {
        say(messages::requiredParameterMissing);
        return 1;
    }
    if (words.count > 1) {
        say(messages::tooManyParameters);
        return 1;
    }
    // The operation returns 0 for success. Whatever the cause of a failure, the user sees the one
    // message the caller passed in.
    if (operation(words.words[0]) != 0) {
        say(failure);
        return 1;
    }
    return 0;
}

}  // namespace

int commandMakeDir(const char* arguments, Session*) {
    return oneDirectoryOperation(arguments, dos::makeDir, messages::unableToCreateDirectory);
}

int commandRemoveDir(const char* arguments, Session*) {
    return oneDirectoryOperation(arguments, dos::removeDir,
                                 messages::cannotRemoveDirectory);
}

}  // namespace command
