#include "textui/field_input.h"

#include <cstring>

#include "dos/key_codes.h"
#include "dos/screen.h"
#include "textui/event_reader.h"
#include "textui/toolkit_state.h"

namespace {

// Keys from here up are mouse codes (right button, hot spots) the editors do not take.
constexpr KeyCode firstMouseCode = 512;
constexpr KeyCode keyColon = ':';
constexpr KeyCode keyBackslash = '\\';

// What the two editors share: the text, its length, the edit position and where
// the field starts on the screen.
struct FieldEdit {
    char* text;
    int maxLength;
    int length;
    int position;
    int originColumn, originRow;  // window cell of the field's first character
};

void placeCursor(const FieldEdit& field) { dos::gotoXY(field.originColumn + field.position, field.originRow); }

void deleteLeft(FieldEdit& field) {
    if (field.position <= 0) return;
    --field.position;
    for (int i = field.position; i < field.length - 1; ++i) {
        field.text[i] = field.text[i + 1];
        dos::gotoXY(field.originColumn + i, field.originRow);
        dos::putChar(field.text[i]);
    }
    field.text[field.length - 1] = '\0';
    dos::gotoXY(field.originColumn + field.length - 1, field.originRow);
    dos::putChar(' ');
    --field.length;
    placeCursor(field);
}

// Overtypes at the edit position; the screen cursor is there already.
void typeCharacter(FieldEdit& field, KeyCode key) {
    // A field of no characters has nowhere to keep one.
    if (field.maxLength <= 0) return;
    dos::putChar(static_cast<char>(key));
    field.text[field.position] = static_cast<char>(key);
    ++field.position;
    if (field.position > field.length) field.length = field.position;
}

// After every key: the field never grows past its maximum; typing at its end
// overwrites the last character.
void keepWithinField(FieldEdit& field) {
    if (field.maxLength <= 0 || field.position < field.maxLength) return;
    field.position = field.maxLength - 1;
    field.length = field.maxLength;
    placeCursor(field);
}

// Backspace, Left and Right, which both editors treat alike. False for other keys.
bool editingKey(FieldEdit& field, KeyCode key) {
    if (key == KEY_BACKSPACE) {
        deleteLeft(field);
    } else if (key == KEY_LEFT) {
        if (field.position > 0) {
            --field.position;
            placeCursor(field);
        }
    } else if (key == KEY_RIGHT) {
        if (field.position < field.length) {
            ++field.position;
            placeCursor(field);
        }
    } else {
        return false;
    }
    return true;
}

bool isDigit(KeyCode key) { return key >= '0' && key <= '9'; }

bool acceptedInText(KeyCode key, bool alphanumeric) {
    if (key == keyColon || key == keyBackslash) return true;
    // A name is often more than ASCII: the code page's letters above 127 (ö, é, ñ, as
    // the keyboard delivers them) are text too.
    if (!alphanumeric) return (key >= 32 && key <= 126) || (key >= 128 && key <= 255);
    return isDigit(key) || (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
}

FieldEdit startField(char* text, int maxLength, int length) {
    FieldEdit field;
    field.text = text;
    field.maxLength = maxLength;
    field.length = length;
    field.position = length;
    field.originColumn = dos::whereX();
    field.originRow = dos::whereY();
    return field;
}

// The digits as a number, keeping the low 16 bits as a signed value.
std::int16_t lowSixteenBits(const char* digits) {
    unsigned value = 0;
    for (const char* d = digits; *d != '\0'; ++d) value = (value * 10 + static_cast<unsigned>(*d - '0')) & 0xFFFFu;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

}  // namespace

int editTextField(std::int16_t maxLength, char* text, std::int16_t alphanumeric) {
    fieldInputActive = 1;
    int length = static_cast<int>(std::strlen(text));
    if (length > maxLength) {
        fieldInputActive = 0;
        return -1;
    }
    if (length == 0 && maxLength > 0) std::memset(text, 0, static_cast<std::size_t>(maxLength));
    FieldEdit field = startField(text, maxLength, length);
    dos::writeText(text);

    for (;;) {
        KeyCode key = readEvent();
        if (key < 0 || key >= firstMouseCode) continue;
        if (key == KEY_ENTER) {
            text[field.length] = '\0';
            fieldInputActive = 0;
            return field.length;
        }
        if (key == KEY_ESC) {
            fieldInputActive = 0;
            return -1;
        }
        if (!editingKey(field, key) && acceptedInText(key, alphanumeric != 0)) typeCharacter(field, key);
        keepWithinField(field);
    }
}

std::int16_t readNumberField(std::int16_t maxLength) {
    char digits[numberFieldCapacity + 1] = {};
    int capacity = maxLength > numberFieldCapacity ? numberFieldCapacity : maxLength;
    fieldInputActive = 1;
    FieldEdit field = startField(digits, capacity, 0);

    for (;;) {
        KeyCode key = readEvent();
        if (key > numberClickBase && (key & numberClickBase) != 0) {
            fieldInputActive = 0;
            return static_cast<std::int16_t>(key - numberClickBase);
        }
        if (key < 0 || key >= firstMouseCode) continue;
        if (key == KEY_ENTER) {
            digits[field.length] = '\0';
            fieldInputActive = 0;
            return field.length == 0 ? -1 : lowSixteenBits(digits);
        }
        if (key == KEY_ESC) {
            fieldInputActive = 0;
            return -1;
        }
        if (!editingKey(field, key) && isDigit(key)) typeCharacter(field, key);
        keepWithinField(field);
    }
}
