// Where the interpreter's reports go: the console, or a buffer a test reads back.
#pragma once

#include <string>

namespace command {

void say(const char* text);
void sayBytes(const char* bytes, int count);
void sayf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Test hook: reports are appended to the string instead of reaching the console;
// null puts them back on the console.
void captureOutput(std::string* sink);

}  // namespace command
