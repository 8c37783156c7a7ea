// SET's view of the environment: the DOS layer's table, which every program the
// interpreter starts receives.
#pragma once

namespace command {

// The value, or null when the variable is not set.
const char* environmentValue(const char* name);

// "NAME=value" sets the variable (its name upper-cased, as DOS keeps SET's names),
// "NAME=" removes it; false when the text has no "=" or no name, or when the
// environment has no room left.
bool setEnvironment(const char* assignment);

// Writes a "NAME=value" line for every variable, in the table's order.
void listEnvironment();

}  // namespace command
