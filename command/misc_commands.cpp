// REM, ECHO, CLS, VER, EXIT, SET and a nested interpreter.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "command/command_line.h"
#include "command/environment.h"
#include "command/interactive.h"
#include "command/internal_commands.h"
#include "command/output.h"
#include "dos/console.h"

namespace command {

namespace {

bool sameWord(const char* typed, const char* word) {
    for (; *typed != '\0' && *word != '\0'; ++typed, ++word) {
        if (std::toupper(static_cast<unsigned char>(*typed)) != *word) {
            return false;
        }
    }
    return *typed == '\0' && *word == '\0';
}

}  // namespace

// A remark in a batch file: the rest of the line is never looked at.
int commandRemark(const char*, Session*) { return 0; }

int commandEcho(const char* arguments, Session* session) {
    if (arguments[0] == '\0') {
        say(session->echoOn ? "ECHO is on\r\n" : "ECHO is off\r\n");
        return 0;
    }
    if (sameWord(arguments, "ON")) {
        session->echoOn = true;
        return 0;
    }
    if (sameWord(arguments, "OFF")) {
        session->echoOn = false;
        return 0;
    }
    // "ECHO." writes an empty line, "ECHO.text" the text
    const char* text = arguments[0] == '.' ? arguments + 1 : arguments;
    say(text);
    say("\r\n");
    return 0;
}

int commandClearScreen(const char*, Session*) {
    dos::consoleClearScreen();
    return 0;
}

int commandVersion(const char*, Session*) {
    say("\r\nQUILD command interpreter version 1.0\r\n\r\n");
    return 0;
}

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
        say("Syntax error\r\n");
        return 1;
    }
    if (!setEnvironment(arguments)) {
        say("Out of environment space\r\n");
        return 1;
    }
    return 0;
}

int commandInterpreter(const char* arguments, Session*) {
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
