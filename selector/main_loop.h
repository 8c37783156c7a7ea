// The selector from start to end: start-up, one pass of the menu per choice, quitting.
#pragma once

#include "selector/app_table.h"
#include "selector/launch.h"
#include "textui/full_screen.h"
#include "textui/menu_list.h"

struct Selector {
    AppTable table;
    StartLocation start;
    MenuList menu;
    MenuSelection selection;
    int applicationRows;
    unsigned char mouseCursorCharacter;
};

constexpr int setupMissing = 1;

// Steps of start-up up to the first drawing. Returns 0, or setupMissing after
// writing its lines to standard output.
int startSelector(Selector& selector);

// One pass: main screen, menu until a choice, then the launch. False when the
// choice was to quit.
bool runMenuPass(Selector& selector);
