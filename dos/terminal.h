// The host terminal behind the keyboard, the screen and the mouse: modes, the one
// place that writes to it, and giving it back. Internal to the DOS layer.
#pragma once

#include <cstddef>

#include "dos/terminal_caps.h"

namespace dos {

bool inputIsTerminal();   // standard input
bool outputIsTerminal();  // standard output

// Raw keyboard mode on standard input (when it is a terminal), remembering the modes
// found so that every way out gives them back.
void terminalEnterRaw();

// Why the terminal is let go.
enum class LeaveReason : unsigned char {
    child,   // a child program runs; the terminal comes back when it ends
    stop,    // Ctrl-Z; it comes back on resume
    end,     // the program ends
    signal,  // inside a signal handler (a stop, an ending signal, a crash)
};

// Each piece that changes the terminal (the presenter: alternate screen, cursor,
// colours; the mouse: reporting modes) registers what undoes it and what redoes it.
// leave() runs, newest first, at exit, on every signal whose default action ends the
// process, on a crash, before a child program runs and before a suspend (Ctrl-Z);
// enter() runs after the child ends and after a resume, oldest first, never inside a
// signal handler. Both write through terminalWrite. A leave() for
// LeaveReason::signal may only write bytes it prepared beforehand: no terminfo, no
// allocation, no stdio.
struct TerminalUser {
    void (*leave)(LeaveReason reason);
    void (*enter)();
};
void terminalRegister(TerminalUser user);

// Hands the terminal to a child in its normal modes (every leave(), keyboard cooked),
// and takes it back afterwards (raw, every enter(), which redraws).
void terminalHandOver();
void terminalTakeBack();

// Gives the terminal back for good; safe to call more than once, and from a signal.
void terminalRestore();

// Writes all of the bytes to standard output in one write where it can; a terminal
// that has gone away ends the program.
void terminalWrite(const char* bytes, std::size_t count);

// The terminal's size in cells (80 x 25 when it cannot be told), and whether it
// changed since the last call (SIGWINCH).
void terminalSize(int* columns, int* rows);
bool terminalResized();

// The capabilities of the terminal the program runs on (TERM), read the first time
// they are asked for; all empty when neither standard input nor output is a terminal.
const TerminalCaps& terminalCaps();

// Its string for a capability name ("smcup", "kf1", ...), or null.
const char* terminfoString(const char* name);

}  // namespace dos

// Internal to the DOS layer: signals, waking the input wait, suspend.
namespace dos {

// Standard input, output and error that were closed at start are opened on
// /dev/null, so that no descriptor the layer opens later takes their place (a closed
// input then reads as ended). Called first by startDos.
void terminalGuardStandardFiles();

// Installs the handlers that give the terminal back on every signal that ends the
// program, stop and resume around Ctrl-Z, and note a resize. With ctrlCIsBreak,
// SIGINT becomes a pending control-break instead of ending the program.
void terminalInstallSignals(bool ctrlCIsBreak);

// A descriptor that becomes readable when a signal wants the input wait to wake up
// (resize, resume, break); -1 before the handlers are installed.
int terminalWakeFd();
void terminalDrainWake();

// True once after the program was resumed from a stop: the screen needs a full redraw.
// The first call after the resume also runs every enter() (the handler that saw the
// resume does not).
bool terminalTakeResumed();

// Ctrl-Z typed while the keyboard is raw: gives the terminal back, stops, and takes
// it again when resumed.
void terminalSuspend();

// A terminfo string with its parameters filled in, into out; false when the
// capability is unknown or does not fit.
bool terminfoParam(const char* name, int first, int second, char* out, std::size_t size);

// The program is on its way out (exitProgram, atexit): a lost terminal from here on
// ends it at once instead of through exit() again.
void terminalMarkExiting();

// True when standard output is a terminal that a full-screen program can draw on: one
// whose type can place the cursor (not TERM=dumb).
bool terminalDrawable();

// True when standard output is a terminal that turns LF into CR LF itself (ONLCR),
// so a line feed there also goes back to the first column.
bool terminalOutputAddsReturn();

}  // namespace dos
