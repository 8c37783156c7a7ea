// The keyboard, as DOS and the BIOS give it.
//
// Keys come from standard input: on a terminal in raw mode, with the escape sequences
// of xterm-like terminals, tmux/screen and the Linux console decoded (terminfo first,
// built-in tables second); otherwise as the bytes come, where NUL and a byte is the
// extended key with that scan code. UTF-8 characters that code page 437 has arrive as
// their CP437 code.
#pragma once

#include "dos/startup.h"

namespace dos {

// True when a key is waiting; never blocks. Shows the screen first (a full-screen
// program), and notices a pending control-break.
bool keyWaiting();

// Reads one key without echo, waiting for it: a character code, or 0 and then (at the
// next call) the PC scan code of an extended key (F1 = 59 ... F10 = 68, Home 71, Up 72,
// PgUp 73, Left 75, Right 77, End 79, Down 80, PgDn 81, Ins 82, Del 83). At the end of
// input: Esc for a full-screen program, a control-break for INSTALL.
int readChar();

// Drops the keys typed ahead: on a terminal, every key that has arrived and not been
// read (a Ctrl-C among them is still a break). From a pipe or a script nothing is
// typed ahead, since every byte is the script's next key, so nothing is dropped.
void discardTypedAhead();

// True once the input has ended and every key before its end has been read.
bool inputEnded();

// Blocks until input arrives on standard input or timeoutMs passes (-1: no limit);
// true when something arrived. Input that is not a key (a mouse report) counts, so a
// waiting loop can look at the mouse. Does not read keys.
bool waitForInput(int timeoutMs);

// Test hook: keys come from these bytes instead of standard input, in pipe form
// (NUL + scan code for extended keys); after them, the end of input. Null bytes:
// standard input again.
void useScriptedKeys(const char* bytes, int count);

// Internal to the DOS layer: how the program takes its keys (startDos calls it; a
// test may, with scripted keys). Reads nothing yet.
void keyboardSetup(const StartOptions& options);

// Looks ahead for a Ctrl-C that the program treats as a break and, when it is the
// next key, takes it and marks the break pending. Never waits.
void keyboardNoticeBreak();

}  // namespace dos
