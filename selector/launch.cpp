#include "selector/launch.h"

#include <cstring>

#include "dos/drives.h"
#include "dos/process.h"
#include "dos/screen.h"
#include "textui/colour_schemes.h"
#include "textui/setup_record.h"
#include "textui/event_reader.h"
#include "textui/toolkit_state.h"

namespace {

constexpr int blankMinutesAfterReread = 5;

int openCommandInterpreter() {
    dos::clearWindow();
    // The lines go through the screen so that the terminal shows them, with the
    // cursor after them, when the interpreter is handed the terminal; written past
    // the screen they would land wherever the terminal's cursor happened to be.
    dos::writeText("\r\nQUILD->DOS Access....\r\n");
    dos::writeText("Type 'EXIT' to return to QUILD\r\n\n");
    dos::presentScreen();
    // Whatever the interpreter ends with counts as a clean return; only a start
    // that fails is a failure.
    return dos::runCommandLine("command") == -1 ? -1 : 0;
}

void reportFailure(const AppSlot& slot) {
    selectScreenScheme();
    dos::clearWindow();
    dos::gotoXY(2, 2);
    if (std::strlen(slot.caption) < 2)
        dos::writeText("Program not installed.  Press any key");
    else
        dos::writeText("Could not start program.  Press any key");
    readEvent();
}

}  // namespace

void rereadSetup() {
    if (!readSetupRecord("SELPREFS.DAT")) return;
    clockShown = setupByte(10) != 0 ? 1 : 0;
    colourDisplay = setupByte(0);
    selectScreenScheme();
    idleBlankMinutes = setupByte(11) != 0 ? blankMinutesAfterReread : 0;
}

void launchSlot(const AppSlot& slot, const StartLocation& start) {
    dos::clearWindow();
    dos::gotoXY(1, 1);
    dos::writeText("\n\n    Loading ...");
    // Shown now: the child may take a while before it draws anything of its own.
    dos::presentScreen();

    int result = isDosAccessSlot(slot) ? openCommandInterpreter() : dos::runProgram(slot.fullPath);

    dos::setDrive(start.drive);
    dos::changeDir(start.directory);

    if (result != 0)
        reportFailure(slot);
    else
        rereadSetup();
}
