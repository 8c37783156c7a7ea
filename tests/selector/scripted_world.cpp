/*
 * Replaces the toolkit's clock, keyboard, wait and speaker, so that code which waits can be tested
 * without really sleeping. The parts meet in one global world: worldWait moves msOfDay on,
 * WorldClock turns it into a time of day, and worldKeyWaiting hides the scripted keys until
 * keysVisible is set. resetWorld comes first in a test, because it installs these sources and
 * clears the toolkit's globals; keys and mouse are set up after it, since it takes both away. The
 * other functions read or paint screen cells.
 */
#include "tests/selector/scripted_world.h"

#include <cstring>

#include "dos/keyboard.h"
#include "dos/mouse_driver.h"
#include "dos/screen.h"
#include "mouse/mouse.h"
#include "textui/setup_record.h"
#include "textui/hot_spots.h"
#include "textui/input_wait.h"
#include "textui/toolkit_state.h"

namespace scripted {

World world;

namespace {

// Past this many sleeps the code under test is taken to wait for ever: the keys show,
// and the end of the scripted keys reads as Esc.
constexpr int runawayWaits = 200000;

struct WorldClock : dos::Clock {
    void now(dos::DosDate* date, dos::DosTime* time) override {
        *date = world.date;
        // Time past midnight wraps to 0:00, but the date stays as the test set it.
        long long ms = world.msOfDay % (24LL * 3600 * 1000);
        time->hour = static_cast<int>(ms / 3600000);
        time->minute = static_cast<int>(ms / 60000 % 60);
        time->second = static_cast<int>(ms / 1000 % 60);
        time->hundredth = static_cast<int>(ms / 10 % 100);
    }
};

WorldClock worldClock;

bool worldKeyWaiting() { return world.keysVisible && dos::keyWaiting(); }

// Returns true when a queued action ended the wait and false when the whole timeout passed.
bool worldWait(int timeoutMs) {
    ++world.waits;
    if (world.waits > runawayWaits) world.keysVisible = true;
    if (!world.onWait.empty()) {
        auto action = world.onWait.front();
        // The action leaves the queue before it runs, so it can queue further actions itself.
        world.onWait.pop_front();
        action();
        // An action costs one millisecond, not the timeout, and isn't counted in sleptMs.
        world.msOfDay += 1;
        return true;
    }
    world.msOfDay += timeoutMs;
    world.sleptMs += timeoutMs;
    if (world.onSleep) world.onSleep(timeoutMs);
    return false;
}

constexpr InputSource worldSource = {worldKeyWaiting, worldWait};

}  // namespace

void resetWorld() {
    world.date = {2026, 12, 20};
    world.msOfDay = 0;
    world.keysVisible = false;
    world.onWait.clear();
    world.onSleep = nullptr;
    world.waits = 0;
    world.sleptMs = 0;
    world.speaker.steps.clear();
    dos::useClock(&worldClock);
    dos::useSpeaker(&world.speaker);
    useInputSource(&worldSource);
    dos::useScriptedKeys("", 0);
    dos::mouseForceDriver(false);

    colourDisplay = 0;
    clockShown = 0;
    idleBlankMinutes = 0;
    mousePresent = 0;
    mouseCursorShown = 0;
    screenForeground = 0;
    screenBackground = 0;
    fieldInputActive = 0;
    homeWindow = {};
    lastPressColumn = 0;
    lastPressRow = 0;
    clearHotSpots();
    std::memset(&setupRecord, 0, sizeof setupRecord);

    dos::setTextMode(dos::textModeColour80);
    dos::setTextAttr(7);
    dos::setWindow(1, 1, dos::screenColumns, dos::screenRows);
    // Clearing uses the current attribute and window, so both are set before it.
    dos::clearWindow();
}

// Call it after resetWorld, which switches the driver off. A reset status of -1 means that a
// driver answered.
void useScriptedMouse() {
    dos::mouseForceDriver(true);
    std::int16_t status = 0, buttons = 0;
    mouseReset(&status, &buttons);
    mousePresent = status == -1 ? 1 : 0;
    mouseCursorShown = 0;
}

void typeKeys(const std::string& bytes) {
    // The size is passed along because extended keys contain zero bytes.
    dos::useScriptedKeys(bytes.data(), static_cast<int>(bytes.size()));
    world.keysVisible = true;
}

// Stops at the right edge, so the result can be shorter than length: 20 characters from column 71
// give 10.
std::string screenText(int column, int row, int length) {
    std::string text;
    for (int c = column; c < column + length && c <= dos::screenColumns; ++c)
        text += static_cast<char>(dos::screenCell(c, row) & 0xFF);
    return text;
}

std::string screenRow(int row) { return screenText(1, row, dos::screenColumns); }

int attributeAt(int column, int row) { return dos::screenCell(column, row) >> 8; }

std::vector<std::uint16_t> screenCells(int firstRow) {
    std::vector<std::uint16_t> cells;
    for (int row = firstRow; row <= dos::screenRows; ++row)
        for (int column = 1; column <= dos::screenColumns; ++column) cells.push_back(dos::screenCell(column, row));
    return cells;
}

// Cells are laid out as character, then attribute.
void fillScreen(char c, int attribute) {
    unsigned char cells[dos::screenColumns * dos::screenRows * 2];
    for (int i = 0; i < dos::screenColumns * dos::screenRows; ++i) {
        cells[2 * i] = static_cast<unsigned char>(c);
        cells[2 * i + 1] = static_cast<unsigned char>(attribute);
    }
    dos::restoreRect(1, 1, dos::screenColumns, dos::screenRows, cells);
    dos::setWindow(1, 1, dos::screenColumns, dos::screenRows);
    dos::setTextAttr(attribute);
}

void paintDistinctScreen() {
    unsigned char cells[dos::screenColumns * dos::screenRows * 2];
    for (int i = 0; i < dos::screenColumns * dos::screenRows; ++i) {
        // Characters run from 33 to 122 and repeat after 90 cells, when the attribute has moved on
        // by 210, so the repeated character has another colour. Window and text attribute stay as
        // they were, unlike in fillScreen.
        cells[2 * i] = static_cast<unsigned char>(33 + i % 90);
        cells[2 * i + 1] = static_cast<unsigned char>(i * 7 / 3);
    }
    dos::restoreRect(1, 1, dos::screenColumns, dos::screenRows, cells);
}

}  // namespace scripted
