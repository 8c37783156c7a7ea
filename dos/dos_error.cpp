/*
 * Keeps one process-wide number, zero at start; the latest setDosError wins.
 */
#include "dos/dos_error.h"

namespace dos {

namespace {

int lastError = 0;

}  // namespace

int lastDosError() { return lastError; }

void setDosError(int value) { lastError = value; }

}  // namespace dos
