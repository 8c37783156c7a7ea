// Terminal capabilities read from terminfo: the one place that asks it.
#include "dos/terminal_caps.h"

#include <cstring>

// After our own headers: its capability macros ("bell", "columns") would rename
// their fields.
#include <curses.h>
#include <term.h>

namespace dos {

namespace {

// Copies a terminfo string without its padding ("$<5>"): the terminals we draw on
// need none, and sending it would print it.
void copyCapability(char (&field)[capabilityLength], const char* value) {
    // Set first, so that each early return leaves the field empty, which the rest of the layer
    // reads as a missing capability.
    field[0] = '\0';
    // tigetstr answers null for a capability the terminal lacks and -1 for a name that is no
    // string capability.
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return;
    // The length counts the padding too, and 63 characters is the most that fits beside the NUL.
    // The copy below can only shrink the string, so it needs no bounds check of its own.
    if (std::strlen(value) >= capabilityLength) return;
    std::size_t n = 0;
    for (const char* p = value; *p != '\0';) {
        if (p[0] == '$' && p[1] == '<') {
            // With no closing ">" the "$<" is copied as ordinary text; with one, "\033[J$<50>"
            // comes out as "\033[J".
            const char* end = std::strchr(p, '>');
            if (end != nullptr) {
                p = end + 1;
                continue;
            }
        }
        field[n++] = *p++;
    }
    field[n] = '\0';
}

// Ties a terminfo name to its place in TerminalCaps through a member pointer, so loading, falling
// back and looking up by name all walk one table.
struct CapabilityField {
    const char* name;
    char (TerminalCaps::*field)[capabilityLength];
    // What an xterm-like terminal sends, for a type terminfo does not know.
    const char* fallback;
};

// A capability needs a row here as well as its field: without one it stays empty and
// capabilityString does not find it. A null fallback leaves the field empty for an unknown type.
constexpr CapabilityField capabilityFields[] = {
    {"cup", &TerminalCaps::cup, "\033[%i%p1%d;%p2%dH"},
    {"hpa", &TerminalCaps::hpa, "\033[%i%p1%dG"},
    {"vpa", &TerminalCaps::vpa, "\033[%i%p1%dd"},
    {"cuf", &TerminalCaps::cuf, "\033[%p1%dC"},
    {"cub", &TerminalCaps::cub, "\033[%p1%dD"},
    {"cud", &TerminalCaps::cud, "\033[%p1%dB"},
    {"cuu", &TerminalCaps::cuu, "\033[%p1%dA"},
    {"cuf1", &TerminalCaps::cuf1, "\033[C"},
    {"cub1", &TerminalCaps::cub1, "\b"},
    {"cud1", &TerminalCaps::cud1, "\n"},
    {"cuu1", &TerminalCaps::cuu1, "\033[A"},
    {"cr", &TerminalCaps::cr, "\r"},
    {"ind", &TerminalCaps::ind, "\n"},
    {"sgr0", &TerminalCaps::sgr0, "\033[0m"},
    {"bold", &TerminalCaps::bold, "\033[1m"},
    {"blink", &TerminalCaps::blink, "\033[5m"},
    {"setaf", &TerminalCaps::setaf, "\033[3%p1%dm"},
    {"setab", &TerminalCaps::setab, "\033[4%p1%dm"},
    {"setf", &TerminalCaps::setf, nullptr},
    {"setb", &TerminalCaps::setb, nullptr},
    {"civis", &TerminalCaps::civis, "\033[?25l"},
    {"cnorm", &TerminalCaps::cnorm, "\033[?25h"},
    {"clear", &TerminalCaps::clear, "\033[H\033[2J"},
    {"ed", &TerminalCaps::ed, "\033[J"},
    {"bel", &TerminalCaps::bel, "\a"},
    {"smcup", &TerminalCaps::smcup, "\033[?1049h"},
    {"rmcup", &TerminalCaps::rmcup, "\033[?1049l"},
    {"rmkx", &TerminalCaps::rmkx, "\033[?1l\033>"},
    {"kf1", &TerminalCaps::kf1, "\033OP"},
    {"kf2", &TerminalCaps::kf2, "\033OQ"},
    {"kf3", &TerminalCaps::kf3, "\033OR"},
    {"kf4", &TerminalCaps::kf4, "\033OS"},
    {"kf5", &TerminalCaps::kf5, "\033[15~"},
    {"kf6", &TerminalCaps::kf6, "\033[17~"},
    {"kf7", &TerminalCaps::kf7, "\033[18~"},
    {"kf8", &TerminalCaps::kf8, "\033[19~"},
    {"kf9", &TerminalCaps::kf9, "\033[20~"},
    {"kf10", &TerminalCaps::kf10, "\033[21~"},
    {"kf11", &TerminalCaps::kf11, "\033[23~"},
    {"kf12", &TerminalCaps::kf12, "\033[24~"},
    {"khome", &TerminalCaps::khome, "\033OH"},
    {"kend", &TerminalCaps::kend, "\033OF"},
    {"kpp", &TerminalCaps::kpp, "\033[5~"},
    {"knp", &TerminalCaps::knp, "\033[6~"},
    {"kich1", &TerminalCaps::kich1, "\033[2~"},
    {"kdch1", &TerminalCaps::kdch1, "\033[3~"},
    {"kcuu1", &TerminalCaps::kcuu1, "\033OA"},
    {"kcud1", &TerminalCaps::kcud1, "\033OB"},
    {"kcub1", &TerminalCaps::kcub1, "\033OD"},
    {"kcuf1", &TerminalCaps::kcuf1, "\033OC"},
    {"kbs", &TerminalCaps::kbs, "\177"},
};

}  // namespace

bool loadTerminalCaps(const char* termName, TerminalCaps* caps) {
    *caps = TerminalCaps{};
    // setupterm replaces cur_term, so the current one is kept to be put back on both ways out.
    TERMINAL* saved = cur_term;
    // Given somewhere to put its error, setupterm returns on failure; with a null pointer it would
    // print a message and end the program.
    int error = 0;
    // The descriptor only tells setupterm where to ask for the size; it writes nothing.
    if (termName != nullptr && termName[0] != '\0' && setupterm(termName, 1, &error) == 0) {
        // The tiget calls read cur_term, so they all come before the saved terminal is put back,
        // and the strings are copied because del_curterm frees their storage.
        for (const CapabilityField& f : capabilityFields)
            copyCapability(caps->*(f.field), tigetstr(f.name));
        // A negative answer means the number is absent, and becomes 0 colours.
        caps->colours = tigetnum("colors");
        if (caps->colours < 0) caps->colours = 0;
        // tigetflag gives -1 for a name that is no flag, so only a positive answer counts as true.
        caps->autoMargins = tigetflag("am") > 0;
        caps->eatNewlineGlitch = tigetflag("xenl") > 0;
        caps->backColourErase = tigetflag("bce") > 0;
        // Ours is freed only once it is no longer current, and not at all if it is the saved one.
        TERMINAL* mine = set_curterm(saved);
        if (mine != saved) del_curterm(mine);
        return true;
    }
    set_curterm(saved);
    for (const CapabilityField& f : capabilityFields) copyCapability(caps->*(f.field), f.fallback);
    // The fallback setaf and setab put one digit after the 3 or 4, so colours 0 to 7 give 30 to 37
    // and 40 to 47.
    caps->colours = 8;
    caps->autoMargins = true;
    caps->eatNewlineGlitch = true;
    caps->backColourErase = false;
    return false;
}

// The result points into caps, so it is valid only as long as that set lives and is not loaded
// again.
const char* capabilityString(const TerminalCaps& caps, const char* name) {
    for (const CapabilityField& f : capabilityFields) {
        if (std::strcmp(f.name, name) != 0) continue;
        const char* value = caps.*(f.field);
        return value[0] != '\0' ? value : nullptr;
    }
    return nullptr;
}

// For the fallback cup, 4 and 9 give "\033[5;10H": row first, and %i makes both count from 1. A
// string with one parameter ignores second.
const char* expandCapability(const char* capability, int first, int second) {
    if (capability == nullptr || capability[0] == '\0') return nullptr;
    return tiparm(capability, first, second);
}

}  // namespace dos
