/*
 * Shows a boxed message over the screen, waits for one event and restores everything it changed.
 * The covered cells go to a temporary buffer and the window, attribute and cursor to a TextState,
 * both taken before the first drawing call.
 */
#include "textui/not_installed_dialog.h"

#include <new>

#include "dos/screen.h"
#include "textui/boxes.h"
#include "textui/colour_schemes.h"
#include "textui/event_reader.h"
#include "textui/toolkit_state.h"

namespace {

// Screen columns 19-62, rows 8-11, two bytes a cell.
constexpr int areaLeft = 19;
constexpr int areaTop = 8;
constexpr int areaRight = 62;
constexpr int areaBottom = 11;
// 44 columns by 4 rows at two bytes a cell: 352 bytes.
constexpr int areaBytes = (areaRight - areaLeft + 1) * (areaBottom - areaTop + 1) * 2;
constexpr int redColour = 4;

}  // namespace

void notInstalledDialog() {
    unsigned char* under = new (std::nothrow) unsigned char[areaBytes];
    if (under == nullptr) return;
    const TextState saved = saveTextState();
    dos::saveRect(areaLeft, areaTop, areaRight, areaBottom, under);

    // Set before clearWindow, which fills the window with the current attribute.
    if (colourDisplay != 0) dos::setTextBackground(redColour);
    dos::setWindow(areaLeft, areaTop, areaRight, areaBottom);
    dos::clearWindow();

    resetWindow();
    setColourScheme(5);
    drawBox(20, 7, 40, 3, 1);

    dos::setWindow(21, 9, 60, 10);
    dos::gotoXY(3, 1);
    dos::writeText("The option selected is not installed");
    dos::gotoXY(3, 2);
    dos::writeText("       Press a key to continue ");

    readEvent();

    dos::restoreRect(areaLeft, areaTop, areaRight, areaBottom, under);
    delete[] under;
    // The window comes before the cursor, since setting a window homes the cursor and the saved
    // position is relative to it.
    dos::setWindow(saved.left, saved.top, saved.right, saved.bottom);
    dos::setTextAttr(saved.attribute);
    dos::gotoXY(saved.cursorColumn, saved.cursorRow);
}
