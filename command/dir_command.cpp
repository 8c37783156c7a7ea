// DIR: the entries of a directory or those a pattern matches, one a line with their
// sizes, or five a line (/W), a screen at a time (/P).
#include <cstdio>
#include <cstring>
#include <string>

#include "command/command_line.h"
#include "command/internal_commands.h"
#include "command/messages.h"
#include "command/output.h"
#include "command/path_queries.h"
#include "command/standard_input.h"
#include "dos/dos_names.h"
#include "dos/drives.h"
#include "dos/files.h"
#include "dos/key_codes.h"
#include "dos/keyboard.h"

namespace command {

namespace {

constexpr int wideColumns = 5;
constexpr int linesPerScreen = 23;  // two rows stay for the pause and the prompt

struct DirOptions {
    bool wide = false;
    bool paged = false;
};

// The full DOS form of a directory the user named: drive, root and the rest; a host
// path as it stands.
void fullDirectory(const char* path, char* out, std::size_t size) {
    if (path[0] == '/') {
        std::snprintf(out, size, "%s", path);
    } else {
        int drive = driveOfPath(path);
        const char* rest = dos::hasDrivePrefix(path) ? path + 2 : path;
        // A rest that starts at the root needs only its drive letter put in front; any other, an
        // empty one included, is taken from that drive's current directory.
        if (dos::isPathSeparator(rest[0])) {
            std::snprintf(out, size, "%c:%s", 'A' + drive, rest);
        } else {
            dos::joinDosPath(dos::currentDosDir(drive).c_str(), rest, out, size);
        }
        dos::upperCaseAscii(out);
    }
    std::size_t length = std::strlen(out);
    // A closing separator is dropped, so "A:\DIR\" is shown as "A:\DIR", but the three characters
    // of "A:\" must stay whole, since "A:" alone would no longer name the root.
    if (length > 3 && dos::isPathSeparator(out[length - 1])) {
        out[length - 1] = '\0';
    }
}

// "ONE      PDV" for an 8.3 name, the whole name for one that does not fit; control
// bytes of a host name shown harmlessly.
void listingName(const char* name, char* out, std::size_t size) {
    char upper[256];
    dos::harmlessNameCopy(name, upper, sizeof upper);
    dos::upperCaseAscii(upper);
    const char* dot = std::strrchr(upper, '.');
    std::size_t baseLength = dot != nullptr ? static_cast<std::size_t>(dot - upper) : std::strlen(upper);
    const char* extension = dot != nullptr ? dot + 1 : "";
    // A name with nothing before its last dot, such as ".profile", also goes out whole, as its
    // base would be empty.
    if (baseLength == 0 || baseLength > 8 || std::strlen(extension) > 3) {
        std::snprintf(out, size, "%-12s", upper);
        return;
    }
    // Base, blank and extension fill 12 columns, the same width that the whole-name form is padded
    // to, so the sizes and the /W columns line up for both.
    std::snprintf(out, size, "%-8.*s %-3s", static_cast<int>(baseLength), upper, extension);
}

// Counts the lines written and, with /P, waits for a key after each screenful.
class Pager {
public:
    explicit Pager(bool paged) : paged_(paged) {}
    // Each call counts as one line of the screen, so the text must hold exactly one line break, at
    // its end.
    void line(const char* text) {
        say(text);
        if (paged_ && ++lines_ == linesPerScreen) {
            lines_ = 0;
            say(messages::pressAnyKey);
            char ignored;
            // The key only resumes the listing and its value is dropped. With redirected input one
            // byte is used up in its place; once the input has ended there is no wait at all.
            if (inputRedirected()) {
                readRedirectedByte(&ignored);
            } else if (!dos::inputEnded()) {
                dos::readKey();
            }
            say("\r\n");
        }
    }

private:
    bool paged_;
    int lines_ = 0;
};

bool takeOptions(const Arguments& words, DirOptions* options) {
    for (int i = 0; i < words.switchCount; ++i) {
        const char* option = words.switches[i];
        // Only the first letter after the switch character counts, so "/WIDE" works as "/W". The
        // first unknown switch ends the scan and is reported as typed.
        char letter = dos::upperAscii(option[1]);
        if (letter == 'W') {
            options->wide = true;
        } else if (letter == 'P') {
            options->paged = true;
        } else {
            sayf(messages::invalidSwitch, option);
            return false;
        }
    }
    return true;
}

}  // namespace

// Works out two texts from the argument, the directory to show in the heading and the pattern to
// search for, then writes the heading, the entries and the totals. The heading comes before the
// search, so a pattern that matches nothing still shows it, followed by the report and status 1.
int commandDir(const char* arguments, Session*) {
    Arguments words{};
    splitArguments(arguments, &words);
    if (words.count > 1 || words.tooMany) {
        say(messages::tooManyParameters);
        return 1;
    }
    DirOptions options;
    if (!takeOptions(words, &options)) {
        return 1;
    }
    char directory[pathSize];
    char pattern[pathSize];
    int drive = dos::getDrive();
    if (words.count == 0) {
        std::snprintf(directory, sizeof directory, "%s", dos::currentDosDir(drive).c_str());
        std::snprintf(pattern, sizeof pattern, "*.*");
    } else {
        const char* path = words.words[0];
        // This must come before the directory test, which would merely answer no for an unmapped
        // drive and lose the proper message.
        if (dos::hasDrivePrefix(path) && !dos::driveMapped(driveOfPath(path))) {
            say(messages::invalidDrive);
            return 1;
        }
        // A directory lists everything in it. Anything else is split: "A:\DIR\*.COM" shows
        // "A:\DIR" in the heading and is itself the search pattern.
        if (isDirectory(path)) {
            fullDirectory(path, directory, sizeof directory);
            dos::joinDosPath(path, "*.*", pattern, sizeof pattern);
        } else {
            char dirPart[pathSize];
            std::snprintf(dirPart, sizeof dirPart, "%.*s", static_cast<int>(dos::directoryPartLength(path)), path);
            fullDirectory(dirPart, directory, sizeof directory);
            std::snprintf(pattern, sizeof pattern, "%s", path);
        }
        // The full directory starts with its drive letter, even when the user typed none. A host
        // path has no letter, so the label and the free space stay those of the default drive.
        if (path[0] != '/') {
            drive = driveOfPath(directory);
        }
    }

    Pager pager(options.paged);
    char text[pathSize + 64];
    pager.line("\r\n");
    std::snprintf(text, sizeof text, messages::noVolumeLabel, 'A' + drive);
    pager.line(text);
    char shownDirectory[pathSize];
    // The copy is for the screen only.
    dos::harmlessNameCopy(directory, shownDirectory, sizeof shownDirectory);
    std::snprintf(text, sizeof text, " Directory of %s\r\n", shownDirectory);
    pager.line(text);
    pager.line("\r\n");
    dos::FindData found{};
    // The attribute adds directories to the ordinary files found.
    if (dos::findFirst(pattern, dos::attrDirectory, &found) != 0) {
        say(messages::fileNotFound);
        return 1;
    }
    int entries = 0;
    std::string row;
    do {
        char name[256];
        listingName(found.name, name, sizeof name);
        if (options.wide) {
            row += name;
            // The count is raised here because the "continue" below skips the other increment.
            // With 7 entries the fifth completes and writes a row, and the last two stay in the
            // row until the loop is over.
            if (++entries % wideColumns == 0) {
                row += "\r\n";
                pager.line(row.c_str());
                row.clear();
            } else {
                row += "    ";
            }
            // In a do-while loop this goes to the findNext condition, so the search still moves
            // on.
            continue;
        }
        if ((found.attrib & dos::attrDirectory) != 0) {
            std::snprintf(text, sizeof text, "%s <DIR>\r\n", name);
        } else {
            std::snprintf(text, sizeof text, "%s %9lu\r\n", name, static_cast<unsigned long>(found.size));
        }
        pager.line(text);
        ++entries;
    } while (dos::findNext(&found) == 0);
    if (!row.empty()) {
        // Takes off the gap left after the last name, along with any padding of the name itself.
        while (!row.empty() && row.back() == ' ') {
            row.pop_back();
        }
        row += "\r\n";
        pager.line(row.c_str());
    }

    unsigned long long freeBytes = 0;
    dos::DiskFree diskFree{};
    // Drives count from 0 for A: here, but this call takes 1 for A:. When it fails, the total line
    // reports 0 bytes free.
    if (dos::getDiskFree(drive + 1, &diskFree) == 0) {
        // The cast widens the whole product: 354 clusters of 2 sectors of 512 bytes give 362496.
        freeBytes = static_cast<unsigned long long>(diskFree.availClusters) * diskFree.sectorsPerCluster *
                    diskFree.bytesPerSector;
    }
    std::snprintf(text, sizeof text, "%9d file(s)  %llu bytes free\r\n", entries, freeBytes);
    pager.line(text);
    return 0;
}

}  // namespace command
