/*
 * Runs command lines against a Session, either in a loop of prompt, read and run, or one line
 * alone. A break arrives as an exception, caught around a single line, so the loop carries on with
 * the same session.
 */
#include "command/interactive.h"

#include "command/abandon.h"
#include "command/command_line.h"
#include "command/line_input.h"
#include "command/output.h"
#include "command/prompt.h"
#include "command/run_line.h"

namespace command {

int runInteractive() {
    Session session{};
    bool first = true;
    while (!session.exitRequested) {
        try {
            if (session.echoOn) {
                if (!first) {
                    say("\r\n");
                }
                showPrompt();
            }
            // Cleared before the read, so a first line abandoned with Ctrl-C still gets the blank
            // line before the next prompt.
            first = false;
            char line[maxLineLength + 1];
            if (!readTypedLine(line, sizeof line)) {
                say("\r\n");
                break;
            }
            runLine(line, &session);
        } catch (const CommandAbandoned&) {
            say("^C\r\n");
        } catch (const BatchTerminated&) {
        }
    }
    return 0;
}

int runOneLine(const char* line) {
    Session session{};
    try {
        return runLine(line, &session);
    } catch (const CommandAbandoned&) {
        say("^C\r\n");
        return 1;
    } catch (const BatchTerminated&) {
        return 1;
    }
}

}  // namespace command
