#include "finder/search.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "dos/keyboard.h"
#include "dos/screen.h"
#include "finder/entry_scan.h"

namespace {

constexpr int nameCopySize = 80;  // a name field is tested on at most 79 characters
constexpr std::size_t scanBlockBytes = 256 * 1024;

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

// Keys typed before the field was there are dropped. Once the input has ended the
// keyboard reports Esc as waiting at every call, so an Esc also ends the dropping
// (a script can so type past it: Esc, then the field's keys).
void discardTypedAhead() {
    while (dos::keyWaiting()) {
        if (nextKey() == KEY_ESC) break;
    }
}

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

KeyCode nextKey() {
    int c = dos::readChar();
    if (c == 0) return static_cast<KeyCode>(256 + dos::readChar());
    return static_cast<KeyCode>(c);
}

int editField(int width, char* text, FieldClass accepted, const KeyCode* exitKeys) {
    FieldEditor field{width, text, dos::whereX(), dos::whereY(), 0, 0};
    int length = static_cast<int>(std::strlen(text));
    if (length > width) return -1;

    discardTypedAhead();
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

char* takeSearchText(char* argument) {
    unsigned char first = static_cast<unsigned char>(argument[0]);
    if ((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z')) return argument;

    char* typed = new (std::nothrow) char[typedNameSize];
    if (!typed) return nullptr;
    std::memset(typed, 0, typedNameSize);
    dos::writeText("\r\nEnter name for search: ");
    static const KeyCode exitKeys[] = {KEY_ESC, 0};
    editField(typedNameWidth, typed, FieldClass::printable, exitKeys);
    return typed;
}

void upperCaseAscii(char* text) {
    for (char* p = text; *p != '\0'; ++p) {
        if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
    }
}

bool allocateMatchTable(MatchTable* table) {
    for (int i = 0; i < matchTableSlots; ++i) {
        // Zeroed, so a name offset that is not a field start still meets a NUL.
        table->slots[i] = new (std::nothrow) EntryRecord{};
        if (!table->slots[i]) return false;
    }
    return true;
}

bool fieldHolds(const EntryRecord& entry, int offset, const char* searchText) {
    char copy[nameCopySize];
    int length = fieldTextLength(entry, offset, nameCopySize - 1);
    const char* field = entry.text + offset;
    for (int i = 0; i < length; ++i) {
        char c = field[i];
        copy[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    copy[length] = '\0';
    return std::strstr(copy, searchText) != nullptr;
}

bool entryMatches(const EntryRecord& entry, const char* searchText) {
    const NameComposition& name = layoutInForce.name;
    if (fieldHolds(entry, name.primaryOffset, searchText)) return true;
    return name.secondaryOffset >= 0 && fieldHolds(entry, name.secondaryOffset, searchText);
}

int scanEntries(dos::DosFile* file, MatchTable* table, const char* searchText, MatchSink sink) {
    // Taken once for the run, like the match table: the scan's memory does not grow
    // with the file.
    static char block[scanBlockBytes + maxEntryBytes];
    ScanTarget target{table, searchText, sink, 0};
    std::size_t kept = 0;
    bool ended = false;
    while (!ended) {
        int wanted = static_cast<int>(sizeof block - kept);
        int got = dos::readBytes(file, block + kept, wanted);
        if (got < 0) got = 0;
        ended = got < wanted;
        std::size_t size = kept + static_cast<std::size_t>(got);
        std::size_t used = 0;
        if (scanBlock(&target, block, size, ended, &used) == BLOCK_TOO_MANY) return SCAN_TOO_MANY;
        kept = size - used;
        std::memmove(block, block + used, kept);
    }
    dos::closeFile(file);
    return target.matches == 0 ? SCAN_NO_MATCH : target.matches;
}
