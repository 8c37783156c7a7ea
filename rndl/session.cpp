/*
 * Runs the manager on one book, from opening it to the exit status. runSession calls openBook and
 * then browse, whose loop draws the list, reads a key and hands it to the view, add, edit, delete,
 * print or dial function. They all share the RndlSession: current and top are positions in the
 * ordered list, while most functions take entry numbers, and book.sorted leads from the first to
 * the second. An action leaves its result in notice, the next screen shows it, and the key read
 * after that clears it. Changes to the book end in reportChange, which sets the notice and brings
 * the highlight back into range.
 */
#include "rndl/session.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "dos/console.h"
#include "dos/dialer.h"
#include "dos/keyboard.h"
#include "dos/display_kind.h"
#include "dos/printer.h"
#include "dos/program_dir.h"
#include "dos/screen.h"
#include "finder/shown_name.h"
#include "help/help_file.h"
#include "help/help_screens.h"
#include "rndl/book_change.h"
#include "rndl/command_line.h"
#include "rndl/screens.h"
#include "textui/event_reader.h"
#include "textui/field_input.h"
#include "textui/full_screen.h"
#include "textui/help_panels.h"
#include "textui/keys_sounds.h"
#include "textui/not_installed_dialog.h"
#include "textui/setup_record.h"

