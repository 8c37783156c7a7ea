// KNOBS's screen: the title row, the fields with their values (and a sample of each
// scheme's colours), the legend at the right and the hint at the foot.
#pragma once

#include "dos/key_codes.h"
#include "knobs/setup_fields.h"

// A click on field i's row gives fieldClickBase + i.
constexpr KeyCode fieldClickBase = 0x2000;

// Screen positions of a field's row and its value.
int fieldRow(int index);
constexpr int valueColumn = 42;
constexpr int valueWidth = 3;

// Draws everything in the setup record's colours as they now are, with the current
// field highlighted and EditSelectPanel at the right; binds the panel's lines and the
// field rows as hot spots. Leaves the home window set.
void drawKnobsScreen(const SetupFieldList& list, int current);

// Puts EditTextPanel in the place of EditSelectPanel and empties the field's value,
// with the cursor where the new value is typed.
void openValueEdit(int current);

// A message in the framed area at the foot of the screen until the next event; the
// screen under it comes back afterwards, unless it is the last word before the end.
enum class MessageEnd { putBack, leaveShown };
void showMessage(const char* text, MessageEnd end = MessageEnd::putBack);
