// The state of one running interpreter: the prompt's echo and whether EXIT was typed.
#pragma once

namespace command {

struct Session {
    bool echoOn = true;
    bool exitRequested = false;
    int batchDepth = 0;  // batch files running one inside another
};

}  // namespace command
