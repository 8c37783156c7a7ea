// Where the suite's own files lie (help texts), for a program started from anywhere.
#pragma once

namespace dos {

// The path (a host path, as the layer takes one) of the suite's file called name: the
// one in the directory the program was started from, else the one in the data folder
// that an installation puts beside that directory. False when neither is there or a
// path won't fit; the caller then looks in the current directory.
bool suiteFile(const char* name, char* out, int size);

}  // namespace dos
