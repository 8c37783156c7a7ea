// KeyCodes from scripted keys, the click after each, and the sounds step by step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos/keyboard.h"
#include "dos/screen.h"
#include "dos/screen_host.h"
#include "dos/speaker.h"
#include "textui/keys_sounds.h"

namespace {

using Steps = std::vector<std::string>;

// Writes each speaker call down as text, such as "tone 600", instead of carrying it out. The tests
// can then compare order and durations exactly, and no pause takes real time.
struct RecordingSpeaker : dos::Speaker {
    Steps steps;
    void tone(int hertz) override { steps.push_back("tone " + std::to_string(hertz)); }
    void silence() override { steps.push_back("silence"); }
    void pause(int milliseconds) override { steps.push_back("pause " + std::to_string(milliseconds)); }
};

// The tone lasts 5 ms and is followed by silence; the 50 ms pause comes before it.
const Steps click = {"pause 50", "tone 150", "pause 5", "silence"};

// Two tones of 100 ms, 40 ms apart, with a pause before and after: 80 + 100 + 40 + 100 + 250 = 570
// ms in all. The argument of beepSound counts these pairs, not single tones.
const Steps onePair = {"pause 80", "tone 600", "pause 100", "silence", "pause 40",
                       "tone 600", "pause 100", "silence",  "pause 250"};

Steps repeated(const Steps& steps, int times) {
    Steps all;
    for (int i = 0; i < times; ++i) all.insert(all.end(), steps.begin(), steps.end());
    return all;
}

class KeysAndSounds : public ::testing::Test {
protected:
    void SetUp() override { dos::useSpeaker(&speaker); }
    // The speaker is a member of the fixture and dies with it, so it must be unhooked before then.
    void TearDown() override { dos::useSpeaker(nullptr); }
    RecordingSpeaker speaker;
};

TEST_F(KeysAndSounds, SoundsAreTheirStepsAndEndSilent) {
    struct Case {
        const char* name;
        void (*play)();
        Steps steps;
    };
    // The lambdas capture nothing, which is what lets them convert to plain function pointers.
    // Zero and negative counts, down to the lowest 16-bit value, must give no steps at all.
    const Case cases[] = {
        {"click", [] { clickSound(); }, click},
        {"error", [] { errorSound(); }, {"tone 150", "pause 100", "silence"}},
        {"beep 0", [] { beepSound(0); }, {}},
        {"beep -1", [] { beepSound(-1); }, {}},
        {"beep -32768", [] { beepSound(-32768); }, {}},
        {"beep 1", [] { beepSound(1); }, onePair},
        {"beep 2", [] { beepSound(2); }, repeated(onePair, 2)},
    };
    for (const Case& c : cases) {
        // All cases share one recorder, so it is emptied before each.
        speaker.steps.clear();
        c.play();
        EXPECT_EQ(speaker.steps, c.steps) << c.name;
    }
}

TEST_F(KeysAndSounds, BeepTwoIsFourTonesInTwoPairs) {
    beepSound(2);
    int tones = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const std::string& step : speaker.steps) tones += step == "tone 600";
    EXPECT_EQ(tones, 4);
    EXPECT_EQ(speaker.steps.back(), "pause 250");
}

TEST_F(KeysAndSounds, GetKeyGivesKeyCodesAndClicksAfterEach) {
    struct Case {
        std::string bytes;
        KeyCode code;
    };
    // Strings that begin with a zero byte carry an explicit length; built from a plain literal
    // they would end at that byte and be empty. The zero announces an extended key, and the byte
    // after it says which.
    const Case cases[] = {
        {std::string("\0\x3b", 2), KEY_F1},
        {std::string("\0\x44", 2), KEY_F10},
        {std::string("\0\x48", 2), KEY_UP},
        {std::string("\0\x50", 2), KEY_DOWN},
        {"\x1b", KEY_ESC},
        {"\r", KEY_ENTER},
        {"*", 42},
        {"\x03", 3},     // Ctrl-C is an ordinary key here
        {"\xC3\xA9", 0x82},  // e acute, code page 437's 130: past 127, not negative
    };
    for (const Case& c : cases) {
        dos::useScriptedKeys(c.bytes.data(), static_cast<int>(c.bytes.size()));
        speaker.steps.clear();
        EXPECT_EQ(getKey(), c.code) << "bytes of code " << c.code;
        EXPECT_EQ(speaker.steps, click) << "after code " << c.code;
    }
}

TEST_F(KeysAndSounds, KeysInARowEachGetTheirOwnClick) {
    // The literal is split after \x3b because a hex escape takes in every hex digit that follows,
    // and the "a" would become part of it. The six bytes make four keys, two of them two bytes
    // long.
    const std::string bytes("\0\x3b" "a" "\0\x44" "\x1b", 6);
    dos::useScriptedKeys(bytes.data(), static_cast<int>(bytes.size()));
    std::vector<KeyCode> codes;
    for (int i = 0; i < 4; ++i) codes.push_back(getKey());
    EXPECT_EQ(codes, (std::vector<KeyCode>{KEY_F1, 'a', KEY_F10, KEY_ESC}));
    EXPECT_EQ(speaker.steps, repeated(click, 4));
}

TEST(ParkCursor, HidesTheHardwareCursorUntilItIsPlacedAgain) {
    // With the window covering the whole screen, gotoXY positions are screen positions. They count
    // from 1 while the hardware cursor is reported from 0, so (1, 1) comes back as column 0, row
    // 0.
    dos::setWindow(1, 1, dos::screenColumns, dos::screenRows);
    dos::gotoXY(10, 5);
    int column = -1;
    int row = -1;
    ASSERT_TRUE(dos::screenHardwareCursor(&column, &row));
    parkCursor();
    EXPECT_FALSE(dos::screenHardwareCursor(&column, &row)) << "no cell of the 80 x 25 screen holds it";
    dos::gotoXY(1, 1);
    ASSERT_TRUE(dos::screenHardwareCursor(&column, &row));
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 0);
}

}  // namespace
