// A boxed, titled column of up to ten items, each bound to a key, with a highlight
// bar driven key by key. Items are known by their key; for a key held twice the
// first item counts.
#pragma once

#include <cstdint>

#include "textui/keys_sounds.h"

constexpr int menuItemCapacity = 10;
constexpr int menuTextSize = 50;

struct MenuList {
    std::int16_t normalForeground;
    std::int16_t normalBackground;
    std::int16_t highlightForeground;
    std::int16_t highlightBackground;
    std::int16_t left;  // the menu area, screen cells
    std::int16_t top;
    std::int16_t right;
    std::int16_t bottom;
    char title[menuTextSize];
    char items[menuItemCapacity][menuTextSize];
    KeyCode keys[menuItemCapacity];  // 0: a spacer the highlight skips
    std::int16_t count;
};

struct MenuSelection {
    KeyCode current;  // the highlighted item's key; 0 before any
    KeyCode pending;  // the item to highlight next; once ended, the key that ended it
};

enum MenuResult : std::int16_t {
    MENU_IGNORED = 0,
    MENU_MOVED = 1,
    MENU_CHOSEN = 2,
    MENU_REDRAW = 3,
    MENU_CANCELLED = 4,
};

// Shadow, area, double frame, title and items, through the home window; binds each
// item's row in the hot spots to its key. Leaves the home window and the normal
// colours set. Returns 1.
int drawMenu(const MenuList& menu);
// Takes the highlight off the current item and puts it on the pending one, when
// there is such an item. Returns 1.
int showSelection(const MenuList& menu, MenuSelection& selection);
MenuResult menuKey(KeyCode key, const MenuList& menu, MenuSelection& selection);
