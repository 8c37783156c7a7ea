/*
 * Starts the DOS layer as a console program, then hands control to runInstall, which ends the
 * program itself.
 */
#include "dos/startup.h"
#include "install/install_flow.h"

int main(int argc, char** argv) {
    dos::startDos({dos::ProgramKind::console, dos::EndOfInput::controlBreak, true}, argc, argv);
    runInstall(argc, argv);
}
