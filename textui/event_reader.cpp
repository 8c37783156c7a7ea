#include "textui/event_reader.h"

#include <cstdint>

#include "dos/clock.h"
#include "dos/screen.h"
#include "mouse/mouse.h"
#include "textui/blanker.h"
#include "textui/clock_text.h"
#include "textui/hot_spots.h"
#include "textui/input_wait.h"
#include "textui/mouse_cursor.h"
#include "textui/toolkit_state.h"

namespace {

constexpr int noDayYet = 200;
constexpr int noMinuteYet = 61;
constexpr int noTargetYet = 121;
constexpr int dateColumn = 2;
constexpr int timeColumn = 71;
// While buttons are held the driver learns of their release from the terminal.
constexpr int heldButtonPollMs = 20;
// Delays of an hour or more cannot be a minute of the hour; they count minutes.
constexpr int longestTargetDelay = 59;

struct PressInfo {
    std::int16_t status = 0, count = 0, x = 0, y = 0;
};

PressInfo readLeftPress() {
    PressInfo press;
    mousePress(0, &press.status, &press.count, &press.x, &press.y);
    return press;
}

int boundedCell(int value, int cells) { return value < 0 ? 0 : (value >= cells ? cells - 1 : value); }

// A mouse event, or 0 when the mouse has nothing new.
KeyCode mouseEvent() {
    PressInfo press = readLeftPress();
    lastPressColumn = press.x;
    lastPressRow = press.y;
    if (press.count == 0 && press.status <= 1) return 0;

    KeyCode result = press.count == 0 ? EVENT_RIGHT_BUTTON : 0;
    press = readLeftPress();
    while (press.status != 0) {
        if (press.status > 2) {
            result = EVENT_BOTH_BUTTONS;
            errorSound();
        }
        // The terminal's reports reach the driver as the keyboard reads its input.
        inputWait(heldButtonPollMs);
        inputKeyWaiting();
        press = readLeftPress();
    }
    if (result != 0) return result;

    clickSound();
    lastPressColumn = static_cast<std::int16_t>(lastPressColumn >> 3);
    lastPressRow = static_cast<std::int16_t>(lastPressRow >> 3);
    int column = boundedCell(lastPressColumn, hotSpotColumns);
    int row = boundedCell(lastPressRow, hotSpotRows);
    KeyCode code = hotSpotAt(column, row);
    return code != 0 ? code : clickCode(column, row);
}

// The driver draws its cursor over the screen, so it is taken away before the cells
// under it change.
void writeOnTopRow(int column, const char* text) {
    setMouseCursor(0);
    dos::gotoXY(column, 1);
    dos::writeText(text);
}

}  // namespace

KeyCode clickCode(int column, int row) {
    return static_cast<KeyCode>(static_cast<std::uint16_t>(0x8000 + column * 256 + row));
}

KeyCode readEvent() {
    lastPressColumn = 0;
    lastPressRow = 0;
    const TextState entry = saveTextState();
    dos::setWindow(1, 1, dos::screenColumns, dos::screenRows);
    if (mousePresent != 0) readLeftPress();

    int lastDay = noDayYet;
    int lastMinute = noMinuteYet;
    int targetMinute = noTargetYet;
    int minutesWaited = 0;
    KeyCode result = 0;
    while (result == 0) {
        bool somethingNew = false;
        dos::setTextColor(screenForeground & 0xFF);
        dos::setTextBackground(screenBackground & 0xFF);
        setMouseCursor(1);

        if (inputKeyWaiting()) {
            result = getKey();
            somethingNew = true;
        } else if (mousePresent != 0) {
            result = mouseEvent();
            if (result != 0) somethingNew = true;
        }

        dos::DosDate date;
        dos::getDate(&date);
        if (date.day != lastDay) {
            char text[dateTextSize];
            formatDate(text, date, clockShown != 0);
            writeOnTopRow(dateColumn, text);
            setMouseCursor(1);
            lastDay = date.day;
            somethingNew = true;
        }

        dos::DosTime time;
        dos::getTime(&time);
        if (time.minute != lastMinute) {
            char text[timeTextSize];
            formatTime(text, time, clockShown != 0);
            writeOnTopRow(timeColumn, text);
            if (lastMinute != noMinuteYet) ++minutesWaited;
            lastMinute = time.minute;
            somethingNew = true;

            // A key read in this same pass is the user back: blanking now would
            // throw it away with the keys the blanker discards.
            if (idleBlankMinutes != 0 && result == 0) {
                bool due;
                if (idleBlankMinutes > longestTargetDelay) {
                    due = minutesWaited >= idleBlankMinutes;
                } else {
                    if (targetMinute == noTargetYet) {
                        targetMinute = time.minute + idleBlankMinutes;
                        if (targetMinute >= 60) targetMinute -= 60;
                    }
                    due = time.minute == targetMinute;
                }
                if (due) {
                    setMouseCursor(0);
                    blankScreen();
                    discardWaitingKeys();
                    restoreTextState(entry);
                    if (mousePresent != 0) readLeftPress();
                    return EVENT_BLANKED;
                }
            }
        }

        if (fieldInputActive != 0) {
            dos::setTextAttr(entry.attribute);
            dos::gotoXY(entry.left + entry.cursorColumn - 1, entry.top + entry.cursorRow - 1);
        }

        // Nothing changed: sleep until input comes or the clock next needs writing.
        if (result == 0 && !somethingNew) {
            dos::presentScreen();
            inputWait(msToNextMinute(time));
        }
    }
    setMouseCursor(0);
    restoreTextState(entry);
    return result;
}
