// The search path at start: the environment's PATH when it is in DOS's form, else the
// one that C:\AUTOEXEC.BAT sets, as DOS had it set at boot.
#pragma once

#include <cstddef>

namespace command {

// True for a PATH of DOS directories ("C:\DOS;C:\UTIL"); false for an empty one and
// for the host's own ("/usr/bin:/bin"), whose directories are no DOS directories.
bool isDosSearchPath(const char* path);

// The value that a line of AUTOEXEC.BAT gives PATH ("PATH=...", "PATH ...", "SET
// PATH=...", letter case aside, "@" allowed in front); false for any other line.
bool pathFromAutoexecLine(const char* line, char* out, std::size_t size);

// Sets PATH from C:\AUTOEXEC.BAT's last PATH line when the environment has no DOS
// search path; a PATH in the environment wins.
void takeSearchPathFromAutoexec();

}  // namespace command
