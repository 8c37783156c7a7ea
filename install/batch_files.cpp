/*
 * Writes the batch files of BatchTable, which start the installed programs from the chosen drive
 * and subdirectory. writeBatchFiles lets the user edit the proposed directory, then composes each
 * file in memory before writing it, and a failure with one file does not stop the next. It reads
 * noAutoexec, batchDir, targetDrive and installSubdir from the shared state, so the steps that set
 * them have to run first.
 */
#include "install/batch_files.h"

#include <cstdio>
#include <cstring>

#include "dos/console.h"
#include "dos/files.h"
#include "install/console_kit.h"

namespace {

// Only the first five characters are compared, so ASKIT.BAT matches and RONDELLA.BAT does not.
bool isNameFinder(const BatchFile& batch) { return std::strncmp(batch.batchName, "ASKIT", 5) == 0; }

void writeIntro() {
    dos::consolePrintf("\r\n\n\n Batch files help you start %s utilities from any subdirectory\r\n", productName);
    dos::consoleWrite(" or disk drive.  To be use these files, you must have a PATH defined.\r\n");
}

// Enter and Esc both go on with the text in the field.
void confirmBatchDir(InstallState& state) {
    dos::consoleWrite(" By default these will install in the first directory found in your PATH.\r\n");
    dos::consoleWrite(" To change, edit the entry below, then press Enter.  To accept as is, press\r\n");
    dos::consoleWrite(" Enter now.\r\n\n");
    dos::consoleWrite("      Batch Dir => ");
    editLine(batchDirLimit, state.batchDir, batchDirLimit + 1);
    // Measured from the buffer because editLine returns -1 after Esc, although the edited text is
    // kept.
    std::size_t length = std::strlen(state.batchDir);
    // writeBatchFiles puts the file name straight after this text, so a missing backslash is added
    // when it fits together with the NUL; an empty field becomes "\".
    if ((length == 0 || state.batchDir[length - 1] != '\\') && length + 2 <= sizeof state.batchDir) {
        state.batchDir[length] = '\\';
        state.batchDir[length + 1] = '\0';
    }
    dos::consoleWrite("\r\n\n");
}

// A file the user may not write is refused by the replacing open and stays as it was.
bool writeWhole(const char* path, const char* bytes, int length) {
    dos::FileHandle file{dos::openFileReplacing(path)};
    if (!file || dos::writeBytes(file.get(), bytes, length) != length) return false;
    // Closing can fail too, so the file counts as written only when closeFile returns 0.
    return dos::closeFile(file.release()) == 0;
}

}  // namespace

int composeBatchFile(const BatchFile& batch, char d, const char* s, char* out, std::size_t size) {
    const char* p = batch.programName;
    int length;
    if (isNameFinder(batch)) {
        // %%1 reaches the file as %1. Without an argument the test compares "." with "." and jumps
        // to noname, which passes * instead of a name.
        length = std::snprintf(out, size,
                               "echo off\r\n"
                               "if .%%1 == . goto noname\r\n"
                               "%c:%s\\%s %%1 %c:%s\\ADDRESS.PBK\r\n"
                               "goto end\r\n"
                               ":noname\r\n"
                               "%c:%s\\%s * %c:%s\\ADDRESS.PBK\r\n"
                               ":end\r\n"
                               "echo on",
                               d, s, p, d, s, d, s, p, d, s);
    } else {
        // For drive C and \QUILD, RNDL.COM gives the lines "C:", "cd \QUILD" and "RNDL.COM %1".
        length = std::snprintf(out, size, "%c:\r\ncd %s\r\n%s %%1", d, s, p);
    }
    // snprintf returns the full length needed, so a value equal to size already means the text was
    // cut.
    if (length < 0 || static_cast<std::size_t>(length) >= size) return -1;
    return length;
}

void writeBatchFiles(InstallState& state) {
    writeIntro();
    if (state.noAutoexec) {
        dos::consoleWrite("\r\n Batch files will NOT be installed because the file C:\\AUTOEXEC.BAT\r\n");
        dos::consoleWrite(" was not located.\r\n\n");
        return;
    }
    confirmBatchDir(state);

    for (const BatchFile& batch : BatchTable) {
        char path[sizeof state.batchDir + 16];
        std::snprintf(path, sizeof path, "%s%s", state.batchDir, batch.batchName);
        char bytes[512];
        int length = composeBatchFile(batch, driveLetter(state.targetDrive), state.installSubdir, bytes, sizeof bytes);
        // A file that cannot be written whole is reported like one that cannot be
        // created; the replacing write leaves an older one untouched.
        if (length >= 0 && writeWhole(path, bytes, length)) {
            dos::consolePrintf("   Creating %s ", path);
            dos::consoleWrite(" - done\r\n");
        } else {
            dos::consolePrintf("   Error creating %s - file not created\r\n", path);
            dos::consoleWrite("   Possible error in PATH name\r\n");
        }
        dos::consoleWrite("\r\n");
    }
}
