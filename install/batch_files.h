// RONDELLA.BAT and ASKIT.BAT, written into the batch directory the user confirms.
#pragma once

#include <cstddef>

#include "install/install_state.h"

struct BatchFile {
    const char* batchName;
    const char* programName;
};

inline constexpr BatchFile BatchTable[] = {
    {"RONDELLA.BAT", "RNDL.COM"},
    {"ASKIT.BAT", "GLIMPSER.EXE"},
};

// The bytes of a batch file: CR LF between lines, none after the last. A name that
// begins with ASKIT gets the name finder's lines, any other the program's. Returns the
// length, or -1 when out is too small.
int composeBatchFile(const BatchFile& batch, char targetLetter, const char* installSubdir, char* out,
                     std::size_t size);

// Prompts for the batch directory (unless there is no AUTOEXEC.BAT) and writes the
// files of BatchTable there.
void writeBatchFiles(InstallState& state);
