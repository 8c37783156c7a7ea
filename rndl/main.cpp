// RNDL: the phone book manager.
#include "dos/console.h"
#include "dos/display_kind.h"
#include "dos/host_text.h"
#include "dos/startup.h"
#include "rndl/command_line.h"
#include "rndl/session.h"
#include "rndl/transfer_run.h"
#include "textui/full_screen.h"
#include "textui/keys_sounds.h"
#include "textui/setup_record.h"

int main(int argc, char** argv) {
    dos::argumentsFromHost(argc, argv);  // a book's or a file's name typed in UTF-8
    RndlArguments arguments = parseArguments(argc, argv);
    bool transfer = arguments.mode == MODE_IMPORT || arguments.mode == MODE_EXPORT;
    bool console = transfer || arguments.mode == MODE_BAD_OPTION;
    dos::StartOptions options;
    options.kind = console ? dos::ProgramKind::console : dos::ProgramKind::fullScreen;
    options.endOfInput = dos::EndOfInput::escape;
    // The full-screen manager is a menu program: its own screen, and the mouse.
    options.alternateScreen = !console;
    options.usesMouse = !console;
    dos::startDos(options);
    if (arguments.mode == MODE_BAD_OPTION) {
        dos::consolePrintf("Unknown option %s.  Use RNDL [BOOK], RNDL /IMPORT=FILE [BOOK] or RNDL /EXPORT=FILE [BOOK]\r\n",
                           arguments.badOption);
        dos::exitProgram(1);
    }
    if (transfer) dos::exitProgram(runTransfer(arguments));

    // The suite's colours, clock and blanker; the setup utility's defaults without a record.
    if (!readSetupRecord("SELPREFS.DAT")) fillDefaultSetupRecord(dos::displayShowsColour());
    takeSetupAtStart();
    static RndlSession session;
    int status = runSession(session, arguments.bookName);
    if (status == RNDL_DONE) quitScreen();
    dos::exitProgram(status);
}
