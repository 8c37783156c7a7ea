#include "command/line_input.h"

#include "command/abandon.h"
#include "command/command_line.h"
#include "command/output.h"
#include "dos/keyboard.h"

namespace command {

namespace {

constexpr int keyBackspace = 8;
constexpr int keyTab = 9;
constexpr int keyLineFeed = 10;
constexpr int keyEnter = 13;
constexpr int keyEscape = 27;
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
        int key = dos::readChar();
        bool afterEnter = previousWasEnter;
        previousWasEnter = false;
        if (key == 0) {
            dos::readChar();  // the scan code of an extended key, which editing ignores
            continue;
        }
        if (key == keyCtrlC) {
            abandonCommand();
        }
        if (key == keyEnter || key == keyLineFeed) {
            if (key == keyLineFeed && afterEnter) {
                continue;
            }
            previousWasEnter = key == keyEnter;
            buffer[length] = '\0';
            say("\r\n");
            return true;
        }
        if (key == keyEscape) {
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
        if (key == keyBackspace || key == keyDelete) {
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
