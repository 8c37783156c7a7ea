// C:\AUTOEXEC.BAT's PATH: the default batch directory, or a PATH line added.
#pragma once

#include <cstddef>

#include "install/install_state.h"

// The default batch directory from one line (already in upper case) that holds PATH:
// the entry around the line's first backslash, up to a blank, ";" or control character,
// ending with "\". An entry with a drive letter and colon is taken as it stands; one
// that begins with the backslash (a directory on the boot drive) gets "C:" in front.
// Anything else - no backslash, a relative directory, or a result longer than the
// 60-character field - offers "C:\". out must hold batchDirLimit + 1 bytes.
void batchDirFromLine(const char* upperLine, char* out, std::size_t size);

// Adds "PATH = C:\" CR LF to the file so that DOS reads it as a line of its own:
// after a CR LF when the text does not end with a line end, and before a Ctrl-Z that
// ends the text (what follows the Ctrl-Z is kept). False when it cannot be written;
// the file is then as it was.
bool appendPathLine(const char* dosPath);

// Sets the no-AUTOEXEC flag and the batch directory from C:\AUTOEXEC.BAT, adding a
// PATH line when the file has none. The source drive is the default drive afterwards.
void checkAutoexecPath(InstallState& state);
