// The shared key vocabulary: what each named key reads as from a script, and its
// number, which programs and setup files rely on.
#include <gtest/gtest.h>

#include <string>

#include "dos/key_codes.h"
#include "dos/keyboard.h"

namespace {

// Scripts bytes into the keyboard layer and compares what readKey returns with fixed numbers. A
// row keeps both the constant and the literal number, so a renumbered constant fails even where
// readKey still agrees with it. The script is state of the layer, not of the test, so both tests
// end by handing in a null one.
struct NamedKey {
    const char* name;
    std::string bytes;
    KeyCode code;
    int number;
};

TEST(KeyCodes, EveryNamedKeyReadsAsItsNumber) {
    const NamedKey keys[] = {
        {"Backspace", "\b", KEY_BACKSPACE, 8},
        {"Enter", "\r", KEY_ENTER, 13},
        {"Esc", "\x1b", KEY_ESC, 27},
        {"F1", std::string("\0\x3b", 2), KEY_F1, 315},
        {"F2", std::string("\0\x3c", 2), KEY_F2, 316},
        {"F5", std::string("\0\x3f", 2), KEY_F5, 319},
        {"F9", std::string("\0\x43", 2), KEY_F9, 323},
        {"F10", std::string("\0\x44", 2), KEY_F10, 324},
        {"Home", std::string("\0\x47", 2), KEY_HOME, 327},
        {"Up", std::string("\0\x48", 2), KEY_UP, 328},
        {"PgUp", std::string("\0\x49", 2), KEY_PGUP, 329},
        {"Left", std::string("\0\x4b", 2), KEY_LEFT, 331},
        {"Right", std::string("\0\x4d", 2), KEY_RIGHT, 333},
        {"End", std::string("\0\x4f", 2), KEY_END, 335},
        {"Down", std::string("\0\x50", 2), KEY_DOWN, 336},
        {"PgDn", std::string("\0\x51", 2), KEY_PGDN, 337},
        {"Ins", std::string("\0\x52", 2), KEY_INS, 338},
        {"Del", std::string("\0\x53", 2), KEY_DEL, 339},
    };
    for (const NamedKey& key : keys) {
        EXPECT_EQ(key.code, key.number) << key.name;
        // The length goes along because an extended key begins with a NUL, where a C string would
        // end. F1 is NUL and 0x3B, read as 256 + 59 = 315.
        dos::useScriptedKeys(key.bytes.data(), static_cast<int>(key.bytes.size()));
        EXPECT_EQ(dos::readKey(), key.number) << key.name;
    }
    dos::useScriptedKeys(nullptr, 0);
}

TEST(KeyCodes, CharactersAboveAsciiStayPositiveAndExtendedKeysTakeTwoReads) {
    // The literal is split because a hex escape would take the a or b after it as further digits.
    const std::string bytes("\xC3\xA9" "a" "\0\x3b" "b", 6);
    dos::useScriptedKeys(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(dos::readKey(), 0x82);  // e acute, code page 437's 130
    EXPECT_EQ(dos::readKey(), 'a');
    EXPECT_EQ(dos::readKey(), KEY_F1);
    EXPECT_EQ(dos::readKey(), 'b');
    dos::useScriptedKeys(nullptr, 0);
}

}  // namespace
