#include "dos/startup.h"
#include "help/help_main.h"
#include "textui/full_screen.h"

int main(int argc, char** argv) {
    dos::startDos({dos::ProgramKind::fullScreen, dos::EndOfInput::escape, false}, argc, argv);
    int status = runHelp(argc > 1 ? argv[1] : nullptr);
    if (status == helpShown) quitScreen();
    dos::exitProgram(status);
}
