// KNOBS from start to end: the setup record read (or started from defaults), the
// fields chosen and edited, the record saved with F10 or left with Esc.
#pragma once

#include "knobs/setup_fields.h"

constexpr int knobsSaved = 0;
constexpr int knobsLeft = 0;
constexpr int knobsWriteFailed = 1;
constexpr int knobsReadFailed = 1;

constexpr char setupFileName[] = "SELPREFS.DAT";

struct KnobsSession {
    SetupFieldList fields;
    int current;  // the highlighted field
    bool recordUnread;  // SELPREFS.DAT is there but the host failed its read
};

// SELPREFS.DAT in the current directory into the record buffer, or the defaults when
// there is none; the toolkit set up from it, the mouse too.
void startKnobs(KnobsSession& session);

// Runs until F10 or Esc; returns the exit status: knobsSaved, knobsLeft, or
// knobsWriteFailed after telling the user (the old file stays as it was). A record
// that could not be read is never edited nor written over: knobsReadFailed at once,
// after telling the user.
int runKnobs(KnobsSession& session);

// The typed value for the current field: a value outside its range is refused with a
// message and the old one stays; -1 (Esc, or nothing typed) leaves it too.
void takeValue(KnobsSession& session, int value);
