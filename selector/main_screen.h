// The selector's main screen: title row, home window, free memory and the hint.
#pragma once

#include "textui/menu_list.h"

// Draws it, records homeWindow and sets the menu's colours from the setup record.
void drawMainScreen(MenuList& menu);
