#include "dos/startup.h"
#include "knobs/knobs_session.h"
#include "textui/full_screen.h"

int main() {
    dos::StartOptions options;
    options.kind = dos::ProgramKind::fullScreen;
    options.endOfInput = dos::EndOfInput::escape;
    options.alternateScreen = true;  // a menu program: the screen it leaves is not its result
    options.usesMouse = true;
    dos::startDos(options);
    static KnobsSession session;
    startKnobs(session);
    int status = runKnobs(session);
    // After a failed read or write the message stays on the screen the terminal is
    // left with.
    if (status != knobsWriteFailed && status != knobsReadFailed) quitScreen();
    dos::exitProgram(status);
}
