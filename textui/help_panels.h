// The help panels: a legend of keys at the right of the screen, drawn as a stack of
// frames, whose lines can be clicked for their keys.
#pragma once

#include <cstdint>

#include "dos/key_codes.h"

constexpr int helpPanelLineCapacity = 10;
constexpr int helpPanelLineSize = 28;

struct HelpPanel {
    char lines[helpPanelLineCapacity][helpPanelLineSize];
    KeyCode keys[helpPanelLineCapacity];  // what a click on each line gives; 0 none
    std::int16_t column;                  // home-window cell of the outermost frame's corner
    std::int16_t row;
    std::int16_t lineCount;  // at most helpPanelLineCapacity
    std::int16_t width;      // the inside is width + 1 columns wide
};

extern const HelpPanel EditSelectPanel;
extern const HelpPanel EditTextPanel;
extern const HelpPanel AddPanel;
extern const HelpPanel ViewPanel;
extern const HelpPanel BrowsePanel;

// The deepest stack of frames drawn behind a panel.
constexpr std::int16_t maxHelpPanelDepth = 2;

// Draws the panel in front of depth frames (more than two count as two) and makes
// its lines, and nothing else, the hot spots. Returns 1.
int showHelpPanel(const HelpPanel& panel, std::int16_t depth);
// A second entry point; it only forwards to showHelpPanel.
int drawHelpPanel(const HelpPanel& panel, std::int16_t depth);
