// Why the last failing operation failed, in DOS's error numbers: what openFile and
// openFileReplacing leave when they return no file, and the value an operation fails
// with when the critical-error handler answers fail (critical_error.h). Operations that
// succeed leave it as it was.
#pragma once

namespace dos {

enum : int {
    DOS_ERROR_FILE_NOT_FOUND = 2,
    DOS_ERROR_ACCESS_DENIED = 5,  // also a FIFO or device where a file was expected
};

int lastDosError();
void setDosError(int value);

}  // namespace dos
