// What the manager draws: its title row, the Browse list, an entry's fields, the
// lower box of Add, and the messages at the foot of the screen.
#pragma once

#include <cstdint>

#include "dos/key_codes.h"
#include "rndl/session.h"

// Hot-spot codes of the list's rows and of the fields' rows.
constexpr KeyCode listClickBase = 0x2000;
constexpr KeyCode fieldClickBase = 0x2100;
constexpr int firstListRow = 4;
constexpr int firstFieldRow = 4;
constexpr int valueColumn = 16;

// The whole screen: title, book name and count, the background; homeWindow rows 2-25.
void drawFrame(const RndlSession& session);

void drawBrowse(const RndlSession& session);

// An entry's fields with their labels; highlighted -1 for none.
void drawFields(const PhoneBook& book, const EntryValues& values, int highlighted);

// The screens the foot row speaks for.
enum FootScreen : int { FOOT_BROWSE, FOOT_VIEW, FOOT_ADD, FOOT_EDIT_SELECT, FOOT_EDIT_TEXT };

// The foot row: the notice, else (in Browse) the jump text, else the keys of the screen.
void drawFoot(const RndlSession& session, FootScreen screen);

// A message in the framed area; waits for an event and puts the screen back. Returns
// the event.
KeyCode showMessage(const char* text);

// A Y/N question in the framed area: true for Y.
bool askYesNo(const char* question);

// The lower box for Add with the field's label; the cursor where its value goes.
void openLowerBox(const PhoneBook& book, int field);

// Moves to the value's place on a field's row, in the highlight's colours.
void openFieldEdit(int field);
