// COMMAND: the suite's command interpreter. "COMMAND /C line" runs one line and ends
// with its status; "COMMAND" alone prompts for lines until EXIT.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "command/abandon.h"
#include "command/command_line.h"
#include "command/interactive.h"
#include "command/nesting.h"
#include "dos/breaks.h"
#include "dos/startup.h"

namespace {

// Looks at two characters only, so "/Cdir" counts as well as "/C".
bool isRunSwitch(const char* argument) {
    return argument[0] == '/' && (argument[1] == 'C' || argument[1] == 'c');
}

// Everything after /C, joined with blanks ("/Cdir" has its line against the switch).
void lineAfterSwitch(int argc, char** argv, int switchAt, char* line, std::size_t size) {
    std::size_t used = 0;
    line[0] = '\0';
    const char* attached = argv[switchAt] + 2;
    if (*attached != '\0') {
        // snprintf returns the length it wanted, not what fitted, so used may pass size. The
        // loop's test then stops before size - used could wrap around.
        used += static_cast<std::size_t>(std::snprintf(line, size, "%s", attached));
    }
    for (int i = switchAt + 1; i < argc && used < size; ++i) {
        // For "/C dir a.txt" used is 0 at first, so "dir" gets no blank; then " a.txt" goes in at
        // 3 and used becomes 9.
        int written = std::snprintf(line + used, size - used, "%s%s", used > 0 ? " " : "", argv[i]);
        if (written < 0) {
            break;
        }
        used += static_cast<std::size_t>(written);
    }
    command::trimLine(line);
}

}  // namespace

int main(int argc, char** argv) {
    dos::StartOptions options;
    options.kind = dos::ProgramKind::console;
    options.endOfInput = dos::EndOfInput::escape;
    options.ctrlCIsBreak = true;
    options.ctrlZIsEndOfFile = true;
    dos::startDos(options, argc, argv);
    dos::setBreakHandler(command::abandonCommand);
    // Done before any line runs, so that new levels are counted on top of the inherited ones.
    command::takeInheritedNesting();

    int status = 0;
    for (int i = 1; i < argc; ++i) {
        if (isRunSwitch(argv[i])) {
            char line[command::lineSize];
            // The first /C takes all that follows; a later "/C" is part of the line.
            lineAfterSwitch(argc, argv, i, line, sizeof line);
            status = command::runOneLine(line);
            dos::exitProgram(status);
        }
    }
    try {
        status = command::runInteractive();
    } catch (const command::CommandAbandoned&) {
        // Reached when an exception leaves runInteractive's own handlers, which write output
        // themselves.
        status = 1;
    } catch (const command::BatchTerminated&) {
        status = 1;
    }
    dos::exitProgram(status);
}
