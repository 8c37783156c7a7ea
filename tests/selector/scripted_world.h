// A world the toolkit can wait in under test: a clock that moves only when the code
// under test sleeps, keys that become visible when the test says so, mouse actions
// that happen one per sleep, and a speaker that writes down what it was asked.
#pragma once

#include <deque>
#include <functional>
#include <cstdint>
#include <string>
#include <vector>

#include "dos/clock.h"
#include "dos/speaker.h"

namespace scripted {

struct RecordingSpeaker : dos::Speaker {
    std::string steps;  // "T150 P5 S " ...
    void tone(int hertz) override { steps += "T" + std::to_string(hertz) + " "; }
    void silence() override { steps += "S "; }
    void pause(int milliseconds) override { steps += "P" + std::to_string(milliseconds) + " "; }
};

struct World {
    dos::DosDate date{2026, 12, 20};
    long long msOfDay = 0;  // advances as the code under test sleeps
    bool keysVisible = false;
    std::deque<std::function<void()>> onWait;  // one action per sleep, before time moves
    // Called on a sleep with no action queued, after time moved by the timeout.
    std::function<void(int timeoutMs)> onSleep;
    int waits = 0;
    long long sleptMs = 0;
    RecordingSpeaker speaker;

    void setTime(int hour, int minute, int second = 0, int hundredth = 0) {
        msOfDay = ((hour * 60LL + minute) * 60 + second) * 1000 + hundredth * 10;
    }
    int minute() const { return static_cast<int>(msOfDay / 60000 % 60); }
};

extern World world;

// Fresh toolkit state, screen, hot spots, setup record, keys (none) and no mouse;
// the world's clock, input and speaker in place.
void resetWorld();
// A mouse driver that reports through mouseReportButton, reset as the selector does.
void useScriptedMouse();
void typeKeys(const std::string& bytes);  // scripted keys, visible at once

// The screen read back: one row's characters, a cell's attribute.
std::string screenRow(int row);
std::string screenText(int column, int row, int length);
int attributeAt(int column, int row);
// Every cell's word, row by row, from the row given to the bottom.
std::vector<std::uint16_t> screenCells(int firstRow = 1);
void fillScreen(char c, int attribute);  // every cell; window whole screen
void paintDistinctScreen();                // no two neighbouring cells alike

}  // namespace scripted
