// A program run on a clock of the test's choosing, by preloading libfaketime.
#pragma once

#include <string>

namespace testing_support {

// The command-line prefix that starts a program with its clock at the given libfaketime
// time ("@2026-12-20 09:30:00" starts there and runs on; "@... x10" runs ten times as
// fast). The library is preloaded straight away, not through the faketime wrapper,
// whose named semaphore outlives a killed run and, once the process number comes round
// again, makes a later run fail with "sem_open: File exists".
std::string fakeTimePrefix(const std::string& faketimeSpec);

// Whether libfaketime is installed.
bool fakeTimeAvailable();

}  // namespace testing_support
