/*
 * Moves the user to the installation directory, pages the notes file from the source drive to the
 * console, and ends the program. The notes are read in pieces; a full page is held by a prompt
 * that is wiped before the next piece is written. The installer's state is only read here, and its
 * count of failed copies decides both the closing lines and the exit status.
 */
#include "install/release_notes.h"

#include <cstdio>
#include <cstring>

#include "dos/console.h"
#include "dos/drives.h"
#include "dos/files.h"
#include "dos/keyboard.h"
#include "dos/startup.h"
#include "install/console_kit.h"

namespace {

// A piece as read has its line end as one LF; the console's lines end with CR LF.
void writePiece(const char* piece) {
    // Only a piece that reaches the end of its line is finished with CR LF. The earlier pieces of
    // a long line go out bare, so the next piece continues on the same row.
    std::size_t length = std::strlen(piece);
    if (length > 0 && piece[length - 1] == '\n') {
        dos::consoleWriteBytes(piece, static_cast<int>(length - 1));
        dos::consoleWrite("\r\n");
    } else {
        dos::consoleWriteBytes(piece, static_cast<int>(length));
    }
}

// Keys typed before the prompt are thrown away first, or one of them would answer it unseen. The
// prompt takes 49 columns, 23 blanks and 26 characters, so 49 blanks from column 1 wipe it and the
// notes go on in the same row.
void pause() {
    dos::discardTypedAhead();
    dos::consoleWrite("                       Press a key when ready ...");
    waitKey();
    dos::consoleGotoXY(1, dos::consoleWhereY());
    dos::consolePrintf("%49s", "");
    dos::consoleGotoXY(1, dos::consoleWhereY());
}

void pageNotes(dos::DosFile* notes) {
    dos::consolePrintf("\r\n             INFO.TXT Information for Release 1.2 of %s\r\n\n", productName);
    int pieces = 0;
    char piece[notesPieceLength + 1];
    while (dos::readLine(notes, piece, sizeof piece)) {
        // Tested before the piece is written, so the pause comes only when more text follows: 20
        // pieces give no pause, 21 give one. A line longer than 79 characters counts as several
        // pieces.
        if (pieces == notesPiecesPerPage) {
            pause();
            pieces = 0;
        }
        writePiece(piece);
        ++pieces;
    }
}

}  // namespace

void showReleaseNotes(const InstallState& state) {
    dos::setDrive(state.targetDrive);
    dos::changeDir(state.installSubdir);

    char notesPath[16];
    // The drive letter is needed because the current drive is by now the target. Notes that cannot
    // be opened are passed over, and the installation still ends in the usual way.
    std::snprintf(notesPath, sizeof notesPath, "%c:INFO.TXT", driveLetter(state.sourceDrive));
    if (dos::FileHandle notes{dos::openFile(notesPath, "r")}) pageNotes(notes.get());
    dos::consoleWrite("\r\n");
    // The completion line alone would tell a user whose copies failed that all is well.
    if (state.filesNotCopied > 0)
        dos::consolePrintf("\r\n   %d %s not copied\r\n", state.filesNotCopied,
                           state.filesNotCopied == 1 ? "file was" : "files were");
    dos::consoleWrite("\r\n   File installation is complete\r\n");
    dos::exitProgram(state.filesNotCopied > 0 ? 1 : 0);
}
