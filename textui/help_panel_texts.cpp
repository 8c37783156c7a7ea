// The five legends: every panel stands at column 58, row 2 of the home window, ten
// lines in a frame 17 columns wide inside.
#include "textui/help_panels.h"

namespace {

// With two frames behind it, the front frame starts at column 58 + 2 = 60 and its right edge falls
// at 78, still within an 80-column screen.
constexpr std::int16_t panelColumn = 58;
constexpr std::int16_t panelRow = 2;
constexpr std::int16_t panelLines = 10;
// One less than the inside, since showHelpPanel adds 1 and starts the text at column 2. It also
// cuts each line to this many characters, so legends must fit in 16.
constexpr std::int16_t panelWidth = 16;

}  // namespace

const HelpPanel EditSelectPanel = {
    {"     Edit", "", " Use arrow keys", "to select field", "   then press  ", " Enter to begin", "    the edit", "",
     "Done/Quit - F10", ""},
    {0, 0, KEY_DOWN, 0, 0, KEY_ENTER, 0, 0, KEY_F10, 0},
    panelColumn,
    panelRow,
    panelLines,
    panelWidth,
};

const HelpPanel EditTextPanel = {
    {"     Edit", "", " Type new text", "", "", "Enter .. Accept", "", "Esc ..... Abort", "", ""},
    {0, 0, 0, 0, 0, KEY_ENTER, 0, KEY_ESC, 0, 0},
    panelColumn,
    panelRow,
    panelLines,
    panelWidth,
};

const HelpPanel AddPanel = {
    {"     Add", "", "Type requested", "information in", "lower box then", "", "Enter ..... add", "",
     "Esc ..... abort", ""},
    {0, 0, 0, 0, 0, 0, KEY_ENTER, 0, KEY_ESC, 0},
    panelColumn,
    panelRow,
    panelLines,
    panelWidth,
};

// Blank lines carry key 0, so a click on the gap between Help and Delete does nothing.
const HelpPanel ViewPanel = {
    {"      VIEW     ", "", "F1 ....... Help", "", "F5 ..... Delete", "F6 ...... Print", "F7 ....... Edit",
     "F9 ....... Dial", "F10 ...... Done", ""},
    {0, 0, KEY_F1, 0, KEY_F5, KEY_F6, KEY_F7, KEY_F9, KEY_F10, 0},
    panelColumn,
    panelRow,
    panelLines,
    panelWidth,
};

const HelpPanel BrowsePanel = {
    {"F1 ....... Help", "Enter .... View", "F3 ........ Add", "F5 ..... Delete", "F6 ...... Print",
     "F7 ....... Edit", "F9 ....... Dial", "F10 ...... Done", "Use PgUp, PgDn,", "or    to select"},
    {KEY_F1, KEY_ENTER, KEY_F3, KEY_F5, KEY_F6, KEY_F7, KEY_F9, KEY_F10, 0, 0},
    panelColumn,
    panelRow,
    panelLines,
    panelWidth,
};
