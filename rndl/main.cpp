// RNDL: the phone book manager.
#include "dos/console.h"
#include "dos/startup.h"
#include "rndl/command_line.h"
#include "rndl/transfer_run.h"

int main(int argc, char** argv) {
    RndlArguments arguments = parseArguments(argc, argv);
    bool transfer = arguments.mode == MODE_IMPORT || arguments.mode == MODE_EXPORT;
    bool console = transfer || arguments.mode == MODE_BAD_OPTION;
    dos::startDos({console ? dos::ProgramKind::console : dos::ProgramKind::fullScreen, dos::EndOfInput::escape, false});
    if (arguments.mode == MODE_BAD_OPTION) {
        dos::consolePrintf("Unknown option %s.  Use RNDL [BOOK], RNDL /IMPORT=FILE [BOOK] or RNDL /EXPORT=FILE [BOOK]\r\n",
                           arguments.badOption);
        dos::exitProgram(1);
    }
    if (transfer) dos::exitProgram(runTransfer(arguments));
    dos::exitProgram(0);
}
