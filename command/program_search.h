// Finding the program file a command names: NAME, NAME.COM, NAME.EXE, NAME.BAT, in
// the current directory and then in each directory of PATH (DOS paths, ";" between).
#pragma once

#include <cstddef>

namespace command {

// The DOS path of the program file, with the name as the directory holds it; false
// when there is none. A name with a directory or drive in it is looked for there only.
bool findProgram(const char* name, char* out, std::size_t size);

// True when the path's extension is BAT.
bool isBatchFile(const char* path);

}  // namespace command
