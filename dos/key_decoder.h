// Turning the bytes of standard input into DOS keys and mouse reports. A state
// machine over bytes with the time of each byte, so that it runs the same under the
// keyboard, a test or the fuzzer. Internal to the DOS layer.
#pragma once

#include <cstdint>

namespace dos {

// An extended key is keyExtended + its PC scan code; anything below is a character.
constexpr int keyExtended = 256;
constexpr int escapeWaitMs = 50;  // a lone Esc is the Esc key after this long

// terminal: a raw terminal (LF is Enter, Esc + letter is Alt + letter, sequences that
// cannot be told are dropped). pipe: the bytes as a script wrote them (NUL + byte is
// the extended key with that scan code; Esc not followed by a sequence is Esc).
enum class DecoderMode : std::uint8_t { terminal, pipe };

struct DecodedInput {
    enum Kind : std::uint8_t { keyPress, mouseButton, mouseMotion } kind;
    int key;  // kind key: a character 0-255 or keyExtended + scan code
    int button;  // mouse: 0 left, 1 right, 2 middle
    bool pressed;
    int column, row;  // mouse: cells from 0
};

// One terminal-specific sequence (from terminfo) and the key it stands for; looked
// at before the built-in tables.
constexpr int keySequenceLength = 16;
struct KeySequence {
    unsigned char bytes[keySequenceLength];
    int length;
    int key;
};

constexpr int decoderPendingLength = 32;
constexpr int decoderMaxOutput = decoderPendingLength + 2;  // most events from one step

struct DecodedBatch {
    DecodedInput items[decoderMaxOutput];
    int count;
};

struct KeyDecoder {
    DecoderMode mode;
    const KeySequence* sequences;
    int sequenceCount;
    std::uint8_t state;
    unsigned char pending[decoderPendingLength];
    int pendingLength;
    long long lastByteMs;
    std::uint32_t codePoint;  // UTF-8 being collected
    int utf8Left;    // continuation bytes still to come
    int utf8Length;  // bytes in the character being collected
    int lastButton;  // for old-style mouse releases that do not say which button
};

void decoderInit(KeyDecoder* decoder, DecoderMode mode, const KeySequence* sequences = nullptr,
                 int sequenceCount = 0);

// One byte that arrived at nowMs; what it completes is appended to out (out->count
// is not reset).
void decoderFeed(KeyDecoder* decoder, unsigned char byte, long long nowMs, DecodedBatch* out);

// True while bytes are held waiting for the rest of a sequence.
bool decoderWaiting(const KeyDecoder* decoder);
// When the held bytes stop waiting (meaningful while decoderWaiting).
long long decoderDeadline(const KeyDecoder* decoder);
// Settles held bytes whose wait has run out by nowMs (a lone Esc becomes Esc).
void decoderExpire(KeyDecoder* decoder, long long nowMs, DecodedBatch* out);
// The input has ended: settles whatever is held.
void decoderFinish(KeyDecoder* decoder, DecodedBatch* out);

// The PC scan code of Alt with a letter or digit, or 0.
int altScanCode(unsigned char c);

}  // namespace dos
