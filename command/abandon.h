// Control-break abandons the command in progress (or the line being typed) and goes
// back to the prompt. The break handler throws this; the prompt and the one-shot run
// catch it, and whatever holds a file open on the way closes it.
#pragma once

namespace command {

struct CommandAbandoned {};

// A break in a batch file answered "Y" at "Terminate batch job (Y/N)?": every batch
// file running ends, and the prompt comes back without another "^C".
struct BatchTerminated {};

// The break handler that startDos's control-break calls.
[[noreturn]] void abandonCommand();

}  // namespace command
