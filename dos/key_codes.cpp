/*
 * Joins readChar's two-part extended keys into one KeyCode: 0, then 72, gives 328.
 */
#include "dos/key_codes.h"

#include "dos/keyboard.h"

namespace dos {

KeyCode readKey() {
    int first = readChar();
    if (first == 0) return static_cast<KeyCode>(KEY_EXTENDED + (readChar() & 0xFF));
    return static_cast<KeyCode>(first & 0xFF);
}

}  // namespace dos
