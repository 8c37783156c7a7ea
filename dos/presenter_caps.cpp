// Terminal capabilities read from terminfo.
#include "dos/presenter.h"

#include <cstring>

// After our own headers: its capability macros ("bell", "columns") would rename
// their fields.
#include <term.h>

namespace dos {

namespace {

// Copies a terminfo string without its padding ("$<5>"): the terminals we draw on
// need none, and sending it would print it.
void copyCapability(char (&field)[capabilityLength], const char* value) {
    field[0] = '\0';
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return;
    if (std::strlen(value) >= capabilityLength) return;
    std::size_t n = 0;
    for (const char* p = value; *p != '\0';) {
        if (p[0] == '$' && p[1] == '<') {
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

struct CapabilityField {
    const char* name;
    char (TerminalCaps::*field)[capabilityLength];
};

constexpr CapabilityField capabilityFields[] = {
    {"cup", &TerminalCaps::cup},     {"hpa", &TerminalCaps::hpa},     {"vpa", &TerminalCaps::vpa},
    {"cuf", &TerminalCaps::cuf},     {"cub", &TerminalCaps::cub},     {"cud", &TerminalCaps::cud},
    {"cuu", &TerminalCaps::cuu},     {"cuf1", &TerminalCaps::cuf1},   {"cub1", &TerminalCaps::cub1},
    {"cud1", &TerminalCaps::cud1},   {"cuu1", &TerminalCaps::cuu1},   {"cr", &TerminalCaps::cr},
    {"ind", &TerminalCaps::ind},     {"sgr0", &TerminalCaps::sgr0},   {"bold", &TerminalCaps::bold},
    {"blink", &TerminalCaps::blink}, {"setaf", &TerminalCaps::setaf}, {"setab", &TerminalCaps::setab},
    {"setf", &TerminalCaps::setf},   {"setb", &TerminalCaps::setb},   {"civis", &TerminalCaps::civis},
    {"cnorm", &TerminalCaps::cnorm}, {"clear", &TerminalCaps::clear}, {"el", &TerminalCaps::el},
    {"bel", &TerminalCaps::bel},
};

// A plain ANSI terminal, for a terminal type that terminfo does not know or that
// cannot place the cursor.
struct FallbackCapability {
    const char* name;
    const char* value;
};
constexpr FallbackCapability ansiFallback[] = {
    {"cup", "\033[%i%p1%d;%p2%dH"}, {"hpa", "\033[%i%p1%dG"}, {"cuf", "\033[%p1%dC"},
    {"cub", "\033[%p1%dD"},         {"cud", "\033[%p1%dB"},   {"cuu", "\033[%p1%dA"},
    {"cuf1", "\033[C"},             {"cub1", "\b"},           {"cud1", "\n"},
    {"cuu1", "\033[A"},             {"cr", "\r"},             {"ind", "\n"},
    {"sgr0", "\033[0m"},            {"bold", "\033[1m"},      {"blink", "\033[5m"},
    {"setaf", "\033[3%p1%dm"},      {"setab", "\033[4%p1%dm"}, {"civis", "\033[?25l"},
    {"cnorm", "\033[?25h"},         {"clear", "\033[H\033[2J"}, {"el", "\033[K"},
    {"bel", "\a"},
};

}  // namespace

bool loadTerminalCaps(const char* termName, TerminalCaps* caps) {
    *caps = TerminalCaps{};
    TERMINAL* saved = cur_term;
    int error = 0;
    if (termName != nullptr && termName[0] != '\0' && setupterm(termName, 1, &error) == 0) {
        for (const CapabilityField& f : capabilityFields)
            copyCapability(caps->*(f.field), tigetstr(f.name));
        caps->colours = tigetnum("colors");
        if (caps->colours < 0) caps->colours = 0;
        caps->autoMargins = tigetflag("am") > 0;
        caps->eatNewlineGlitch = tigetflag("xenl") > 0;
        caps->backColourErase = tigetflag("bce") > 0;
        TERMINAL* mine = set_curterm(saved);
        if (mine != saved) del_curterm(mine);
        // A full-screen program on a type that cannot place the cursor ("dumb") is
        // most likely on a terminal emulator after all: drawing as on an ANSI one
        // beats a screen of characters run together.
        if (caps->cup[0] != '\0') return true;
        *caps = TerminalCaps{};
    }
    set_curterm(saved);
    for (const FallbackCapability& f : ansiFallback)
        for (const CapabilityField& field : capabilityFields)
            if (std::strcmp(field.name, f.name) == 0) copyCapability(caps->*(field.field), f.value);
    caps->colours = 8;
    caps->autoMargins = true;
    caps->eatNewlineGlitch = true;
    caps->backColourErase = false;
    return false;
}

const char* expandCapability(const char* capability, int first, int second) {
    if (capability == nullptr || capability[0] == '\0') return nullptr;
    return tiparm(capability, first, second);
}

}  // namespace dos
