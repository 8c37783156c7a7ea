/*
 * Maps command names to functions through one constant table, which findInternalCommand searches
 * from the top. Every function has the same signature, so the caller needs only the pointer it
 * gets back.
 */
#include "command/internal_commands.h"

#include "command/command_line.h"
#include "command/copy_command.h"
#include "dos/dos_names.h"

namespace command {

namespace {

struct InternalEntry {
    const char* name;
    InternalCommand run;
};

// Two spellings of a command share one function, as CD and CHDIR do. "ECHO." has an entry of its
// own because the dot belongs to the name being looked up.
constexpr InternalEntry internalCommands[] = {
    {"COPY", commandCopy},       {"CD", commandChangeDir},        {"CHDIR", commandChangeDir},
    {"DIR", commandDir},         {"TYPE", commandType},           {"ECHO", commandEcho},
    {"CLS", commandClearScreen}, {"VER", commandVersion},         {"VOL", commandVolume},
    {"DATE", commandDate},       {"TIME", commandTime},           {"MD", commandMakeDir},
    {"MKDIR", commandMakeDir},   {"RD", commandRemoveDir},        {"RMDIR", commandRemoveDir},
    {"DEL", commandDelete},      {"ERASE", commandDelete},        {"REN", commandRename},
    {"RENAME", commandRename},   {"EXIT", commandExit},           {"SET", commandSet},
    {"PATH", commandPath},       {"PROMPT", commandPrompt},       {"GOTO", commandGoto},
    {"IF", commandIf},           {"CALL", commandCall},           {"SHIFT", commandShift},
    {"FOR", commandFor},         {"PAUSE", commandPause},         {"REM", commandRemark},
    {"COMMAND", commandInterpreter}, {"COMMAND.COM", commandInterpreter},
    {"ECHO.", commandEchoText},
};

}  // namespace

InternalCommand findInternalCommand(const char* name) {
    for (const InternalEntry& entry : internalCommands) {
        // The names are compared whole, so an abbreviation finds nothing.
        if (dos::sameTextAnyCase(name, entry.name)) {
            return entry.run;
        }
    }
    return nullptr;
}

int commandCopy(const char* arguments, Session*) {
    // Emptied first; splitArguments fills it in and runCopy does the rest.
    Arguments words{};
    splitArguments(arguments, &words);
    return runCopy(words);
}

}  // namespace command