namespace {

constexpr char helpFile[] = "RNDLHLP.BIN";
constexpr char unreadableText[] = "\r\nCould not read file.\r\n\n";
constexpr char noMemoryText[] = "\r\nNot enough memory\r\n";

void setNotice(RndlSession& session, const char* text) {
    std::snprintf(session.notice, sizeof session.notice, "%s", text);
}

void shownNameOf(const PhoneBook& book, int entry, char* name, int size) {
    EntryRecord record;
    readEntryRecord(book, entry, &record);
    composeShownName(record, name, size);
}

// Turns the highlighted position into an entry number: with sorted holding 2, 0, 1 and current 0
// the result is entry 2. It gives -1 in an empty book, where current rests at 0 although nothing
// is there.
int highlightedEntry(const RndlSession& session) {
    if (session.current < 0 || session.current >= entryCount(session.book)) return -1;
    return static_cast<int>(session.book.sorted[static_cast<std::size_t>(session.current)]);
}

// What a change did, on the foot row; the highlight on the entry changed.
void reportChange(RndlSession& session, int result, int entry, const char* done) {
    char text[noticeSize];
    switch (result) {
        case CHANGE_WRITTEN:
            std::snprintf(text, sizeof text, "%s", done);
            break;
        case CHANGE_WRITTEN_AFTER_RELOAD:
            // what was done first: the foot row holds 79 characters, and a long name
            // cuts the end of the line, not the name
            std::snprintf(text, sizeof text, "%s; read again after another program's change", done);
            break;
        case CHANGE_ENTRY_GONE:
            std::snprintf(text, sizeof text, "The book had been changed and was read again: the entry is gone");
            break;
        case CHANGE_REFUSED:
            std::snprintf(text, sizeof text, "A book without descriptor keeps its last entry: change it instead");
            break;
        case CHANGE_BOOK_UNREADABLE:
            std::snprintf(text, sizeof text, "The book can no longer be read; nothing was written");
            break;
        // Any result without a case of its own is reported as a failed write.
        default:
            std::snprintf(text, sizeof text, "Could not write %.40s; it is as it was", session.book.fileName);
            break;
    }
    setNotice(session, text);
    // A caller passes -1 when there is no entry to follow. The highlight then keeps its position,
    // which after a deletion is where the next entry has moved up, and keepHighlightShown pulls it
    // back if the last one went.
    int position = entry >= 0 ? listPositionOf(session.book, entry) : -1;
    if (position >= 0) session.current = position;
    keepHighlightShown(session);
}

bool changeWritten(int result) { return result == CHANGE_WRITTEN || result == CHANGE_WRITTEN_AFTER_RELOAD; }

// Looks for the help file in the suite's directory and, only if it is missing there, under its
// bare name. A file that is found but cannot be read is not looked for again and ends in the
// dialog. The help covers the screen, so the callers redraw theirs when this returns.
void showHelp() {
    static HelpFile file;
    static MenuList menu;
    char path[pbkNameSize];
    HelpFileResult read = HELP_FILE_MISSING;
    if (dos::suiteFile(helpFile, path, sizeof path)) read = readHelpFile(path, file);
    if (read == HELP_FILE_MISSING) read = readHelpFile(helpFile, file);
    if (read != HELP_FILE_READ) {
        notInstalledDialog();
        return;
    }
    // A single topic is shown at once; otherwise the menu comes back after each topic, standing on
    // the one just read, until chooseTopic returns a negative number.
    if (file.topicCount == 1) {
        showTopic(file, 0);
        return;
    }
    buildTopicsMenu(file, menu);
    for (int topic = 0;;) {
        int chosen = chooseTopic(menu, topic);
        if (chosen < 0) return;
        topic = chosen;
        showTopic(file, topic);
    }
}

void appendListLine(const PhoneBook& book, int entry, std::string& text) {
    EntryRecord record;
    readEntryRecord(book, entry, &record);
    char name[shownNameSize];
    composeShownName(record, name, sizeof name);
    char first[fieldCopySize] = "", second[fieldCopySize] = "";
    if (book.layout.columns.column1Offset >= 0) copyField(record, book.layout.columns.column1Offset, first);
    if (book.layout.columns.column2Offset >= 0) copyField(record, book.layout.columns.column2Offset, second);
    char line[shownNameSize + 2 * fieldCopySize + 8];
    std::snprintf(line, sizeof line, "%-40s %-15s %s", name, first, second);
    // The padding leaves blanks at the end when the columns are empty: "Plumber" alone makes 40 +
    // 1 + 15 + 1 = 57 characters, and 7 are kept.
    std::size_t length = std::strlen(line);
    while (length > 0 && line[length - 1] == ' ') --length;
    text.append(line, length);
    text += "\r\n";
}

// what is "list" or "entry", the thing printed
void print(RndlSession& session, const std::string& text, const char* what) {
    if (!dos::printerInstalled()) {
        notInstalledDialog();
        return;
    }
    char notice[noticeSize];
    // The text goes to the printer in one call, so the notice speaks for the whole of it.
    if (dos::printText(text.data(), text.size()))
        std::snprintf(notice, sizeof notice, "The %s printed", what);
    else
        std::snprintf(notice, sizeof notice, "The printer did not take the %s", what);
    setNotice(session, notice);
}

void printList(RndlSession& session) {
    std::string text;
    // Follows the list's order, so the order has to be complete; browse sees to that before it
    // passes on a key that does not end the run.
    for (std::uint32_t entry : session.book.sorted) appendListLine(session.book, static_cast<int>(entry), text);
    print(session, text, "list");
}

void printEntry(RndlSession& session, int entry) {
    EntryValues values;
    readEntryValues(session.book, entry, &values);
    std::string text;
    for (int field = 0; field < session.book.layout.fields.fieldCount; ++field) {
        char line[fieldLabelSize + fieldValueSize + 4];
        std::snprintf(line, sizeof line, "%-13s %s\r\n", session.book.label[field], values.field[field]);
        text += line;
    }
    // The blank line keeps entries printed one after another apart.
    text += "\r\n";
    print(session, text, "entry");
}

void dial(RndlSession& session, int entry) {
    if (!dos::dialerInstalled()) {
        notInstalledDialog();
        return;
    }
    EntryRecord record;
    readEntryRecord(session.book, entry, &record);
    char number[fieldCopySize] = "";
    // The number dialled is the list's first column. If the layout has no such column, or it is
    // empty in this entry, number stays empty and the dialler is not called.
    if (session.book.layout.columns.column1Offset >= 0) copyField(record, session.book.layout.columns.column1Offset, number);
    char notice[noticeSize];
    if (number[0] == '\0')
        std::snprintf(notice, sizeof notice, "No number to dial");
    else if (dos::dialNumber(number) == 0)
        std::snprintf(notice, sizeof notice, "Dialled %s", number);
    else
        std::snprintf(notice, sizeof notice, "The dialler could not dial %s", number);
    setNotice(session, notice);
}

void deleteAsked(RndlSession& session, int entry) {
    char name[shownNameSize];
    // The name is taken before the deletion, because afterwards the number no longer stands for
    // this entry and the notice still needs the name.
    shownNameOf(session.book, entry, name, sizeof name);
    char question[noticeSize];
    std::snprintf(question, sizeof question, "Delete %.50s? (Y/N)", name);
    if (!askYesNo(question)) return;
    int result = deleteEntry(&session.book, entry);
    char done[noticeSize];
    std::snprintf(done, sizeof done, "%.50s deleted", name);
    // With -1 the highlight keeps its place in the list instead of looking for the deleted entry.
    reportChange(session, result, -1, done);
}

// Either name field is enough, and one character in it will do. When no field lies at the primary
// name's offset, the first field counts as the name.
bool namePresent(const PhoneBook& book, const EntryValues& values) {
    int primary = fieldAtRecordOffset(book, book.layout.name.primaryOffset);
    int secondary = book.layout.name.secondaryOffset < 0 ? -1 : fieldAtRecordOffset(book, book.layout.name.secondaryOffset);
    if (primary < 0) primary = 0;
    return values.field[primary][0] != '\0' || (secondary >= 0 && values.field[secondary][0] != '\0');
}

// Edits one field in place; the value stays as it was after Esc.
void editOneField(const PhoneBook& book, EntryValues& values, int field) {
    char text[fieldValueSize];
    int capacity = fieldCapacity(book, field);
    // The input works on a copy cut to the field's capacity, the same limit editTextField gets.
    // The value is replaced only when the input returns 0 or more.
    std::snprintf(text, sizeof text, "%.*s", capacity, values.field[field]);
    openFieldEdit(field);
    if (editTextField(static_cast<std::int16_t>(capacity), text, 0) >= 0)
        std::snprintf(values.field[field], fieldValueSize, "%s", text);
}

// Asks for the fields one by one in the lower box and keeps the answers in values. The book is not
// touched until the last field is done, so Esc at any field drops them all.
void addAsked(RndlSession& session) {
    PhoneBook& book = session.book;
    EntryValues values;
    // Makes every field an empty string, since drawFields shows all of them from the first
    // question on.
    std::memset(&values, 0, sizeof values);
    for (int field = 0; field < book.layout.fields.fieldCount; ++field) {
        // The whole screen is drawn again for each field, so the previous box goes and the values
        // given so far appear above the new one.
        drawFrame(session);
        showHelpPanel(AddPanel, 0);
        drawFields(book, values, field);
        drawFoot(session, FOOT_ADD);
        openLowerBox(book, field);
        char text[fieldValueSize] = "";
        if (editTextField(static_cast<std::int16_t>(fieldCapacity(book, field)), text, 0) < 0) {
            setNotice(session, "Nothing was added");
            return;
        }
        std::snprintf(values.field[field], fieldValueSize, "%s", text);
    }
    if (!namePresent(book, values)) {
        drawFrame(session);
        drawFields(book, values, -1);
        showMessage("An entry needs a name; nothing was added.  Press a key");
        return;
    }
    // The number stays -1 unless addEntry sets it; then no name is read and reportChange leaves
    // the highlight where it is.
    int entry = -1;
    int result = addEntry(&book, values, &entry);
    char name[shownNameSize] = "";
    if (entry >= 0) shownNameOf(book, entry, name, sizeof name);
    char done[noticeSize];
    std::snprintf(done, sizeof done, "%.50s added", name);
    reportChange(session, result, entry, done);
}

// The Edit screen: choose a field, change it, F10 writes the entry. *entry follows
// the entry when the book was read again.
void editAsked(RndlSession& session, int* entry) {
    PhoneBook& book = session.book;
    EntryValues before, values;
    readEntryValues(book, *entry, &before);
    // Editing changes only values. The copy in before tells later whether a field was touched and
    // whether there is anything to write.
    values = before;
    int selected = 0;
    int fields = book.layout.fields.fieldCount;
    for (;;) {
        drawFrame(session);
        showHelpPanel(EditSelectPanel, 0);
        drawFields(book, values, selected);
        drawFoot(session, FOOT_EDIT_SELECT);
        KeyCode key = readEvent();
        session.notice[0] = '\0';
        if (key == KEY_UP) {
            // Adding fields before taking the remainder keeps the number from going negative: with
            // 5 fields, Up from 0 gives (0 + 4) % 5 = 4, the last one.
            selected = (selected + fields - 1) % fields;
        } else if (key == KEY_DOWN) {
            selected = (selected + 1) % fields;
        } else if (key == KEY_ENTER || (key >= fieldClickBase && key < fieldClickBase + fields)) {
            // A click both chooses the field and opens it: code 0x2103 means field 3. Enter opens
            // the field already chosen.
            if (key != KEY_ENTER) selected = key - fieldClickBase;
            showHelpPanel(EditTextPanel, 0);
            drawFields(book, values, selected);
            // The question about unshown characters is answered from the stored entry, so it fits
            // only while the field still holds what was read from there. Once retyped, the field
            // gets no such warning.
            bool untouched = std::strcmp(values.field[selected], before.field[selected]) == 0;
            if (untouched && fieldHasUnshownCharacters(book, *entry, selected))
                setNotice(session, "Each ? is a character not shown: typing replaces them, Esc keeps them");
            drawFoot(session, FOOT_EDIT_TEXT);
            // The warning belongs to this one input; cleared here, it does not turn up again on
            // the field choice screen.
            session.notice[0] = '\0';
            editOneField(book, values, selected);
        } else if (key == KEY_ESC) {
            setNotice(session, "The entry is as it was");
            return;
        } else if (key == KEY_F10) {
            // If the two copies are equal byte for byte, F10 leaves without writing and without a
            // notice.
            if (std::memcmp(&before, &values, sizeof values) == 0) return;
            // The entry number goes in by address because the book may be read again on the way
            // and the entry may then have another number. The name for the notice is therefore
            // read after the call.
            int result = editEntry(&book, entry, values);
            char name[shownNameSize] = "";
            if (changeWritten(result)) shownNameOf(book, *entry, name, sizeof name);
            char done[noticeSize];
            std::snprintf(done, sizeof done, "%.50s changed", name);
            reportChange(session, result, changeWritten(result) ? *entry : -1, done);
            // viewEntry checks the number at the top of its loop, and -1 sends it back to the
            // list.
            if (result == CHANGE_ENTRY_GONE) *entry = -1;
            return;
        } else if (key == KEY_F1) {
            showHelp();
        }
    }
}

void viewEntry(RndlSession& session, int entry) {
    for (;;) {
        // Checked on every turn, because editAsked may have set the number to -1 or the book may
        // have become shorter. The values are read anew as well, so a change just written shows at
        // once.
        if (entry < 0 || entry >= entryCount(session.book)) return;
        EntryValues values;
        readEntryValues(session.book, entry, &values);
        drawFrame(session);
        showHelpPanel(ViewPanel, 0);
        drawFields(session.book, values, -1);
        drawFoot(session, FOOT_VIEW);
        KeyCode key = readEvent();
        // Cleared after the screen has shown it and before the key is acted on, so that the action
        // can leave a new notice for the next turn.
        session.notice[0] = '\0';
        switch (key) {
            case KEY_F10:
            case KEY_ESC:
                return;
            case KEY_F1:
                showHelp();
                break;
            case KEY_F5:
                deleteAsked(session, entry);
                // Goes back to the list whatever the answer was: after a deletion the number no
                // longer stands for the entry shown.
                return;
            case KEY_F6:
                printEntry(session, entry);
                break;
            case KEY_F7:
                editAsked(session, &entry);
                break;
            case KEY_F9:
                dial(session, entry);
                break;
            default:
                break;
        }
    }
}

// The book named on the command line, or a new one after the user agreed; false when
// there is none to work on (*status says why).
bool openBook(RndlSession& session, const char* typedName, int* status) {
    char name[pbkNameSize];
    bool exists = false, refused = false;
    // A refused name is not loaded at all and takes the same way out as an unreadable book.
    resolveBookName(typedName, name, sizeof name, &exists, &refused);
    // The list's top is shown first; the rest is put in order after it (browse).
    int loaded = refused ? BOOK_UNREADABLE : loadBookFirstRows(name, &session.book, listRows);
    if (loaded == BOOK_UNREADABLE || loaded == BOOK_NO_MEMORY) {
        // Nothing drawn yet: written to standard output, as the selector's own start-up
        // message, it stays on the terminal after the end (on the screen, it would go
        // with the alternate screen).
        dos::consoleWrite(loaded == BOOK_NO_MEMORY ? noMemoryText : unreadableText);
        *status = RNDL_UNREADABLE;
        return false;
    }
    setUpMouse(mouseCursorCharacter());
    if (loaded == BOOK_MISSING) {
        drawFrame(session);
        char question[noticeSize];
        std::snprintf(question, sizeof question, "%.40s does not exist.  Create it? (Y/N)", name);
        // Saying no is a normal end and gives RNDL_DONE. Saying yes only sets a notice here; this
        // function writes no file itself.
        if (!askYesNo(question)) {
            *status = RNDL_DONE;
            return false;
        }
        setNotice(session, "A new book: F3 adds its first entry");
    }
    return true;
}

// False when the run ends: at F10, at the end of a scripted input, or when there was
// no memory to order the whole list.
bool browse(RndlSession& session) {
    for (;;) {
        // The last action may have shortened the list or had the book read again, so the positions
        // are brought into range before the rows are drawn from them.
        keepHighlightShown(session);
        drawBrowse(session);
        // The rest of the list is put in order while the screen is read; a key
        // already waiting (a script, the end of the input) is taken first, since it
        // may end the run without needing the order.
        if (!session.book.fullyOrdered && !dos::keyWaiting() && !finishOrder(&session.book)) return false;
        KeyCode key = readEvent();
        session.notice[0] = '\0';
        bool ending = key == KEY_F10 || (key == KEY_ESC && dos::inputEnded());
        // Moving, jumping and printing all work on the whole list, so any key that does not end
        // the run waits for the order to be complete.
        if (!ending && !finishOrder(&session.book)) return false;
        // Keys are tried as movement first, then as jump text, and only what both leave over
        // reaches the clicks and commands. Click codes start at 0x2000, above the characters
        // typeToJump takes.
        if (moveHighlight(session, key)) {
            session.typed[0] = '\0';
            continue;
        }
        if (typeToJump(session, key)) continue;
        int entry = highlightedEntry(session);
        if (key >= listClickBase && key < listClickBase + listRows) {
            // The click code holds the row on the screen: with top 40, code 0x2003 is position 43.
            // Rows past the last entry are ignored.
            int position = session.top + (key - listClickBase);
            if (position >= entryCount(session.book)) continue;
            // A second click on the highlighted entry views it.
            if (position != session.current) {
                session.current = position;
                continue;
            }
            // The click hit the highlighted row, so the entry number read above is the right one
            // and the click goes on as Enter.
            key = KEY_ENTER;
        }
        session.typed[0] = '\0';
        // Esc only clears what was typed; at the end of a scripted input it ends the
        // run as F10 does, since nothing else will come.
        if (key == KEY_ESC && dos::inputEnded()) return true;
        switch (key) {
            case KEY_F10:
                return true;
            case KEY_F1:
                showHelp();
                break;
            case KEY_F3:
                addAsked(session);
                break;
            case KEY_F6:
                printList(session);
                break;
            case KEY_ENTER:
            case KEY_F5:
            case KEY_F7:
            case KEY_F9:
                // These four keys need an entry, and an empty book has none to give them.
                if (entry < 0) {
                    setNotice(session, "The book has no entries yet: F3 adds one");
                } else if (key == KEY_ENTER) {
                    viewEntry(session, entry);
                } else if (key == KEY_F5) {
                    deleteAsked(session, entry);
                } else if (key == KEY_F7) {
                    editAsked(session, &entry);
                } else {
                    dial(session, entry);
                }
                break;
            default:
                break;
        }
    }
}

}  // namespace

