#include "dos/critical_error.h"
#include "dos/startup.h"
#include "selector/drive_prompt.h"
#include "selector/main_loop.h"

int main() {
    dos::StartOptions options;
    options.kind = dos::ProgramKind::fullScreen;
    options.endOfInput = dos::EndOfInput::escape;
    options.alternateScreen = true;
    options.usesMouse = true;
    dos::startDos(options);
    // A start drive that went away while a child ran (a stick pulled) is asked about,
    // not silently given up on.
    dos::setCriticalErrorHandler(drivePrompt);
    static Selector selector;
    if (startSelector(selector) != 0) dos::exitProgram(setupMissing);
    while (runMenuPass(selector)) {
    }
    quitScreen();
    dos::exitProgram(0);
}
