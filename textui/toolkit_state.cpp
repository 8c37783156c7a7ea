/*
 * Holds the shared variables through which the toolkit's setup, drawing and input code work
 * together, and takes or restores snapshots of the text output. The variables start at zero or
 * null, so homeWindow means nothing until a snapshot is stored in it.
 */
#include "textui/toolkit_state.h"

#include "dos/screen.h"

std::int16_t colourDisplay = 0;
std::int16_t clockShown = 0;
std::int16_t idleBlankMinutes = 0;
std::int16_t mousePresent = 0;
std::int16_t mouseCursorShown = 0;
std::int16_t screenForeground = 0;
std::int16_t screenBackground = 0;
std::int16_t fieldInputActive = 0;
TextState homeWindow = {};
unsigned char* messageSave = nullptr;
std::int16_t lastPressColumn = 0;
std::int16_t lastPressRow = 0;
std::int16_t helpPanelDepth = 0;

TextState saveTextState() {
    dos::TextInfo info;
    dos::getTextInfo(&info);
    TextState state;
    state.left = info.winLeft;
    state.top = info.winTop;
    state.right = info.winRight;
    state.bottom = info.winBottom;
    state.attribute = info.attribute;
    state.mode = info.currentMode;
    state.cursorColumn = info.curX;
    state.cursorRow = info.curY;
    return state;
}

void restoreTextState(const TextState& state) {
    dos::setTextMode(state.mode);
    dos::setTextAttr(state.attribute);
    dos::setWindow(state.left, state.top, state.right, state.bottom);
    // The cursor goes last: the position is relative to the window, and setWindow moves the cursor
    // to its corner.
    dos::gotoXY(state.cursorColumn, state.cursorRow);
}
