// Keys as KeyCodes, the toolkit's speaker sounds, and the parked hardware cursor.
#include "textui/keys_sounds.h"

#include "dos/screen.h"
#include "dos/speaker.h"

namespace {

// One step of a sound. A tone goes on through the following steps until a silence step, so each
// table has to end its tones itself; silence ignores the value.
struct SoundStep {
    enum Kind { tone, pause, silence } kind;
    int value;  // hertz or milliseconds
};

// The array reference lets the compiler take the step count from the table. The call returns only
// after all pauses have run.
template <int count>
void play(const SoundStep (&steps)[count]) {
    for (const SoundStep& step : steps) {
        switch (step.kind) {
            case SoundStep::tone: dos::sound(step.value); break;
            case SoundStep::pause: dos::delayMs(step.value); break;
            case SoundStep::silence: dos::noSound(); break;
        }
    }
}

// The 150 Hz tone lasts 5 ms after a 50 ms lead-in, so each getKey spends about 55 ms here.
constexpr SoundStep clickSteps[] = {
    {SoundStep::pause, 50}, {SoundStep::tone, 150}, {SoundStep::pause, 5}, {SoundStep::silence, 0}};

constexpr SoundStep errorSteps[] = {{SoundStep::tone, 150}, {SoundStep::pause, 100}, {SoundStep::silence, 0}};

// Two 100 ms tones; the closing pause keeps repeated beeps apart. One pass takes 80 + 100 + 40 +
// 100 + 250 = 570 ms.
constexpr SoundStep beepSteps[] = {
    {SoundStep::pause, 80},  {SoundStep::tone, 600},   {SoundStep::pause, 100},
    {SoundStep::silence, 0}, {SoundStep::pause, 40},   {SoundStep::tone, 600},
    {SoundStep::pause, 100}, {SoundStep::silence, 0},  {SoundStep::pause, 250}};

// Row 25, column 80 (from 0) lies just past the 80 x 25 screen.
constexpr int parkRow = 25;
constexpr int parkColumn = 80;

}  // namespace

KeyCode getKey() {
    KeyCode key = dos::readKey();
    clickSound();
    return key;
}

void clickSound() { play(clickSteps); }

void errorSound() { play(errorSteps); }

// A count of zero or less plays nothing.
void beepSound(std::int16_t count) {
    for (int i = 0; i < count; ++i) play(beepSteps);
}

void parkCursor() { dos::setBiosCursor(parkRow, parkColumn); }
