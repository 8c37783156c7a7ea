// The state of one running interpreter: the prompt's echo and whether EXIT was typed.
#pragma once

namespace command {

struct Session {
    bool echoOn = true;
    bool exitRequested = false;
    int batchDepth = 0;  // batch files running one inside another
    int errorLevel = 0;  // the exit code of the last program run, for IF ERRORLEVEL
    char gotoLabel[16] = {};  // set by GOTO; the running batch file looks for it
};

}  // namespace command
