// The search path: the environment's PATH when it is in DOS's form, else the one that
// C:\AUTOEXEC.BAT sets, as DOS had it set at boot. The latter is the interpreter's own:
// the environment keeps the host's PATH, which the programs it starts (host programs
// themselves) may need to find theirs.
#pragma once

#include <cstddef>

namespace command {

// True for a PATH of DOS directories ("C:\DOS;C:\UTIL"); false for an empty one and
// for the host's own ("/usr/bin:/bin"), whose directories are no DOS directories.
bool isDosSearchPath(const char* path);

// The value that a line of AUTOEXEC.BAT gives PATH ("PATH=...", "PATH ...", "SET
// PATH=...", letter case aside, "@" allowed in front); false for any other line.
bool pathFromAutoexecLine(const char* line, char* out, std::size_t size);

// Takes the path of C:\AUTOEXEC.BAT's last PATH line, for when the environment has no
// DOS search path; a DOS PATH in the environment (now or set later) wins. searchPath()
// does this by itself the first time it needs the file.
void takeSearchPathFromAutoexec();

// The directories to search, ";" between; empty when there are none.
const char* searchPath();

// PATH typed by the user: from now on the environment's PATH alone counts, even empty.
void forgetBootPath();

}  // namespace command
