#include "command/internal_commands.h"

#include <cctype>

#include "command/command_line.h"
#include "command/copy_command.h"

namespace command {

namespace {

struct InternalEntry {
    const char* name;
    InternalCommand run;
};

constexpr InternalEntry internalCommands[] = {
    {"COPY", commandCopy},      {"CD", commandChangeDir},    {"CHDIR", commandChangeDir},
    {"DIR", commandDir},        {"TYPE", commandType},       {"ECHO", commandEcho},
    {"CLS", commandClearScreen}, {"VER", commandVersion},    {"MD", commandMakeDir},
    {"MKDIR", commandMakeDir},  {"RD", commandRemoveDir},    {"RMDIR", commandRemoveDir},
    {"DEL", commandDelete},      {"ERASE", commandDelete},
    {"REN", commandRename},     {"RENAME", commandRename},   {"EXIT", commandExit},
    {"SET", commandSet},        {"GOTO", commandGoto},       {"IF", commandIf},
    {"REM", commandRemark},     {"COMMAND", commandInterpreter}, {"COMMAND.COM", commandInterpreter},
};

bool sameName(const char* typed, const char* name) {
    for (; *typed != '\0' && *name != '\0'; ++typed, ++name) {
        if (std::toupper(static_cast<unsigned char>(*typed)) != *name) {
            return false;
        }
    }
    return *typed == '\0' && *name == '\0';
}

}  // namespace

InternalCommand findInternalCommand(const char* name) {
    for (const InternalEntry& entry : internalCommands) {
        if (sameName(name, entry.name)) {
            return entry.run;
        }
    }
    return nullptr;
}

int commandCopy(const char* arguments, Session*) {
    Arguments words{};
    splitArguments(arguments, &words);
    return runCopy(words);
}

}  // namespace command
