// Control-break: a flag that Ctrl-C (typed, or SIGINT) sets and the console and
// keyboard operations look at.

#include "dos/breaks.h"

#include <csignal>

#include "dos/keyboard.h"
#include "dos/startup.h"

namespace dos {

namespace {

volatile std::sig_atomic_t pending = 0;
BreakHandler handler = nullptr;
bool inHandler = false;  // the handler's own console output must not break again

}  // namespace

void setBreakHandler(BreakHandler newHandler) { handler = newHandler; }

void raiseBreak() { pending = 1; }

bool breakPending() { return pending != 0; }

void checkBreak() {
    if (inHandler) return;
    keyboardNoticeBreak();
    if (!pending) return;
    pending = 0;
    if (!handler) exitProgram(1);
    inHandler = true;
    struct Reset {
        ~Reset() { inHandler = false; }
    } reset;
    handler();
}

}  // namespace dos
