// SET's view of the environment: the DOS layer's table, which every program the
// interpreter starts receives.
#pragma once

#include <cstddef>

namespace command {

// The value, or null when the variable is not set.
const char* environmentValue(const char* name);

// The value of the variable named by the length bytes at name, letter case aside, as a
// batch file's %NAME% names it: SET's upper-cased name wins over one the host gave in
// another case. Null when no such variable is set, or the name is empty or holds "=".
const char* environmentValueAnyCase(const char* name, std::size_t length);

// "NAME=value" sets the variable (its name upper-cased, as DOS keeps SET's names),
// "NAME=" removes it; false when the text has no "=" or no name, or when the
// environment has no room left.
bool setEnvironment(const char* assignment);

// Writes a "NAME=value" line for every variable, in the table's order.
void listEnvironment();

}  // namespace command
