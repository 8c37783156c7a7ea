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
constexpr const char* autoexecUnreadable = "\r\n   C:\\AUTOEXEC.BAT could not be read - PATH not checked\r\n";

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

namespace {

// Where the text ends for DOS (the first Ctrl-Z, else the end of the file) and whether
// what stands before that ends with a line end. False when the file cannot be read to
// its end.
bool measureText(const char* dosPath, long& textEnd, bool& endsWithLine) {
    dos::FileHandle in{dos::openFile(dosPath, "rb")};
    if (!in) return false;
    textEnd = -1;
    long offset = 0;
    char last = '\n';
    char block[4096];
    for (int got; (got = dos::readBytes(in.get(), block, sizeof block)) > 0; offset += got) {
        for (int i = 0; i < got && textEnd < 0; ++i) {
            if (block[i] == ctrlZ)
                textEnd = offset + i;
            else
                last = block[i];
        }
    }
    if (dos::fileReadFailed(in.get())) return false;
    if (textEnd < 0) textEnd = offset;
    endsWithLine = last == '\n';
    return true;
}

}  // namespace

bool appendPathLine(const char* dosPath) {
    long textEnd;
    bool endsWithLine;
    if (!measureText(dosPath, textEnd, endsWithLine)) return false;
    const char* lead = endsWithLine ? "" : "\r\n";

    // The file is written anew with the line in place and replaces the old one only
    // when all of it arrived: on a full disk the old file stays, never a torn line.
    dos::FileHandle in{dos::openFile(dosPath, "rb")};
    if (!in) return false;
    dos::FileHandle out{dos::openFileReplacing(dosPath)};
    if (!out) return false;
    char block[4096];
    long copied = 0;
    bool lineWritten = false;
    auto writeLine = [&] {
        lineWritten = true;
        return dos::writeText(out.get(), lead) == 0 && dos::writeText(out.get(), pathLine) == 0;
    };
    bool written = true;
    for (int got; written && (got = dos::readBytes(in.get(), block, sizeof block)) > 0; copied += got) {
        int head = got;
        if (!lineWritten && copied + got > textEnd) head = static_cast<int>(textEnd - copied);
        written = dos::writeBytes(out.get(), block, head) == head;
        if (written && head < got)
            written = writeLine() && dos::writeBytes(out.get(), block + head, got - head) == got - head;
    }
    // a read that failed part way would leave the file cut short there
    if (dos::fileReadFailed(in.get())) return false;
    if (written && !lineWritten) written = writeLine();
    if (!written) return false;  // the handle abandons the new file
    return dos::closeFile(out.release()) == 0;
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

    dos::FileHandle file{dos::openFile("c:\\autoexec.bat", "r")};
    if (!file) {
        dos::consoleWrite(autoexecUnreadable);
        return;
    }
    bool pathSeen = false;
    char piece[300];
    char upper[sizeof piece];
    while (dos::readLine(file.get(), piece, sizeof piece)) {
        dos::upperCopy(piece, upper, sizeof upper);
        if (std::strstr(upper, "PATH")) {
            pathSeen = true;
            batchDirFromLine(upper, state.batchDir, sizeof state.batchDir);
        }
    }
    // The lines after a failed read are unknown: the PATH may stand among them.
    if (dos::fileReadFailed(file.get())) {
        std::snprintf(state.batchDir, sizeof state.batchDir, "%s", bootRoot);
        dos::consoleWrite(autoexecUnreadable);
        return;
    }
    file.reset();
    if (pathSeen) return;

    dos::consoleWrite("   No path found.  Adding ...");
    if (appendPathLine("C:\\AUTOEXEC.BAT"))
        dos::consoleWrite(" - Done\r\n\n");
    else
        dos::consoleWrite(" - C:\\AUTOEXEC.BAT could not be changed\r\n\n");
}
