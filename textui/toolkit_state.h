// The toolkit's process-wide state: what the program's main loop sets and the
// drawing and waiting operations read.
#pragma once

#include <cstdint>

// A snapshot of the text output as the screen reports it: window (screen cells),
// attribute, text mode, cursor (relative to the window).
struct TextState {
    std::uint8_t left, top, right, bottom;
    std::uint8_t attribute;
    std::uint8_t mode;
    std::uint8_t cursorColumn, cursorRow;
};

constexpr int messageSaveSize = 730;  // 73 x 5 cells of character and attribute

extern std::int16_t colourDisplay;
extern std::int16_t clockShown;
extern std::int16_t idleBlankMinutes;
extern std::int16_t mousePresent;
extern std::int16_t mouseCursorShown;
extern std::int16_t screenForeground;
extern std::int16_t screenBackground;
extern std::int16_t fieldInputActive;
extern TextState homeWindow;
extern unsigned char* messageSave;  // null until the main screen obtains it
extern std::int16_t lastPressColumn;
extern std::int16_t lastPressRow;
extern std::int16_t helpPanelDepth;  // back frames of the help panel drawn last

TextState saveTextState();
// Text mode first (it resets the window), then attribute, window and cursor.
void restoreTextState(const TextState& state);
