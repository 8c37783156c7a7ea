// The host terminal behind the keyboard, the screen and the mouse: modes, the one
// place that writes to it, and giving it back. Internal to the DOS layer.
#pragma once

#include <cstddef>

namespace dos {

bool inputIsTerminal();   // standard input
bool outputIsTerminal();  // standard output

// Raw keyboard mode on standard input (when it is a terminal), remembering the modes
// found so that every way out gives them back.
void terminalEnterRaw();

// Each piece that changes the terminal (the presenter: alternate screen, cursor,
// colours; the mouse: reporting modes) registers what undoes it and what redoes it.
// leave() runs, newest first, at exit, on SIGINT/SIGTERM/SIGHUP/SIGQUIT, on a crash,
// before a child program runs and before a suspend (Ctrl-Z); enter() runs after the
// child ends and on resume, oldest first. Both write through terminalWrite.
struct TerminalUser {
    void (*leave)();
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

// The terminfo string for a capability name ("smcup", "kf1", ...), or null.
const char* terminfoString(const char* name);

}  // namespace dos
