// Splitting a command line into the command's name and its arguments. DOS has no
// quoting: words are separated by blanks and tabs.
#pragma once

#include <cstddef>

namespace command {

constexpr int maxLineLength = 127;  // what DOS's buffered input takes
constexpr std::size_t lineSize = 1024;  // a line given after /C may be longer than a typed one
constexpr std::size_t wordSize = 512;
constexpr int maxArguments = 16;

struct CommandLine {
    char name[wordSize];       // as typed; empty for a blank line
    char arguments[lineSize];  // the rest, blanks around it dropped
};

struct Arguments {
    int count;  // words other than switches
    char words[maxArguments][wordSize];
    int switchCount;
    char switches[maxArguments][8];  // "/Y", "/-Y"
    bool tooMany;                    // more words than the table holds
};

bool isBlank(char c);

// Drops blanks and tabs (and a line end) at both ends, in place.
void trimLine(char* line);

// The name ends at a blank, a tab, a "/" (a switch written against it, "DIR/W") or an
// "=" ("PATH=C:\DOS").
// Internal commands may be followed directly by "\" or "." as on DOS ("CD\", "CD..",
// "ECHO."), in which case that is where the arguments begin; "ECHO." itself is the
// name when a dot follows ECHO.
void splitCommandLine(const char* line, CommandLine* out);

// Words separated by blanks and tabs; a word of "/" and one character (or "/-" and
// one) is a switch. Longer words beginning with "/" are host paths, not switches.
void splitArguments(const char* text, Arguments* out);

}  // namespace command
