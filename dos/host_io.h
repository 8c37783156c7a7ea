// Small host services that several parts of the DOS layer share.
#pragma once

#include <cstddef>

namespace dos {

// Writes all of the bytes, carrying on after interrupted or partial writes; false when
// the host took no more.
bool writeAllBytes(int fd, const char* bytes, std::size_t count);

// In a child between fork and exec: every signal back to its default action and none
// blocked, so the program starts as from a shell. Async-signal-safe.
void resetSignalsForChild();

}  // namespace dos
