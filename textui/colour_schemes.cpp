/*
 * Turns a scheme number into the current text colours, from the setup record or fixed values, and
 * builds the screen and home window defaults on that one function.
 */
#include "textui/colour_schemes.h"

#include "dos/screen.h"
#include "textui/setup_record.h"
#include "textui/toolkit_state.h"

namespace {

constexpr int whiteColour = 15;
constexpr int redColour = 4;
constexpr int blackColour = 0;

}  // namespace

int setColourScheme(ColourScheme scheme) {
    int foreground;
    int background;
    if (scheme >= 1 && scheme <= 4) {
        // bytes 1/2, 3/4, 5/6, 7/8; the screen keeps only the bits a colour has
        foreground = setupByte(scheme * 2 - 1) & 0xFF;
        background = setupByte(scheme * 2) & 0xFF;
    } else if (scheme == 5) {
        foreground = whiteColour;
        background = colourDisplay != 0 ? redColour : blackColour;
    } else {
        // Leaves before either colour is set, so the current pair stays whole.
        return 0;
    }
    dos::setTextColor(foreground);
    dos::setTextBackground(background);
    return 0;
}

void selectScreenScheme() { setColourScheme(colourDisplay != 0 ? 2 : 1); }

void resetWindow() {
    // homeWindow is read at each call, so a change to it shows at the next reset.
    dos::setWindow(homeWindow.left, homeWindow.top, homeWindow.right, homeWindow.bottom);
    setColourScheme(1);
}
