// Where the interpreter's reports go: the console, or what a redirection put in its
// place (a file, the null device, the printer), or a buffer a test reads back.
#pragma once

#include <string>

#include "dos/files.h"

namespace command {

void say(const char* text);
void sayBytes(const char* bytes, int count);
void sayf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A report that names a file: the name may come from the host (a shell's wildcard, a
// batch file's parameter), so its control bytes are shown as "?", never sent raw.
void sayNamed(const char* format, const char* name);

// The standard output of what runs from now on. A file target is written in binary
// mode and stays open (its owner closes it); a printer target collects the text for
// the printer in printed.
struct OutputTarget {
    enum Kind { console, toFile, discard, printer } kind = console;
    dos::DosFile* file = nullptr;
    std::string* printed = nullptr;
};

OutputTarget currentOutput();
// Puts the target in place and returns the one it replaces.
OutputTarget replaceOutput(const OutputTarget& target);

// Test hook: reports that would reach the console are appended to the string instead;
// null puts them back on the console.
void captureOutput(std::string* sink);

}  // namespace command
