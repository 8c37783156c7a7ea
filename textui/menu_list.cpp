/*
 * Draws a boxed menu and turns keys into movements of a highlight bar, whose state lives in the
 * caller's MenuSelection. drawMenu paints the items without a highlight; showSelection then moves
 * the bar to the pending item and makes it current. menuKey draws nothing: it sets pending and
 * returns a MenuResult, so after a move or redraw showSelection has to run before the next key is
 * judged.
 */
#include "textui/menu_list.h"

#include <cstdint>
#include <cstring>

#include "dos/screen.h"
#include "textui/boxes.h"
#include "textui/colour_schemes.h"
#include "textui/hot_spots.h"

namespace {

constexpr KeyCode keyAsterisk = 42;

// Bounds the stored count to 0 to 10, so that the loops stay inside the item and key arrays.
int usedCount(const MenuList& menu) {
    return menu.count < 0 ? 0 : (menu.count > menuItemCapacity ? menuItemCapacity : menu.count);
}

// The index of the first item with the key, or the count when none has it.
int indexOfKey(const MenuList& menu, KeyCode key) {
    int count = usedCount(menu);
    for (int i = 0; i < count; ++i)
        if (menu.keys[i] == key) return i;
    return count;
}

void setColours(std::int16_t foreground, std::int16_t background) {
    dos::setTextColor(foreground & 0xFF);
    dos::setTextBackground(background & 0xFF);
}

void writeItem(const MenuList& menu, int index) {
    dos::gotoXY(menu.left + 2, menu.top + index);
    dos::writeText(menu.items[index]);
}

// The first item with a non-zero key from `from` up to `to`, or -1 (none when the
// range is empty).
int findKeyedForward(const MenuList& menu, int from, int to) {
    for (int i = from < 0 ? 0 : from; i <= to && i < usedCount(menu); ++i)
        if (menu.keys[i] != 0) return i;
    return -1;
}

// The same from `from` down to `to`.
int findKeyedBackward(const MenuList& menu, int from, int to) {
    for (int i = from >= usedCount(menu) ? usedCount(menu) - 1 : from; i >= to && i >= 0; --i)
        if (menu.keys[i] != 0) return i;
    return -1;
}

MenuResult moveTo(const MenuList& menu, MenuSelection& selection, int index) {
    selection.pending = menu.keys[index];
    return MENU_MOVED;
}

}  // namespace

int drawMenu(const MenuList& menu) {
    // The shadow goes down first, two columns right and one row lower; the menu area then covers
    // all of it but the right and bottom edges.
    dos::setWindow(menu.left + 2, menu.top + 1, menu.right + 2, menu.bottom + 1);
    setColourScheme(1);
    dos::clearWindow();

    dos::setWindow(menu.left, menu.top, menu.right, menu.bottom);
    setColours(menu.normalForeground, menu.normalBackground);
    dos::clearWindow();

    resetWindow();
    setColours(menu.normalForeground, menu.normalBackground);
    drawBox(static_cast<std::int16_t>(menu.left + 1), static_cast<std::int16_t>(menu.top - 1),
            static_cast<std::int16_t>(menu.right - menu.left - 3), static_cast<std::int16_t>(menu.bottom - menu.top),
            1);

    int titleLength = static_cast<int>(strnlen(menu.title, sizeof menu.title));
    // Centres the title over the area: with left 20, right 59 and a 10-character title, the offset
    // is 31, half of it 15, and the title fills columns 35 to 44.
    auto offset = static_cast<std::uint16_t>(menu.right - menu.left - titleLength + 2);
    dos::gotoXY(menu.left + offset / 2, menu.top - 1);
    char title[menuTextSize];
    std::memcpy(title, menu.title, sizeof title);
    // A title that fills all 50 bytes has no NUL, so the copy is cut to 49 characters.
    title[menuTextSize - 1] = '\0';
    dos::writeText(title);

    for (int i = 0; i < usedCount(menu); ++i) {
        writeItem(menu, i);
        // Map cells count from 0, hence left - 1. The row needs no such step: the item is written
        // at home-window row top + i, which is screen row top + i + 1 when that window starts at
        // row 2.
        setHotSpotRow(static_cast<std::int16_t>(menu.left - 1), static_cast<std::int16_t>(menu.right - 1),
                      static_cast<std::int16_t>(menu.top + i), menu.keys[i]);
    }
    return 1;
}

int showSelection(const MenuList& menu, MenuSelection& selection) {
    int count = usedCount(menu);
    setColours(menu.normalForeground, menu.normalBackground);
    if (selection.current != 0) {
        int index = indexOfKey(menu, selection.current);
        if (index < count) writeItem(menu, index);
    }
    setColours(menu.highlightForeground, menu.highlightBackground);
    int index = indexOfKey(menu, selection.pending);
    // A pending key that no item has leaves both fields as they are, though the old item has
    // already lost its highlight.
    if (index < count) {
        selection.current = selection.pending;
        selection.pending = 0;
        writeItem(menu, index);
    }
    setColours(menu.normalForeground, menu.normalBackground);
    return 1;
}

MenuResult menuKey(KeyCode key, const MenuList& menu, MenuSelection& selection) {
    int count = usedCount(menu);
    // Esc and the asterisk are tested before the items, so they end the menu even if an item is
    // bound to them.
    if (key == KEY_ESC) {
        selection.current = KEY_ESC;
        selection.pending = KEY_ESC;
        return MENU_CANCELLED;
    }
    if (key == keyAsterisk) {
        selection.current = keyAsterisk;
        selection.pending = keyAsterisk;
        return MENU_CHOSEN;
    }
    if (key == 0) {
        selection.pending = selection.current;
        return MENU_REDRAW;
    }
    if (key == KEY_ENTER && selection.current != 0) {
        selection.pending = selection.current;
        return MENU_CHOSEN;
    }
    if (key == KEY_UP) {
        // Searches above the current item, then wraps to the bottom, skipping spacers. With keys
        // 49, 0, 50 and 50 current, Up passes the 0 and lands on 49; from 49 it wraps to 50. If no
        // item has the current key, c equals count and the search starts at the last item.
        int c = indexOfKey(menu, selection.current);
        int found = findKeyedBackward(menu, c - 1, 0);
        if (found < 0) found = findKeyedBackward(menu, count - 1, c + 1);
        if (found >= 0) return moveTo(menu, selection, found);
    }
    if (key == KEY_DOWN) {
        int c = indexOfKey(menu, selection.current);
        int found = -1;
        if (c < count - 1) found = findKeyedForward(menu, c + 1, count - 1);
        if (found < 0) found = findKeyedForward(menu, 0, c - 1);
        if (found >= 0) return moveTo(menu, selection, found);
    }
    int index = indexOfKey(menu, key);
    if (index < count) {
        selection.pending = key;
        // An item's key first moves the bar to it; the same key again, once showSelection has made
        // the item current, chooses it.
        return selection.pending == selection.current ? MENU_CHOSEN : MENU_MOVED;
    }
    return MENU_IGNORED;
}
