// The interpreter's view of the environment: what SET gave in this run over what the
// interpreter was started with.
#pragma once

namespace command {

// The value, or null when the variable is not set.
const char* environmentValue(const char* name);

// "NAME=value" sets, "NAME=" removes; false when the table is full or the text has no
// "=" or no name.
bool setEnvironment(const char* assignment);

// Writes "NAME=value" lines for the variables the interpreter knows of.
void listEnvironment();

}  // namespace command
