// The critical-error hook: what an operation does when it meets a drive that is not
// ready (its folder missing or unreadable, as with a stick that was pulled, or the host
// reporting an I/O error). A program may install a handler that asks the user; without
// one the operation fails at once.
#pragma once

#include <cstdint>

namespace dos {

// Error values handed to the handler, as DOS numbers them.
constexpr std::uint16_t CRITICAL_DRIVE_NOT_READY = 2;
constexpr std::uint16_t CRITICAL_GENERAL_FAILURE = 12;  // the host reported an I/O error

// The device word: low byte the drive number (0 = A:); bit 8 set when the operation
// was writing; bit 15 set when the failing device is not a disk.
constexpr std::uint16_t DEVICE_WRITING = 0x0100;
constexpr std::uint16_t DEVICE_NOT_A_DISK = 0x8000;

// The handler's answer: try the operation again, or let it fail with a value.
struct CriticalAnswer {
    bool retry;
    int failValue;  // when not retrying: what the failed operation reports
};

constexpr CriticalAnswer retryOperation() { return {true, 0}; }
constexpr CriticalAnswer failOperation(int value) { return {false, value}; }

// What an operation fails with when no handler is installed.
constexpr int defaultCriticalFailValue = -1;

// Called with the error value, the device word and two further words that are 0 here
// (on DOS they address the device's header).
using CriticalErrorHandler = CriticalAnswer (*)(std::uint16_t errorValue, std::uint16_t deviceWord,
                                                std::uint16_t, std::uint16_t);

// Null puts the layer's default back: fail at once.
void setCriticalErrorHandler(CriticalErrorHandler handler);

// Hands a critical error to the handler (or the default) and returns the answer; a
// fail answer's value becomes lastDosError (dos_error.h), while the operation itself
// returns its ordinary failure (-1, or no file). A critical error met while the
// handler runs fails at once: the handler cannot be asked about its own operations.
CriticalAnswer raiseCriticalError(std::uint16_t errorValue, std::uint16_t deviceWord);

}  // namespace dos
