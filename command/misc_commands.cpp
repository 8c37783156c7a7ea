// REM, ECHO, CLS, VER, VOL, DATE, TIME, EXIT, SET, PATH, PROMPT and a nested
// interpreter.
#include <cstdio>
#include <cstring>
#include <string>

#include "command/command_line.h"
#include "command/environment.h"
#include "command/interactive.h"
#include "command/internal_commands.h"
#include "command/messages.h"
#include "command/nesting.h"
#include "command/output.h"
#include "command/path_queries.h"
#include "command/prompt.h"
#include "command/search_path.h"
#include "dos/console.h"
#include "dos/dos_names.h"
#include "dos/drives.h"

namespace command {

// A remark in a batch file: the rest of the line is never looked at.
int commandRemark(const char*, Session*) { return 0; }

int commandEcho(const char* arguments, Session* session) {
    if (arguments[0] == '\0') {
        say(session->echoOn ? messages::echoIsOn : messages::echoIsOff);
        return 0;
    }
    if (dos::sameTextAnyCase(arguments, "ON")) {
        session->echoOn = true;
        return 0;
    }
    if (dos::sameTextAnyCase(arguments, "OFF")) {
        session->echoOn = false;
        return 0;
    }
    return commandEchoText(arguments, session);
}

// "ECHO." writes an empty line, "ECHO.text" the text, "ECHO.ON" the word.
int commandEchoText(const char* arguments, Session*) {
    say(arguments);
    say("\r\n");
    return 0;
}

int commandClearScreen(const char*, Session*) {
    dos::consoleClearScreen();
    return 0;
}

int commandVersion(const char*, Session*) {
    sayf("\r\n%s\r\n\r\n", messages::versionName);
    return 0;
}

int commandVolume(const char* arguments, Session*) {
    Arguments words{};
    splitArguments(arguments, &words);
    if (words.count > 1 || words.tooMany) {
        say(messages::tooManyParameters);
        return 1;
    }
    int drive = dos::getDrive();
    if (words.count == 1) {
        const char* name = words.words[0];
        if (!dos::hasDrivePrefix(name) || name[2] != '\0' || !dos::driveMapped(driveOfPath(name))) {
            say(messages::invalidDrive);
            return 1;
        }
        drive = driveOfPath(name);
    }
    say("\r\n");
    sayf(messages::noVolumeLabel, 'A' + drive);
    return 0;
}

namespace {

// The clock is the host's: DATE and TIME show it, and a new value is refused.
int showClock(const char* arguments, const char* what, char code) {
    if (arguments[0] != '\0') {
        say(messages::clockNotOurs);
        return 1;
    }
    char shown[64];
    char codes[3] = {'$', code, '\0'};
    expandPrompt(codes, shown, sizeof shown);
    sayf("Current %s is %s\r\n", what, shown);
    return 0;
}

}  // namespace

int commandDate(const char* arguments, Session*) { return showClock(arguments, "date", 'D'); }

int commandTime(const char* arguments, Session*) { return showClock(arguments, "time", 'T'); }

int commandExit(const char*, Session* session) {
    session->exitRequested = true;
    return 0;
}

int commandSet(const char* arguments, Session*) {
    if (arguments[0] == '\0') {
        listEnvironment();
        return 0;
    }
    const char* equals = std::strchr(arguments, '=');
    if (equals == nullptr || equals == arguments) {
        say(messages::syntaxError);
        return 1;
    }
    if (!setEnvironment(arguments)) {
        say(messages::outOfEnvironmentSpace);
        return 1;
    }
    return 0;
}

namespace {

// PATH and PROMPT take their value after a blank or an "=", as DOS does.
const char* valueAfterName(const char* arguments) {
    while (isBlank(*arguments) || *arguments == '=') {
        ++arguments;
    }
    return arguments;
}

int setVariable(const char* name, const char* value) {
    std::string assignment = std::string(name) + "=" + value;
    if (!setEnvironment(assignment.c_str())) {
        say(messages::outOfEnvironmentSpace);
        return 1;
    }
    return 0;
}

}  // namespace

int commandPath(const char* arguments, Session*) {
    const char* value = valueAfterName(arguments);
    if (value[0] == '\0') {
        const char* path = searchPath();
        if (path[0] == '\0') {
            say(messages::noPath);
        } else {
            sayf("PATH=%s\r\n", path);
        }
        return 0;
    }
    forgetBootPath();
    if (std::strcmp(value, ";") == 0) {
        return setVariable("PATH", "");
    }
    char upper[lineSize];
    dos::upperCopy(value, upper, sizeof upper);
    return setVariable("PATH", upper);
}

int commandPrompt(const char* arguments, Session*) {
    return setVariable("PROMPT", valueAfterName(arguments));
}

int commandInterpreter(const char* arguments, Session*) {
    NestingLevel level;
    if (!level.entered()) {
        return 1;
    }
    // "COMMAND /C line" runs the line in a new interpreter; anything else starts one
    // that prompts until EXIT.
    if (arguments[0] == '/' && (arguments[1] == 'C' || arguments[1] == 'c')) {
        char line[lineSize];
        std::snprintf(line, sizeof line, "%s", arguments + 2);
        trimLine(line);
        return runOneLine(line);
    }
    return runInteractive();
}

}  // namespace command
