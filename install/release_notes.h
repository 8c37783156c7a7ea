// The release notes from the diskette, paged, and the end of the installation.
#pragma once

#include "install/install_state.h"

inline constexpr int notesPieceLength = 79;  // characters read at a time
inline constexpr int notesPiecesPerPage = 20;

// Leaves the user on the target drive in the installation directory, shows INFO.TXT
// of the source drive with a pause after every 20 pieces, prints the completion
// message and ends the program with exit status 0; when copies failed, how many comes
// before the completion message and the exit status is 1.
[[noreturn]] void showReleaseNotes(const InstallState& state);
