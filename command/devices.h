// The devices a DOS name may stand for: NUL (writes vanish, reads end at once), CON
// (the keyboard and the screen) and PRN (the printer), in any directory, letter case
// aside, with or without a colon or an extension, as DOS finds them.
#pragma once

namespace command {

enum class Device { none, nul, con, prn };

Device deviceNamed(const char* path);

}  // namespace command
