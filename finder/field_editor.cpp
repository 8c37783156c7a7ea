// The one-line field editor: overtype, Ins, Del, Backspace, Home, End and the arrows,
// with a beep for what the field does not take.
#include <cstring>

#include "dos/keyboard.h"
#include "dos/screen.h"
#include "finder/search.h"

namespace {

// A colon and a backslash pass whatever the class, as they are tested first; the printable class
// takes codes 32 to 126.
bool isAccepted(int key, FieldClass accepted) {
    if (key == ':' || key == '\\') return true;
    switch (accepted) {
        case FieldClass::printable:
            return key >= 32 && key <= 126;
    }
    return false;
}

bool isExitKey(KeyCode key, const KeyCode* exitKeys) {
    for (const KeyCode* k = exitKeys; *k != 0; ++k) {
        if (*k == key) return true;
    }
    return false;
}

void beep() { dos::putChar('\a'); }

// text is the caller's buffer, edited in place. With a width of at least 1, 0 <= cursor <= end <=
// width holds between keys. During the edit only end tells the length: the closing NUL may be
// missing until finish writes it, so the buffer needs width + 1 bytes.
struct FieldEditor {
    int width;
    char* text;
    int originX;
    int originY;
    int cursor;
    int end;
};

void placeCursor(const FieldEditor& field) {
    dos::gotoXY(field.originX + field.cursor, field.originY);
}

void writeAt(const FieldEditor& field, int index, char c) {
    dos::gotoXY(field.originX + index, field.originY);
    dos::putChar(c);
}

// Copies from left to right, so each character is read before it is overwritten. With "abcd" and
// the cursor at 3, d moves to index 2, cell 3 is blanked, and "abd" is left with the cursor at 2.
void backspace(FieldEditor& field) {
    if (field.cursor == 0) return;
    for (int i = field.cursor; i < field.end; ++i) {
        field.text[i - 1] = field.text[i];
        writeAt(field, i - 1, field.text[i - 1]);
    }
    writeAt(field, field.end - 1, ' ');
    --field.end;
    --field.cursor;
    field.text[field.end] = '\0';
    placeCursor(field);
}

// Shifts from the end down, as going up would smear one character over the rest: "abc" with the
// cursor at 1 becomes "a bc". A full field is refused, since its last character would be pushed
// out.
void insertBlank(FieldEditor& field) {
    if (field.end >= field.width || field.cursor >= field.end) return;
    for (int i = field.end; i > field.cursor; --i) {
        field.text[i] = field.text[i - 1];
        writeAt(field, i, field.text[i]);
    }
    field.text[field.cursor] = ' ';
    writeAt(field, field.cursor, ' ');
    ++field.end;
    placeCursor(field);
}

void acceptCharacter(FieldEditor& field, char c) {
    placeCursor(field);
    dos::putChar(c);
    field.text[field.cursor] = c;
    if (field.cursor == field.end) ++field.end;
    ++field.cursor;
    // The cursor stays on the last cell of a full field: at width 5 the fifth character brings
    // cursor and end to 5, cursor goes back to 4, and the next character replaces the fifth.
    if (field.cursor >= field.width) {
        field.cursor = field.width - 1;
        field.end = field.width;
    }
    placeCursor(field);
}

int finish(FieldEditor& field, int result) {
    field.text[field.end] = '\0';
    return result;
}

}  // namespace

// The field starts at the screen cursor, so the caller places that first. Returns the exit key's
// code, 0 for Enter or -1 for Esc; text longer than width also gives -1, before anything is drawn.
// Esc does not restore the old text.
int editField(int width, char* text, FieldClass accepted, const KeyCode* exitKeys) {
    FieldEditor field{width, text, dos::whereX(), dos::whereY(), 0, 0};
    int length = static_cast<int>(std::strlen(text));
    if (length > width) return -1;

    dos::discardTypedAhead();
    if (length == 0) std::memset(text, 0, static_cast<std::size_t>(width));

    for (int i = 0; i < width; ++i) dos::putChar(' ');
    dos::gotoXY(field.originX, field.originY);
    dos::writeText(text);
    field.cursor = length;
    field.end = length;
    if (length == width && width > 0) {
        field.cursor = width - 1;
        placeCursor(field);
    }

    for (;;) {
        KeyCode key = nextKey();
        // Tested before the switch, so a key in the caller's list ends the edit even if the editor
        // has its own use for it.
        if (isExitKey(key, exitKeys)) return finish(field, key);
        switch (key) {
            case KEY_BACKSPACE:
                backspace(field);
                break;
            case KEY_ENTER:
                return finish(field, 0);
            case KEY_ESC:
                return finish(field, -1);
            case KEY_HOME:
                field.cursor = 0;
                placeCursor(field);
                break;
            case KEY_END:
                field.cursor = field.end;
                if (field.cursor >= field.width) field.cursor = field.width - 1;
                placeCursor(field);
                break;
            case KEY_LEFT:
                if (field.cursor > 0) --field.cursor;
                placeCursor(field);
                break;
            case KEY_RIGHT:
                if (field.cursor < field.end) ++field.cursor;
                if (field.cursor >= field.width) field.cursor = field.width - 1;
                placeCursor(field);
                break;
            case KEY_INS:
                insertBlank(field);
                break;
            case KEY_DEL:
                // Del is a backspace from one cell further right; backspace then brings the cursor
                // back to where it was.
                if (field.end > 0 && field.cursor < field.end) {
                    ++field.cursor;
                    backspace(field);
                }
                break;
            default:
                if (key >= 256) {
                    beep();
                } else if (isAccepted(key, accepted)) {
                    acceptCharacter(field, static_cast<char>(key));
                } else {
                    beep();
                }
                break;
        }
    }
}

