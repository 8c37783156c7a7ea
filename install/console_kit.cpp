#include "install/console_kit.h"

#include <cstring>

#include "dos/breaks.h"
#include "dos/console.h"
#include "dos/keyboard.h"
#include "dos/startup.h"
#include "install/install_state.h"

// Between two looks at the keyboard status the process sleeps until input comes, so
// a wait at a prompt costs no processor time; a break still shows at the next look.
KeyCode waitKey() {
    while (!dos::keyWaiting()) dos::waitForInput(200);
    return dos::readKey();
}

namespace {

bool acceptedInField(KeyCode key) {
    return (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') || (key >= '0' && key <= '9') ||
           key == ':' || key == '\\';
}

// Where the field starts on the screen: text position i stands at column + i.
struct FieldOrigin {
    int column;
    int row;
};

void cursorTo(const FieldOrigin& field, int position) { dos::consoleGotoXY(field.column + position, field.row); }

}  // namespace

int editLine(int limit, char* text, std::size_t size) {
    if (size < 2) return -1;
    if (static_cast<std::size_t>(limit) > size - 1) limit = static_cast<int>(size - 1);
    if (limit < 1) return -1;
    const void* endMark = std::memchr(text, '\0', size);
    if (!endMark) return -1;
    int length = static_cast<int>(static_cast<const char*>(endMark) - text);
    if (length > limit) return -1;

    const FieldOrigin field{dos::consoleWhereX(), dos::consoleWhereY()};
    for (int i = 0; i < limit; ++i) dos::consolePutDirect(' ');
    cursorTo(field, 0);
    for (int i = 0; i < length; ++i) dos::consolePutDirect(text[i]);
    int cursor = length;
    // A text that fills the field starts with the cursor on its last character, as
    // after typing it, so the next character cannot land past the field.
    if (cursor >= limit) {
        cursor = limit - 1;
        cursorTo(field, cursor);
    }

    for (;;) {
        KeyCode key = waitKey();
        if (key == KEY_ENTER || key == KEY_ESC) {
            text[length] = '\0';
            return key == KEY_ENTER ? length : -1;
        }
        if (key == KEY_BACKSPACE) {
            if (cursor > 0) {
                --cursor;
                for (int i = cursor; i < length - 1; ++i) {
                    text[i] = text[i + 1];
                    cursorTo(field, i);
                    dos::consolePutDirect(text[i]);
                }
                cursorTo(field, length - 1);
                dos::consolePutDirect(' ');
                --length;
            }
        } else if (key == KEY_HOME) {
            cursor = 0;
        } else if (key == KEY_END) {
            cursor = length;
        } else if (key == KEY_LEFT) {
            if (cursor > 0) --cursor;
        } else if (key == KEY_RIGHT) {
            if (cursor < length) ++cursor;
        } else if (acceptedInField(key)) {
            dos::consolePutDirect(static_cast<char>(key));
            text[cursor] = static_cast<char>(key);
            if (cursor == length) ++length;
            ++cursor;
        }
        // A full field keeps the cursor on its last position, so further characters
        // replace the last one instead of running past the field.
        if (cursor >= limit) {
            cursor = limit - 1;
            length = limit;
        }
        cursorTo(field, cursor);
    }
}

namespace {

void writeUsage() {
    dos::consolePrintf("To install %s on your hard disk, place the %s\r\n", productName, productName);
    dos::consoleWrite("diskette in a drive and change the DOS default disk to that drive.\r\n");
    dos::consoleWrite("For example, place the diskete in the A drive, then type:\r\n\n");
    dos::consoleWrite("     A:\r\n\n");
    dos::consoleWrite("and press the Enter key.  To start the installation, type:\r\n\n");
    dos::consoleWrite("     INSTALL d:\r\n\n");
    dos::consoleWrite("where d represents the drive letter designation for the hard disk you want\r\n");
    dos::consolePrintf("to install %s on, the press Enter to begin.\r\n\n", productName);
}

// A break noticed while the installer is already on its way out changes nothing.
void ignoreBreak() {}

}  // namespace

void installError(int code) {
    dos::consoleWrite("\r\n");
    switch (code) {
    case ERROR_USAGE:
        writeUsage();
        break;
    case ERROR_DRIVE_NOT_FOUND:
        dos::consoleWrite("Unable to locate drive.  Installation not complete.\r\n\n");
        break;
    case ERROR_DRIVE_NOT_CONFIRMED:
        dos::consoleWrite("Restart installation with correct drive designation.\r\n");
        break;
    case ERROR_DIRECTORY:
        dos::consoleWrite("Error creating or locating directory.  Review name, consult\r\n");
        dos::consoleWrite("your DOS manual, and try again.\r\n");
        break;
    default:
        break;
    }
    dos::exitProgram(1);
}

void abortInstall() {
    dos::setBreakHandler(ignoreBreak);
    dos::consoleWrite("\r\n\nAborting ...\r\n\n");
    dos::exitProgram(1);
}

void installControlBreak() { dos::setBreakHandler(abortInstall); }
