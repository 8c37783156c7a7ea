#include "dos/startup.h"
#include "selector/main_loop.h"

int main() {
    dos::startDos({dos::ProgramKind::fullScreen, dos::EndOfInput::escape, false});
    static Selector selector;
    if (startSelector(selector) != 0) dos::exitProgram(setupMissing);
    while (runMenuPass(selector)) {
    }
    quitScreen();
    dos::exitProgram(0);
}
