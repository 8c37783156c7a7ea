#include "dos/display_kind.h"

#include "dos/terminal.h"

namespace dos {

namespace {

// The eight PC background colours need at least eight on the terminal.
constexpr int coloursNeeded = 8;

}  // namespace

bool displayShowsColour() {
    if (!outputIsTerminal()) return true;
    return terminalCaps().colours >= coloursNeeded;
}

}  // namespace dos
