// TYPE, DEL and REN.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command/command_line.h"
#include "command/devices.h"
#include "command/internal_commands.h"
#include "command/line_input.h"
#include "command/matching_files.h"
#include "command/messages.h"
#include "command/output.h"
#include "command/path_queries.h"
#include "dos/dos_names.h"
#include "dos/drives.h"
#include "dos/files.h"

namespace command {

namespace {

// Splits the arguments and accepts exactly one word, having already told the user what was wrong
// when it returns false.
bool oneWord(const char* arguments, Arguments* words) {
    splitArguments(arguments, words);
    if (words->count == 0) {
        say(messages::requiredParameterMissing);
        return false;
    }
    if (words->count > 1 || words->tooMany) {
        say(messages::tooManyParameters);
        return false;
    }
    return true;
}

}  // namespace

// Shows typed text for the console, nothing for NUL and PRN, and otherwise a file's bytes in
// blocks up to the end-of-file mark or the end of the file.
int commandType(const char* arguments, Session*) {
    Arguments words{};
    if (!oneWord(arguments, &words)) {
        return 1;
    }
    const char* path = words.words[0];
    switch (deviceNamed(path)) {
    case Device::con: {
        // the lines are echoed on the screen as they are typed; only what TYPE then
        // shows goes where its output was sent
        OutputTarget sentTo = replaceOutput(OutputTarget{});
        std::string typed = readConsoleText();
        // The former target must be back before the text is written, or it would miss the place
        // TYPE was sent to.
        replaceOutput(sentTo);
        sayBytes(typed.data(), static_cast<int>(typed.size()));
        return 0;
    }
    case Device::nul:
    case Device::prn:
        return 0;  // a device read that ends at once
    case Device::none:
        break;
    }
    // A pattern gets a null handle without any attempt to open it, and so the same report as a
    // file that is not there.
    dos::FileHandle file(dos::hasWildcard(path) ? nullptr : dos::openFile(path, "rb"));
    if (!file) {
        sayNamed(messages::fileNotFoundNamed, path);
        return 1;
    }
    char block[4096];
    for (;;) {
        int count = dos::readBytes(file.get(), block, sizeof block);
        if (count <= 0) {
            break;
        }
        // DOS's end-of-file mark ends what TYPE shows
        const void* mark = std::memchr(block, 26, static_cast<std::size_t>(count));
        // Only the bytes before the mark are shown, and nothing after it is read, even if the file
        // goes on.
        if (mark != nullptr) {
            sayBytes(block, static_cast<int>(static_cast<const char*>(mark) - block));
            break;
        }
        sayBytes(block, count);
    }
    return 0;
}

// Turns the argument into a pattern, asks first if that pattern covers a whole directory, collects
// the matching names and then deletes them one by one.
int commandDelete(const char* arguments, Session*) {
    Arguments words{};
    if (!oneWord(arguments, &words)) {
        return 1;
    }
    char pattern[pathSize];
    const char* path = words.words[0];
    if (isDirectory(path)) {
        dos::joinDosPath(path, "*.*", pattern, sizeof pattern);
    } else {
        std::snprintf(pattern, sizeof pattern, "%s", path);
    }
    // Measured on the pattern, not on the path typed: for the directory "A:\DIR" the pattern is
    // "A:\DIR\*.*", and its directory part "A:\DIR\" is the one the files are in.
    std::size_t dirLength = dos::directoryPartLength(pattern);
    // "A:\*.*" and "DIR\*" bring up the question, "*.COM" does not. A directory named by itself
    // does too, since it was given "*.*" above.
    if (std::strcmp(pattern + dirLength, "*.*") == 0 || std::strcmp(pattern + dirLength, "*") == 0) {
        say(messages::deleteAllQuestion);
        char answer[wordSize];
        // When no line can be read, nothing is deleted; the line break closes the unanswered
        // question.
        if (!readTypedLine(answer, sizeof answer)) {
            say("\r\n");
            return 1;
        }
        trimLine(answer);
        if (answer[0] != 'Y' && answer[0] != 'y') {
            return 1;
        }
    }
    // Hidden files are looked for only when the name has no wildcard, so a pattern does not take
    // them along unnoticed.
    std::vector<FoundName> names = matchingFiles(pattern, dos::hasWildcard(pattern) ? 0 : dos::attrHidden);
    if (names.empty()) {
        say(messages::fileNotFound);
        return 1;
    }
    int status = 0;
    char filePath[pathSize];
    char dirPart[pathSize];
    std::snprintf(dirPart, sizeof dirPart, "%.*s", static_cast<int>(dirLength), pattern);
    for (const FoundName& entry : names) {
        dos::joinDosPath(dirPart, entry.name, filePath, sizeof filePath);
        // A file that cannot be deleted is reported and the rest are still tried; the status stays
        // 1 from then on.
        if (dos::deleteFile(filePath) != 0) {
            sayNamed(messages::accessDeniedNamed, filePath);
            status = 1;
        }
    }
    return status;
}

// Renames each match of the first word by the pattern in the second: "REN A:\*.PDV *.BAK" turns
// "A:\ONE.PDV" into "A:\ONE.BAK".
int commandRename(const char* arguments, Session*) {
    Arguments words{};
    splitArguments(arguments, &words);
    if (words.count < 2) {
        say(messages::requiredParameterMissing);
        return 1;
    }
    if (words.count > 2 || words.tooMany) {
        say(messages::tooManyParameters);
        return 1;
    }
    const char* from = words.words[0];
    const char* to = words.words[1];
    if (dos::directoryPartLength(to) != 0) {
        // the new name stays in the old file's directory
        say(messages::invalidParameter);
        return 1;
    }
    // The list is complete before the first rename, so a file under its new name is not met again
    // by the same search.
    std::vector<FoundName> names = matchingFiles(from, dos::hasWildcard(from) ? 0 : dos::attrHidden);
    if (names.empty()) {
        say(messages::duplicateOrNotFound);
        return 1;
    }
    char dirPart[pathSize];
    std::snprintf(dirPart, sizeof dirPart, "%.*s", static_cast<int>(dos::directoryPartLength(from)), from);
    int status = 0;
    for (const FoundName& entry : names) {
        char newName[pathSize];
        char oldPath[pathSize];
        char newPath[pathSize];
        dos::applyNamePattern(entry.name, to, newName, sizeof newName);
        // Both paths get the directory part of the first word, as the found names come without
        // one.
        dos::joinDosPath(dirPart, entry.name, oldPath, sizeof oldPath);
        dos::joinDosPath(dirPart, newName, newPath, sizeof newPath);
        // One failure does not stop the others, but it does make the final status 1.
        if (dos::renameFile(oldPath, newPath) != 0) {
            say(messages::duplicateOrNotFound);
            status = 1;
        }
    }
    return status;
}

}  // namespace command
