/*
 * Saves the whole screen, clears it, and moves a small clock box to a random place about every
 * five seconds until input comes. Each pass looks at the keyboard and mouse first, then either
 * sleeps until the next move or redraws the box. The cells under the box are kept apart from the
 * full copy, so a move repairs just the old place.
 */
#include "textui/blanker.h"

#include <cstdint>
#include <new>

#include "dos/clock.h"
#include "dos/screen.h"
#include "mouse/mouse.h"
#include "textui/keys_sounds.h"
#include "textui/boxes.h"
#include "textui/clock_text.h"
#include "textui/colour_schemes.h"
#include "textui/input_wait.h"
#include "textui/toolkit_state.h"

namespace {

constexpr int screenBufferSize = 4002;
constexpr int boxColumns = 9;
constexpr int boxRows = 3;
// Starts run from 0 to 70, so the rightmost box covers columns 71-79, counted from 1.
constexpr int boxColumnChoices = 71;  // the box never reaches column 80
constexpr int boxRowChoices = 23;
constexpr int moveSeconds = 5;
constexpr int wakeMarginMs = 20;

// Milliseconds until the second the next move is due, or the turn of the minute when
// that second lies beyond it.
int msToSecond(const dos::DosTime& time, int dueSecond) {
    int until = dueSecond > 60 ? 60 : dueSecond;
    // At 58.40 seconds with the move due at 63, the wait ends at 60: 2000 - 400 + 20 = 1620 ms.
    int ms = (until - time.second) * 1000 - time.hundredth * 10 + wakeMarginMs;
    return ms < 1 ? 1 : ms;
}

}  // namespace

void blankScreen() {
    unsigned char* screen = new (std::nothrow) unsigned char[screenBufferSize];
    if (screen == nullptr) return;
    dos::setWindow(1, 1, dos::screenColumns, dos::screenRows);
    // Without a saved copy nothing could be put back, so the screen is not cleared.
    if (dos::saveRect(1, 1, dos::screenColumns, dos::screenRows, screen) == 0) {
        delete[] screen;
        return;
    }

    dos::DosTime time;
    dos::getTime(&time);
    dos::setTextBackground(0);
    dos::clearWindow();
    dos::seedRandom(static_cast<unsigned>(time.hundredth));

    unsigned char underBox[boxColumns * boxRows * 2];
    bool boxShown = false;
    int boxColumn = 0;
    int boxRow = 0;
    int dueSecond = 0;
    int stop = 0;
    while (!inputKeyWaiting() && stop == 0) {
        if (mousePresent != 0) {
            std::int16_t status = 0, count = 0, x = 0, y = 0;
            mousePress(0, &status, &count, &x, &y);
            stop = count;
            // A button held since before has no new press to count, but it ends the blanking too.
            if (stop == 0 && status != 0) stop = 1;
        }

        dos::getTime(&time);
        int second = time.second;
        // The second test catches the turn of the minute: with 63 due, second 0 gives 30, less
        // than 63, and the box moves at once. dueSecond starts at 0, so the first pass draws
        // without waiting.
        if (second < dueSecond && second + 30 >= dueSecond) {
            if (stop == 0) {
                dos::presentScreen();
                inputWait(msToSecond(time, dueSecond));
            }
            continue;
        }
        dueSecond = second + moveSeconds;

        // The old cells go back before the new ones are saved; where the two places overlap, the
        // box itself would otherwise be kept as background.
        if (boxShown)
            dos::restoreRect(boxColumn + 1, boxRow + 1, boxColumn + boxColumns, boxRow + boxRows, underBox);
        boxColumn = dos::nextRandom() % boxColumnChoices;
        boxRow = dos::nextRandom() % boxRowChoices;
        dos::saveRect(boxColumn + 1, boxRow + 1, boxColumn + boxColumns, boxRow + boxRows, underBox);
        boxShown = true;

        setColourScheme(2);
        drawBox(static_cast<std::int16_t>(boxColumn + 1), static_cast<std::int16_t>(boxRow + 1), 7, 2, 0);
        dos::gotoXY(boxColumn + 2, boxRow + 2);
        // Seven characters fill the inside: hour 15, minute 5 gives " 03:05 ".
        dos::screenPrintf(" %02d:%02d ", twelveHour(time.hour) % 100, time.minute % 100);
        parkCursor();
    }

    dos::restoreRect(1, 1, dos::screenColumns, dos::screenRows, screen);
    delete[] screen;
}
