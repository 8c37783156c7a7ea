#include "install/autoexec_path.h"

#include <cstdio>
#include <cstring>

#include "dos/console.h"
#include "dos/dos_names.h"
#include "dos/drives.h"
#include "dos/files.h"

namespace {

constexpr int driveC = 2;
constexpr char ctrlZ = 26;
constexpr const char* pathLine = "PATH = C:\\\r\n";
constexpr const char* bootRoot = "C:\\";

bool endsEntry(char c) { return c == ' ' || c == ';' || static_cast<unsigned char>(c) < 32; }
bool startsEntry(char c) { return c == ' ' || c == ';' || c == '=' || c == '\t'; }

}  // namespace

void batchDirFromLine(const char* line, char* out, std::size_t size) {
    std::snprintf(out, size, "%s", bootRoot);
    const char* backslash = std::strchr(line, '\\');
    if (!backslash) return;

    const char* drivePrefix = "";
    const char* start;
    if (backslash - line >= 2 && backslash[-1] == ':' && dos::isAsciiLetter(backslash[-2])) {
        start = backslash - 2;
    } else if (backslash == line || startsEntry(backslash[-1])) {
        start = backslash;
        drivePrefix = "C:";
    } else {
        return;
    }
    std::size_t length = 0;
    while (!endsEntry(start[length])) ++length;
    bool needsBackslash = start[length - 1] != '\\';
    std::size_t total = std::strlen(drivePrefix) + length + (needsBackslash ? 1 : 0);
    if (total > static_cast<std::size_t>(batchDirLimit) || total >= size) return;
    std::snprintf(out, size, "%s%.*s%s", drivePrefix, static_cast<int>(length), start,
                  needsBackslash ? "\\" : "");
}

bool appendPathLine(const char* dosPath) {
    // Where the text ends for DOS (the first Ctrl-Z) and whether it ends with a line end.
    dos::DosFile* in = dos::openFile(dosPath, "rb");
    if (!in) return false;
    long textEnd = -1;
    long offset = 0;
    char last = '\n';
    char block[4096];
    for (int got; (got = dos::readBytes(in, block, sizeof block)) > 0; offset += got) {
        for (int i = 0; i < got && textEnd < 0; ++i) {
            if (block[i] == ctrlZ)
                textEnd = offset + i;
            else
                last = block[i];
        }
    }
    dos::closeFile(in);
    const char* lead = last == '\n' ? "" : "\r\n";

    if (textEnd < 0) {
        dos::DosFile* out = dos::openFile(dosPath, "ab");
        if (!out) return false;
        bool written = dos::writeText(out, lead) == 0 && dos::writeText(out, pathLine) == 0;
        return dos::closeFile(out) == 0 && written;
    }

    // The line goes in front of the Ctrl-Z; the file is replaced whole or not at all.
    in = dos::openFile(dosPath, "rb");
    if (!in) return false;
    dos::DosFile* out = dos::openFileReplacing(dosPath);
    if (!out) {
        dos::closeFile(in);
        return false;
    }
    bool written = true;
    long copied = 0;
    bool lineWritten = false;
    for (int got; written && (got = dos::readBytes(in, block, sizeof block)) > 0;) {
        int head = got;
        if (!lineWritten && copied + got > textEnd) head = static_cast<int>(textEnd - copied);
        written = dos::writeBytes(out, block, head) == head;
        if (written && head < got) {
            written = dos::writeText(out, lead) == 0 && dos::writeText(out, pathLine) == 0 &&
                      dos::writeBytes(out, block + head, got - head) == got - head;
            lineWritten = true;
        }
        copied += got;
    }
    dos::closeFile(in);
    // After a failed write the layer keeps the old file at close.
    return dos::closeFile(out) == 0 && written && lineWritten;
}

void checkAutoexecPath(InstallState& state) {
    dos::setDrive(driveC);
    dos::FindData found;
    bool exists = dos::findFirst("C:\\autoexec.bat", dos::attrHidden, &found) == 0;
    dos::setDrive(state.sourceDrive);
    state.noAutoexec = false;
    std::snprintf(state.batchDir, sizeof state.batchDir, "%s", bootRoot);

    if (!exists) {
        state.noAutoexec = true;
        dos::consoleWrite("\r\n   No autoexec.bat file found on c:\\\r\n");
        dos::consolePrintf("   NOTE: Batch files for %s and %s will NOT be installed\r\n", productName, "ASKIT");
        return;
    }

    dos::DosFile* file = dos::openFile("c:\\autoexec.bat", "r");
    if (!file) {
        dos::consoleWrite("\r\n   C:\\AUTOEXEC.BAT could not be read - PATH not checked\r\n");
        return;
    }
    bool pathSeen = false;
    char piece[300];
    char upper[sizeof piece];
    while (dos::readLine(file, piece, sizeof piece)) {
        dos::upperCopy(piece, upper, sizeof upper);
        if (std::strstr(upper, "PATH")) {
            pathSeen = true;
            batchDirFromLine(upper, state.batchDir, sizeof state.batchDir);
        }
    }
    dos::closeFile(file);
    if (pathSeen) return;

    dos::consoleWrite("   No path found.  Adding ...");
    if (appendPathLine("C:\\AUTOEXEC.BAT"))
        dos::consoleWrite(" - Done\r\n\n");
    else
        dos::consoleWrite(" - C:\\AUTOEXEC.BAT could not be changed\r\n\n");
}
