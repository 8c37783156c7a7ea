// The PC speaker: tones through the Linux console's speaker where the host has one,
// pauses with real timing.
#include "dos/speaker.h"

#include <errno.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "dos/terminal.h"

namespace dos {

namespace {

// The programmable interval timer's input clock: the speaker sounds at this rate
// divided by the count it is given.
constexpr long timerHertz = 1193180L;

constexpr int consoleFd = STDOUT_FILENO;

enum class ConsoleSpeaker { unknown, usable, absent };
ConsoleSpeaker consoleSpeaker = ConsoleSpeaker::unknown;
volatile bool toneSounding = false;
bool silencerRegistered = false;

bool consoleSpeakerUsable() {
    if (consoleSpeaker == ConsoleSpeaker::unknown) {
        consoleSpeaker = ConsoleSpeaker::absent;
        const char* setting = std::getenv("DOS_SOUND");
        bool off = setting != nullptr && std::strcmp(setting, "off") == 0;
        char keyboardType = 0;
        // Only a virtual console answers KDGKBTYPE; a pseudo-terminal does not.
        if (!off && isatty(consoleFd) && ioctl(consoleFd, KDGKBTYPE, &keyboardType) == 0) {
            consoleSpeaker = ConsoleSpeaker::usable;
        }
    }
    return consoleSpeaker == ConsoleSpeaker::usable;
}

// A tone must not outlive the program (or go on while a child has the console), so
// every way the terminal is given away stops it. Only an ioctl: safe in a signal.
void silenceOnLeave(LeaveReason) {
    if (toneSounding) {
        ioctl(consoleFd, KIOCSOUND, 0);
        toneSounding = false;
    }
}

void nothingOnEnter() {}

void sleepMs(int milliseconds) {
    if (milliseconds <= 0) return;
    timespec wanted{};
    wanted.tv_sec = milliseconds / 1000;
    wanted.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    timespec left{};
    while (nanosleep(&wanted, &left) != 0 && errno == EINTR) wanted = left;
}

struct HostSpeaker : Speaker {
    void tone(int hertz) override {
        if (hertz <= 0) {
            silence();
            return;
        }
        if (!consoleSpeakerUsable()) return;
        if (!silencerRegistered) {
            silencerRegistered = true;
            terminalRegister(TerminalUser{silenceOnLeave, nothingOnEnter});
        }
        long count = timerHertz / hertz;
        if (count < 1) count = 1;
        if (count > 0xFFFF) count = 0xFFFF;
        if (ioctl(consoleFd, KIOCSOUND, count) == 0) toneSounding = true;
    }
    void silence() override {
        if (!consoleSpeakerUsable()) return;
        ioctl(consoleFd, KIOCSOUND, 0);
        toneSounding = false;
    }
    void pause(int milliseconds) override { sleepMs(milliseconds); }
};

HostSpeaker hostSpeaker;
Speaker* speakerInUse = &hostSpeaker;

}  // namespace

void sound(int hertz) { speakerInUse->tone(hertz); }

void noSound() { speakerInUse->silence(); }

void delayMs(int milliseconds) { speakerInUse->pause(milliseconds); }

void useSpeaker(Speaker* speaker) { speakerInUse = speaker != nullptr ? speaker : &hostSpeaker; }

}  // namespace dos
