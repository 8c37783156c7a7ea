// Control-break: Ctrl-C or Ctrl-Break, noticed during console and keyboard operations.
#pragma once

namespace dos {

using BreakHandler = void (*)();

// The handler is called from the console or keyboard operation during which the
// break was noticed; it is expected not to return (it ends the program). Without a
// handler a break ends the program with exit status 1.
void setBreakHandler(BreakHandler handler);

// Calls the handler when a break is pending. The keyboard and console operations
// call it; a program may too.
void checkBreak();

}  // namespace dos

// Internal to the DOS layer.
namespace dos {

// Marks a break as pending; safe to call from a signal handler.
void raiseBreak();
bool breakPending();

}  // namespace dos
