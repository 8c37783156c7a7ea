#include "dos/startup.h"
#include "help/help_main.h"
#include "textui/full_screen.h"

int main(int argc, char** argv) {
    dos::StartOptions options;
    options.kind = dos::ProgramKind::fullScreen;
    options.endOfInput = dos::EndOfInput::escape;
    options.alternateScreen = true;  // a menu program: the screen it leaves is not its result
    options.usesMouse = true;
    dos::startDos(options, argc, argv);
    int status = runHelp(argc > 1 ? argv[1] : nullptr);
    if (status == helpShown) quitScreen();
    dos::exitProgram(status);
}
