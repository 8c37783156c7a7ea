// The capabilities of a terminal type: the terminfo strings and numbers the layer
// uses (drawing, the console's screen operations, the keys), read in one place.
// Internal to the DOS layer.
#pragma once

#include <cstddef>

namespace dos {

constexpr std::size_t capabilityLength = 64;  // longer terminfo strings are not used

// Each string is empty when the terminal has no such capability.
struct TerminalCaps {
    // placing and moving the cursor
    char cup[capabilityLength], hpa[capabilityLength], vpa[capabilityLength];
    char cuf[capabilityLength], cub[capabilityLength], cud[capabilityLength], cuu[capabilityLength];
    char cuf1[capabilityLength], cub1[capabilityLength], cud1[capabilityLength],
        cuu1[capabilityLength];
    char cr[capabilityLength], ind[capabilityLength];
    // colours and attributes
    char sgr0[capabilityLength], bold[capabilityLength], blink[capabilityLength];
    char setaf[capabilityLength], setab[capabilityLength], setf[capabilityLength],
        setb[capabilityLength];
    // the screen, the cursor's visibility, the modes a program may leave behind
    char civis[capabilityLength], cnorm[capabilityLength], clear[capabilityLength],
        ed[capabilityLength], bel[capabilityLength];
    char smcup[capabilityLength], rmcup[capabilityLength], rmkx[capabilityLength];
    // what the keys send
    char kf1[capabilityLength], kf2[capabilityLength], kf3[capabilityLength], kf4[capabilityLength],
        kf5[capabilityLength], kf6[capabilityLength], kf7[capabilityLength], kf8[capabilityLength],
        kf9[capabilityLength], kf10[capabilityLength], kf11[capabilityLength], kf12[capabilityLength];
    char khome[capabilityLength], kend[capabilityLength], kpp[capabilityLength], knp[capabilityLength],
        kich1[capabilityLength], kdch1[capabilityLength];
    char kcuu1[capabilityLength], kcud1[capabilityLength], kcub1[capabilityLength],
        kcuf1[capabilityLength], kbs[capabilityLength];
    int colours;
    bool autoMargins, eatNewlineGlitch, backColourErase;
};

// Reads the capabilities of the terminal type from terminfo, without disturbing the
// terminal that the rest of the layer has set up. A missing or unknown type gets the
// strings of an xterm-like terminal with eight colours, and false; a type terminfo
// knows gets its own strings (none for cup when it cannot place the cursor), and true.
bool loadTerminalCaps(const char* termName, TerminalCaps* caps);

// The named string capability ("cup", "kf1", ...) of the set: null when the set has
// no such name or the terminal lacks it.
const char* capabilityString(const TerminalCaps& caps, const char* name);

// A capability with its parameters filled in (terminfo's tiparm); null for an empty
// one. The result lasts until the next call.
const char* expandCapability(const char* capability, int first, int second = 0);

}  // namespace dos
