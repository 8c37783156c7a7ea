// Enabling the selector's slots 0, 1, 7 and 8 in an existing setup record.
#pragma once

#include "install/install_state.h"

inline constexpr int setupRecordSize = 109;
inline constexpr int enabledSlotOffsets[] = {100, 101, 107, 108};

// selprefs.dat in the destination directory, when there is one, is rewritten with the
// four slot bytes set to 1 (a short record zero-filled to 109 bytes); the file as it
// was becomes selprefs.bak unless a backup is already there. At every moment
// selprefs.dat holds the old record or the new one, never a part.
void updateSetupRecord(const InstallState& state);