void keepHighlightShown(RndlSession& session) {
    int count = entryCount(session.book);
    // The order of the steps matters. In an empty book the first sets current to -1 and the second
    // lifts it to 0. Then top follows the highlight: with 50 entries, current 25 and top 0, top
    // becomes 6 and rows 6 to 25 show. The last two steps avoid blank rows below a long list and
    // keep top at 0 for one shorter than the screen.
    if (session.current >= count) session.current = count - 1;
    if (session.current < 0) session.current = 0;
    if (session.top > session.current) session.top = session.current;
    if (session.current >= session.top + listRows) session.top = session.current - listRows + 1;
    if (session.top > count - listRows) session.top = count - listRows;
    if (session.top < 0) session.top = 0;
}

bool moveHighlight(RndlSession& session, int key) {
    int count = entryCount(session.book);
    switch (key) {
        case KEY_UP: session.current -= 1; break;
        case KEY_DOWN: session.current += 1; break;
        // Highlight and top move together, so the highlight stays on the same screen row until the
        // list's end stops it. With 30 entries, Page Down from current 5 and top 0 gives 25 and
        // 20, and keepHighlightShown then lowers top to 10.
        case KEY_PGUP: session.current -= listRows; session.top -= listRows; break;
        case KEY_PGDN: session.current += listRows; session.top += listRows; break;
        case KEY_HOME: session.current = 0; break;
        case KEY_END: session.current = count - 1; break;
        default: return false;
    }
    keepHighlightShown(session);
    return true;
}

