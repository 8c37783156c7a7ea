// Control-break abandons the command in progress (or the line being typed) and goes
// back to the prompt. The break handler throws this; the prompt and the one-shot run
// catch it, and whatever holds a file open on the way closes it.
#pragma once

namespace command {

struct CommandAbandoned {};

// The break handler that startDos's control-break calls.
[[noreturn]] void abandonCommand();

}  // namespace command
