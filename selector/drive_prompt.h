// The selector's answer to a drive that is not ready: it names the drive and lets the
// user try again (Enter) or give up (Esc), waiting in the event reader so that the
// clock and the mouse go on meanwhile.
#pragma once

#include <cstdint>

#include "dos/critical_error.h"

// The value an operation fails with after Esc, and after an error that is not a
// disk's (nothing is shown for that one).
constexpr int DRIVE_PROMPT_ABORTED = 2;
constexpr int DRIVE_PROMPT_NOT_A_DISK = -1;

// The critical-error handler (dos::setCriticalErrorHandler): writes "Drive X not
// ready" and the Enter/ESC line at the cursor of the current text window and waits
// until an event whose low byte is Enter (retry) or the event Esc (fail).
dos::CriticalAnswer drivePrompt(std::uint16_t errorValue, std::uint16_t deviceWord, std::uint16_t,
                                std::uint16_t);
