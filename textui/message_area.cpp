/*
 * Opens a framed message window at the foot of the screen and can put back what it covered. Mode 2
 * restores what the last mode 1 saved in messageSave; without that buffer, mode 1 still opens the
 * area.
 */
#include "textui/message_area.h"

#include "dos/screen.h"
#include "textui/boxes.h"
#include "textui/colour_schemes.h"
#include "textui/toolkit_state.h"

namespace {

constexpr int areaLeft = 3;
constexpr int areaTop = 19;
constexpr int areaRight = 75;
constexpr int areaBottom = 23;

void openArea() {
    setColourScheme(4);
    dos::setWindow(areaLeft, areaTop, areaRight, areaBottom);
    dos::clearWindow();
    drawBox(2, 1, 69, 4, 1);
    dos::gotoXY(4, 3);
}

}  // namespace

void messageArea(std::int16_t mode) {
    switch (mode) {
    case 1:
        // Saving must come before openArea, which clears these cells.
        if (messageSave != nullptr) dos::saveRect(areaLeft, areaTop, areaRight, areaBottom, messageSave);
        openArea();
        break;
    case 0:
        openArea();
        break;
    case 2:
        if (messageSave != nullptr) dos::restoreRect(areaLeft, areaTop, areaRight, areaBottom, messageSave);
        break;
    default:
        break;
    }
}