bool typeToJump(RndlSession& session, int key) {
    std::size_t length = std::strlen(session.typed);
    if (key == KEY_BACKSPACE) {
        // With nothing typed Backspace is not used here, and the caller goes on with it.
        if (length == 0) return false;
        session.typed[length - 1] = '\0';
    } else if (key >= 32 && key < 256 && key != 127) {
        // The text holds 39 characters. A further one is dropped but still counts as handled, so
        // it is not taken for a command.
        if (length + 1 >= sizeof session.typed) return true;
        session.typed[length] = static_cast<char>(key);
        session.typed[length + 1] = '\0';
    } else {
        return false;
    }
    // When Backspace has removed the last character there is nothing to look for, and the
    // highlight stays where the search left it.
    if (session.typed[0] != '\0') {
        session.current = firstListPositionFrom(session.book, session.typed);
        keepHighlightShown(session);
    }
    return true;
}

// openBook fills only the book and perhaps the notice, so the caller must have set current, top
// and both texts before; typed and notice have to be terminated strings.
int runSession(RndlSession& session, const char* typedBookName) {
    int status = RNDL_DONE;
    if (!openBook(session, typedBookName, &status)) return status;
    if (browse(session)) return RNDL_DONE;
    // browse returns false only when finishOrder failed. The full screen is left first, so that
    // the message is written after it and not on it.
    quitScreen();
    dos::writeText(noMemoryText);
    return RNDL_UNREADABLE;
}
