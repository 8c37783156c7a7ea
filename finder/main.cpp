// GLIMPSER: finds names in a phone-book data file.
#include "dos/breaks.h"
#include "dos/startup.h"
#include "finder/finder_main.h"

namespace {

// Ctrl-C ends a search like any other path: exit status 0, the terminal given back.
void endOnBreak() { dos::exitProgram(0); }

}  // namespace

int main(int argc, char** argv) {
    dos::startDos({dos::ProgramKind::fullScreen, dos::EndOfInput::escape, true}, argc, argv);
    dos::setBreakHandler(endOnBreak);
    runFinder(argc, argv);
}
