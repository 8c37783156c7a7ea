#include "dos/startup.h"
#include "knobs/knobs_session.h"
#include "textui/full_screen.h"

int main() {
    dos::startDos({dos::ProgramKind::fullScreen, dos::EndOfInput::escape, false});
    static KnobsSession session;
    startKnobs(session);
    int status = runKnobs(session);
    // After a failed write the message stays on the screen the terminal is left with.
    if (status != knobsWriteFailed) quitScreen();
    dos::exitProgram(status);
}
