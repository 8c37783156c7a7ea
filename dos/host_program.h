// Host programs that serve a device (the printer, the dialler): started without a shell
// and without the terminal, their own output dropped so it never lands on the screen.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace dos {

// Runs args[0] (found along the host's PATH when it holds no "/") with the further
// arguments (in the host's UTF-8), its standard input reading input and then its end.
// Waits for it. Returns its exit code; -1 when it could not start, did not take all of
// the input, or was ended by a signal.
int runHostProgram(const std::vector<std::string>& args, const std::string& input);

// The words of a command in the host's form ("lp -d office"), split on blanks and
// tabs.
std::vector<std::string> hostCommandWords(const char* command);

}  // namespace dos
