// HELP from its start to its end, short of giving the screen back.
#pragma once

constexpr int helpShown = 0;
constexpr int helpFileUnusable = 1;

// Reads the help file (helpPath, or else QUILDTUP.BIN beside the program or in the
// current directory), then shows the topics until the user leaves. helpFileUnusable
// after writing why to standard output, before anything is drawn.
int runHelp(const char* helpPath);
