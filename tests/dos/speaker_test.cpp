// The speaker's steps go to the speaker in use; pauses on the host take real time.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "dos/speaker.h"

namespace {

struct RecordingSpeaker : dos::Speaker {
    std::vector<std::string> steps;
    void tone(int hertz) override { steps.push_back("tone " + std::to_string(hertz)); }
    void silence() override { steps.push_back("silence"); }
    void pause(int milliseconds) override { steps.push_back("pause " + std::to_string(milliseconds)); }
};

TEST(Speaker, StepsGoToTheSpeakerInUseUntilItIsTakenAway) {
    RecordingSpeaker recorder;
    dos::useSpeaker(&recorder);
    dos::sound(440);
    dos::delayMs(25);
    dos::noSound();
    dos::useSpeaker(nullptr);
    dos::sound(880);  // the host speaker: silent off a console, and not recorded
    dos::noSound();
    EXPECT_EQ(recorder.steps, (std::vector<std::string>{"tone 440", "pause 25", "silence"}));
}

TEST(Speaker, HostPausesKeepTheirTiming) {
    dos::useSpeaker(nullptr);
    auto start = std::chrono::steady_clock::now();
    dos::delayMs(30);
    dos::delayMs(0);
    dos::delayMs(-5);
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(30));
}

TEST(Speaker, HostToneOfAnyFrequencyIsSafe) {
    // Frequencies a program could pass by mistake must not trap in the divisor.
    dos::useSpeaker(nullptr);
    for (int hertz : {0, -1, 1, 18, 1193180, 2000000000}) {
        dos::sound(hertz);
        dos::noSound();
    }
    SUCCEED();
}

}  // namespace
