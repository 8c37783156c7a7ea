/*
 * Fixes each slot's program and caption by position; the empty entries keep the last two at
 * indexes 7 and 8.
 */
#include "textui/app_slots.h"

const AppSlotName appSlotNames[appSlotCount] = {
    {"HELP.EXE", " QUILD Help Utility "},
    {"RNDL.COM", " Phone Book Manager "},
    {"CALENDAR.EXE", " Calendar/Date Book "},
    {"AGENDIUM.EXE", " Event Manager . . ."},
    {"", ""},
    {"", ""},
    {"", ""},
    {"COMMAND.COM", " DOS Access. . . . ."},
    {"KNOBS.EXE", " QUILD Setup Utility"},
};
