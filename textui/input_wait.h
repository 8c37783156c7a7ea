// Where the event reader and the blanker ask whether a key is waiting, and how they
// sleep while nothing happens. Tests put a source of their own in place to decide
// when keys become visible and to let sleeping move a clock they control.
#pragma once

struct InputSource {
    bool (*keyWaiting)();
    // Sleeps until input arrives or timeoutMs passes; true when input arrived.
    bool (*waitForInput)(int timeoutMs);
};

// Null: the keyboard's own.
void useInputSource(const InputSource* source);
bool inputKeyWaiting();
bool inputWait(int timeoutMs);
// Reads and drops the keys already typed; at most a keyboard buffer's worth, so a
// closed input (which reads as Esc for ever) cannot hold it.
void discardWaitingKeys();
// Drops every key waiting, as discardWaitingKeys does. Returns 0.
int drainKeyboard();
