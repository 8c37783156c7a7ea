// The state of one running interpreter: the prompt's echo, whether EXIT was typed, and
// the batch file running, if any.
#pragma once

#include <string>
#include <vector>

namespace command {

// A running batch file's parameters: %0 is the command as typed, SHIFT moves them.
struct BatchFrame {
    std::vector<std::string> words;
    std::size_t shifted = 0;
};

struct Session {
    bool echoOn = true;
    bool exitRequested = false;
    BatchFrame* batch = nullptr;  // the innermost batch file running, or null at the prompt
    int errorLevel = 0;  // the exit code of the last program run, for IF ERRORLEVEL
    char gotoLabel[16] = {};  // set by GOTO; the running batch file looks for it
};

}  // namespace command
