// The internal commands, each taking the text after its name.
#pragma once

#include "command/session.h"

namespace command {

using InternalCommand = int (*)(const char* arguments, Session* session);

// The command of that name (letter case aside), or null.
InternalCommand findInternalCommand(const char* name);

// Takes no session and so does not fit InternalCommand; it cannot stand in the table.
int changeDrive(const char* name);  // "C:"

int commandCopy(const char* arguments, Session* session);
int commandChangeDir(const char* arguments, Session* session);
int commandDir(const char* arguments, Session* session);
int commandType(const char* arguments, Session* session);
// ON and OFF change session->echoOn, no text reports it, and other text goes to commandEchoText.
int commandEcho(const char* arguments, Session* session);
int commandEchoText(const char* arguments, Session* session);
int commandRemark(const char* arguments, Session* session);
int commandClearScreen(const char* arguments, Session* session);
int commandVersion(const char* arguments, Session* session);
// Takes at most one word, a mapped drive such as "C:"; otherwise the status is 1.
int commandVolume(const char* arguments, Session* session);
int commandDate(const char* arguments, Session* session);
int commandTime(const char* arguments, Session* session);
int commandMakeDir(const char* arguments, Session* session);
int commandRemoveDir(const char* arguments, Session* session);
int commandDelete(const char* arguments, Session* session);
int commandRename(const char* arguments, Session* session);
// Only sets exitRequested; runInteractive tests it before its next prompt.
int commandExit(const char* arguments, Session* session);
// "SET =X" is a syntax error, since a name must come before the "=".
int commandSet(const char* arguments, Session* session);
// "PATH ;" stores an empty path; other values are stored in capitals.
int commandPath(const char* arguments, Session* session);
int commandPrompt(const char* arguments, Session* session);
int commandGoto(const char* arguments, Session* session);
int commandIf(const char* arguments, Session* session);
int commandCall(const char* arguments, Session* session);
int commandShift(const char* arguments, Session* session);
int commandFor(const char* arguments, Session* session);
int commandPause(const char* arguments, Session* session);
// Holds one nesting level while it runs. Its session is new, so EXIT or ECHO OFF inside leaves the
// outer one alone.
int commandInterpreter(const char* arguments, Session* session);

}  // namespace command
