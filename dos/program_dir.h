// Where the running program's own file lies, for the files installed beside it.
#pragma once

namespace dos {

// The path of the file called name in the directory the program was started from (a
// host path, as the layer takes one); false when it can't be found out or won't fit.
bool besideProgram(const char* name, char* out, int size);

}  // namespace dos
