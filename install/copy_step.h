// The suite's files, copied from the diskette's root by COPY commands.
#pragma once

#include <cstddef>

#include "install/install_state.h"

inline constexpr const char* AlwaysCopyList[] = {
    "RNDL.COM", "RNDL.", "DEFAULT.PBF", "RNDLHLP.BIN", "QUILDTUP.BIN",
    "*.PDV", "RONDELLA.DOC", "GLIMPSER.EXE", "INFO.TXT", "READ.ME",
};
// Never over a file of that name: it is the user's own phone book.
inline constexpr const char* CopyIfAbsentList[] = {"ADDRESS.PBK"};
// Only where it is installed already.
inline constexpr const char* CopyIfPresentList[] = {"QUILD.EXE"};

// "COPY A:\NAME<blanks to 20> C:\QUILD": the name is never cut. Returns the length, or
// -1 when out is too small.
int composeCopyCommand(const InstallState& state, const char* name, char* out, std::size_t size);

// Echoes the command, runs it through the command interpreter (its report follows on
// the screen) and ends with a lone CR. False when the copy did not happen: the
// interpreter could not start or reported a failure.
bool copyOne(const InstallState& state, const char* name);

// All three lists, in order; counts in state.filesNotCopied the copies that failed.
void copyFiles(InstallState& state);
