#include "command/line_input.h"

#include "command/abandon.h"
#include "command/command_line.h"
#include "command/output.h"
#include "dos/key_codes.h"
#include "dos/keyboard.h"

namespace command {

namespace {

// Control characters a typed line meets besides the shared key codes.
constexpr int keyTab = 9;
constexpr int keyLineFeed = 10;
constexpr int keyDelete = 127;  // what many terminals send for Backspace
constexpr int keyCtrlC = 3;

bool previousWasEnter = false;  // a LF right after CR is the same line end

}  // namespace

bool readTypedLine(char* buffer, std::size_t size) {
    std::size_t limit = size - 1;
    if (limit > static_cast<std::size_t>(maxLineLength)) {
        limit = maxLineLength;
    }
    std::size_t length = 0;
    buffer[0] = '\0';
    for (;;) {
        int key = dos::readKey();
        bool afterEnter = previousWasEnter;
        previousWasEnter = false;
        if (key >= KEY_EXTENDED) continue;  // editing takes no extended key
        if (key == keyCtrlC) {
            abandonCommand();
        }
        if (key == KEY_ENTER || key == keyLineFeed) {
            if (key == keyLineFeed && afterEnter) {
                continue;
            }
            previousWasEnter = key == KEY_ENTER;
            buffer[length] = '\0';
            say("\r\n");
            return true;
        }
        if (key == KEY_ESC) {
            // Once standard input has ended every read gives Esc: that is the end of
            // the session, not a cancelled line.
            if (dos::inputEnded()) {
                if (length > 0) say("\\\r\n");
                return false;
            }
            length = 0;
            say("\\\r\n");
            continue;
        }
        if (key == KEY_BACKSPACE || key == keyDelete) {
            if (length > 0) {
                --length;
                say("\b \b");
            }
            continue;
        }
        if ((key < 32 && key != keyTab) || length >= limit) {
            continue;
        }
        buffer[length++] = static_cast<char>(key);
        char echo[2] = {static_cast<char>(key), '\0'};
        say(echo);
    }
}

}  // namespace command
