// File permissions bind root only in part: the tests that need a file the user may
// not write run as an ordinary user (nobody) when the tests themselves run as root.
#pragma once

#include <functional>
#include <string>

namespace testing_support {

// In a child process started for it: becomes nobody (group nogroup, no other groups)
// when running as root; false when that fails. Another user stays who it is.
bool dropToUnprivilegedUser();

// Runs fn in a forked child as dropToUnprivilegedUser leaves it; the child's exit
// status is fn's result (0-99), 100 + the signal that ended it, or 99 when the user
// could not be changed.
int runUnprivileged(const std::function<int()>& fn);

// Lets that user work in the tree: every directory open to all (0777), every file
// readable and writable by all (0666) unless it is read-only already.
void openToEveryone(const std::string& dir);

}  // namespace testing_support
