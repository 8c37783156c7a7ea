// The PC speaker and timed pauses.
#pragma once

namespace dos {

void sound(int hertz);  // starts a tone
void noSound();         // stops it
void delayMs(int milliseconds);

// Where the speaker's steps go; the default sounds on a Linux virtual console where it
// can, and is silent elsewhere or with DOS_SOUND=off.
struct Speaker {
    virtual ~Speaker() = default;
    virtual void tone(int hertz) = 0;
    virtual void silence() = 0;
    virtual void pause(int milliseconds) = 0;
};
void useSpeaker(Speaker* speaker);  // null: the default

}  // namespace dos
