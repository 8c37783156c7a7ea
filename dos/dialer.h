// The dialler: DOS_DIAL names a host program that dials a number given as its one
// argument (a script that opens a tel: link, a modem tool).
#pragma once

namespace dos {

bool dialerInstalled();

// Hands the number (CP437) to the dialler, started without a shell, and waits for it.
// Its exit code, or -1 when there is no dialler or it could not start.
int dialNumber(const char* number);

}  // namespace dos
