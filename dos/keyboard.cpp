// The keyboard: standard input (or scripted bytes) through the key decoder into a
// queue of DOS keys; mouse reports go to the mouse driver as soon as they are seen.

#include "dos/keyboard.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "dos/breaks.h"
#include "dos/key_decoder.h"
#include "dos/mouse_driver.h"
#include "dos/screen.h"
#include "dos/screen_host.h"
#include "dos/terminal.h"

namespace dos {

namespace {

constexpr int queueSize = 1024;
constexpr int rawSize = 256;
constexpr int discardLimit = 1024;  // keys dropped as typed ahead, at most
constexpr int ctrlC = 3;
constexpr int ctrlZ = 26;

struct TerminfoKey {
    const char* capability;
    int key;
};
constexpr int ext(int scan) { return keyExtended + scan; }
constexpr TerminfoKey terminfoKeys[] = {
    {"kf1", ext(59)},    {"kf2", ext(60)},   {"kf3", ext(61)},   {"kf4", ext(62)},
    {"kf5", ext(63)},    {"kf6", ext(64)},   {"kf7", ext(65)},   {"kf8", ext(66)},
    {"kf9", ext(67)},    {"kf10", ext(68)},  {"kf11", ext(133)}, {"kf12", ext(134)},
    {"khome", ext(71)},  {"kend", ext(79)},  {"kpp", ext(73)},   {"knp", ext(81)},
    {"kich1", ext(82)},  {"kdch1", ext(83)}, {"kcuu1", ext(72)}, {"kcud1", ext(80)},
    {"kcub1", ext(75)},  {"kcuf1", ext(77)}, {"kbs", 8},
};
constexpr int terminfoKeyCount = sizeof terminfoKeys / sizeof terminfoKeys[0];

struct Keyboard {
    EndOfInput endOfInput = EndOfInput::escape;
    bool ctrlCIsBreak = false;
    bool fullScreen = false;
    bool ctrlZSuspends = false;

    bool scripted = false;
    std::vector<unsigned char> script;
    std::size_t scriptPosition = 0;

    bool decoderReady = false;
    KeyDecoder decoder;
    KeySequence sequences[terminfoKeyCount];
    int sequenceCount = 0;

    unsigned char raw[rawSize];
    int rawPosition = 0;
    int rawLength = 0;
    bool sourceEnded = false;  // the source said end of input (and the decoder settled)

    int queue[queueSize];
    int head = 0;
    int count = 0;
    int pendingScan = -1;  // the second half of an extended key for readChar
    unsigned long mouseReports = 0;
};

Keyboard keyboard;

long long nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void loadTerminfoKeys() {
    keyboard.sequenceCount = 0;
    for (const TerminfoKey& k : terminfoKeys) {
        const char* value = terminfoString(k.capability);
        if (!value || value[0] != '\033') continue;  // single bytes are decoded anyway
        std::size_t length = std::strlen(value);
        if (length < 2 || length > static_cast<std::size_t>(keySequenceLength)) continue;
        KeySequence& s = keyboard.sequences[keyboard.sequenceCount++];
        std::memcpy(s.bytes, value, length);
        s.length = static_cast<int>(length);
        s.key = k.key;
    }
}

void ensureDecoder() {
    if (keyboard.decoderReady) return;
    keyboard.decoderReady = true;
    if (keyboard.scripted) {
        decoderInit(&keyboard.decoder, DecoderMode::pipe);
        return;
    }
    loadTerminfoKeys();
    decoderInit(&keyboard.decoder, inputIsTerminal() ? DecoderMode::terminal : DecoderMode::pipe,
                keyboard.sequences, keyboard.sequenceCount);
}

void enqueue(int key) {
    if (keyboard.count >= queueSize) return;
    keyboard.queue[(keyboard.head + keyboard.count) % queueSize] = key;
    ++keyboard.count;
}

int dequeue() {
    int key = keyboard.queue[keyboard.head];
    keyboard.head = (keyboard.head + 1) % queueSize;
    --keyboard.count;
    return key;
}

void deliver(const DecodedBatch& batch) {
    for (int i = 0; i < batch.count; ++i) {
        const DecodedInput& item = batch.items[i];
        switch (item.kind) {
        case DecodedInput::mouseButton:
            ++keyboard.mouseReports;
            mouseReportButton(item.button, item.pressed, item.column, screenRowOfTerminalRow(item.row));
            break;
        case DecodedInput::mouseMotion:
            ++keyboard.mouseReports;
            mouseReportMotion(item.column, screenRowOfTerminalRow(item.row));
            break;
        case DecodedInput::keyPress:
            if (item.key == ctrlZ && keyboard.ctrlZSuspends &&
                keyboard.decoder.mode == DecoderMode::terminal) {
                terminalSuspend();
                break;
            }
            enqueue(item.key);
            break;
        }
    }
}

// Feeds the bytes read so far into the decoder while the queue has room for what
// they may complete.
void decodeRaw() {
    while (keyboard.rawPosition < keyboard.rawLength &&
           queueSize - keyboard.count >= decoderMaxOutput) {
        DecodedBatch batch;
        batch.count = 0;
        decoderFeed(&keyboard.decoder, keyboard.raw[keyboard.rawPosition++], nowMs(), &batch);
        deliver(batch);
    }
}

void expireHeld() {
    if (!decoderWaiting(&keyboard.decoder)) return;
    DecodedBatch batch;
    batch.count = 0;
    decoderExpire(&keyboard.decoder, nowMs(), &batch);
    deliver(batch);
}

void endSource() {
    keyboard.sourceEnded = true;
    DecodedBatch batch;
    batch.count = 0;
    decoderFinish(&keyboard.decoder, &batch);
    deliver(batch);
}

// A terminal that fails to read has gone away: nothing more can come from it.
[[noreturn]] void terminalLost() {
    terminalRestore();
    exitProgram(1);
}

enum class ReadResult { bytes, ended, woke, timedOut };

ReadResult readMore(int timeoutMs) {
    if (keyboard.scripted) {
        std::size_t left = keyboard.script.size() - keyboard.scriptPosition;
        if (left == 0) return ReadResult::ended;
        std::size_t take = left < rawSize ? left : rawSize;
        std::memcpy(keyboard.raw, keyboard.script.data() + keyboard.scriptPosition, take);
        keyboard.scriptPosition += take;
        keyboard.rawPosition = 0;
        keyboard.rawLength = static_cast<int>(take);
        return ReadResult::bytes;
    }
    bool terminal = keyboard.decoder.mode == DecoderMode::terminal;
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {terminalWakeFd(), POLLIN, 0}};
    int watched = fds[1].fd >= 0 ? 2 : 1;
    int ready = poll(fds, static_cast<nfds_t>(watched), timeoutMs);
    if (ready < 0) {
        if (errno == EINTR || errno == EAGAIN) return ReadResult::woke;
        if (terminal) terminalLost();
        return ReadResult::ended;
    }
    if (ready == 0) return ReadResult::timedOut;
    if (fds[0].revents & POLLNVAL) return ReadResult::ended;
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
        // Only what is needed is taken, a byte at a time, from a pipe and a terminal
        // alike: the keys typed after the one that starts a child program are the
        // child's to read, as they would be from DOS's keyboard buffer. Read ahead,
        // they would stay here and act on this program once the child is done (an Esc
        // meant for the child would end its parent).
        ssize_t got = read(STDIN_FILENO, keyboard.raw, 1);
        if (got > 0) {
            keyboard.rawPosition = 0;
            keyboard.rawLength = static_cast<int>(got);
            return ReadResult::bytes;
        }
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            return ReadResult::woke;
        if (terminal) terminalLost();
        return ReadResult::ended;
    }
    return ReadResult::woke;
}

// A signal woke the wait: a resize or a resume needs the screen shown again.
void handleWake() {
    terminalDrainWake();
    bool resumedNow = terminalTakeResumed();
    if (!keyboard.fullScreen) return;
    if (resumedNow) screenInvalidate();
    presentScreen();
}

// Moves input into the queue, waiting at most waitMs (-1: no limit) for bytes.
// Returns when the queue holds a key, a mouse report went out, the input has ended,
// the wait ran out, or a signal woke it (woke is then set).
void pump(int waitMs, bool* woke = nullptr) {
    ensureDecoder();
    long long start = nowMs();
    unsigned long mouseBefore = keyboard.mouseReports;
    for (;;) {
        decodeRaw();
        expireHeld();
        if (keyboard.count > 0 || keyboard.sourceEnded) return;
        if (keyboard.mouseReports != mouseBefore) return;
        if (keyboard.rawPosition < keyboard.rawLength) return;  // queue full
        long long now = nowMs();
        int timeout = -1;
        if (waitMs >= 0) {
            long long left = start + waitMs - now;
            timeout = left > 0 ? static_cast<int>(left) : 0;
        }
        if (decoderWaiting(&keyboard.decoder)) {
            long long untilDeadline = decoderDeadline(&keyboard.decoder) - now;
            int capped = untilDeadline > 0 ? static_cast<int>(untilDeadline) : 0;
            if (timeout < 0 || capped < timeout) timeout = capped;
        }
        switch (readMore(timeout)) {
        case ReadResult::bytes:
            break;
        case ReadResult::ended:
            endSource();
            break;
        case ReadResult::woke:
            handleWake();
            if (woke) *woke = true;
            return;
        case ReadResult::timedOut:
            expireHeld();
            if (keyboard.count > 0) return;
            if (waitMs >= 0 && nowMs() - start >= waitMs) return;
            break;
        }
    }
}

// Takes Ctrl-C at the head of the queue as a break when the program wants that.
void takeQueuedBreaks() {
    while (keyboard.ctrlCIsBreak && keyboard.count > 0 && keyboard.queue[keyboard.head] == ctrlC) {
        dequeue();
        raiseBreak();
        checkBreak();
    }
}

bool inputOver() { return keyboard.count == 0 && keyboard.sourceEnded; }

// The input has ended and the program asks for a key.
int endOfInputKey() {
    if (keyboard.endOfInput == EndOfInput::escape) return 27;
    raiseBreak();
    checkBreak();
    // a handler that came back cannot be given a key that will never come
    exitProgram(1);
}

void presentIfFullScreen() {
    if (keyboard.fullScreen) presentScreen();
}

}  // namespace

void keyboardSetup(const StartOptions& options) {
    keyboard.endOfInput = options.endOfInput;
    keyboard.ctrlCIsBreak = options.ctrlCIsBreak;
    keyboard.fullScreen = options.kind == ProgramKind::fullScreen;
    keyboard.ctrlZSuspends = !options.ctrlZIsEndOfFile;
}

void useScriptedKeys(const char* bytes, int count) {
    keyboard.scripted = bytes != nullptr;
    if (bytes)
        keyboard.script.assign(bytes, bytes + (count > 0 ? count : 0));
    else
        keyboard.script.clear();
    keyboard.scriptPosition = 0;
    keyboard.decoderReady = false;
    keyboard.rawPosition = keyboard.rawLength = 0;
    keyboard.sourceEnded = false;
    keyboard.head = keyboard.count = 0;
    keyboard.pendingScan = -1;
}

void keyboardNoticeBreak() {
    if (!keyboard.ctrlCIsBreak || breakPending()) return;
    // Only a terminal is read ahead for it: from a pipe the bytes taken here would be
    // lost to a parent or child that shares it, and a script's Ctrl-C is met in turn.
    ensureDecoder();
    if (keyboard.scripted || keyboard.decoder.mode == DecoderMode::terminal)
        pump(0);
    else
        decodeRaw();
    if (keyboard.count > 0 && keyboard.queue[keyboard.head] == ctrlC) {
        dequeue();
        raiseBreak();
    }
}

bool keyWaiting() {
    checkBreak();
    presentIfFullScreen();
    if (keyboard.pendingScan >= 0) return true;
    pump(0);
    takeQueuedBreaks();
    if (keyboard.count == 0 && !keyboard.sourceEnded && decoderWaiting(&keyboard.decoder)) {
        pump(escapeWaitMs);  // the rest of a sequence, or the Esc key
        takeQueuedBreaks();
    }
    if (keyboard.count > 0) return true;
    if (inputOver()) {
        if (keyboard.endOfInput == EndOfInput::escape) return true;
        endOfInputKey();
    }
    checkBreak();
    return false;
}

int readChar() {
    if (keyboard.pendingScan >= 0) {
        int scan = keyboard.pendingScan;
        keyboard.pendingScan = -1;
        return scan;
    }
    for (;;) {
        checkBreak();
        presentIfFullScreen();
        pump(-1);
        if (keyboard.count > 0) {
            int key = dequeue();
            if (key == ctrlC && keyboard.ctrlCIsBreak) {
                raiseBreak();
                continue;
            }
            if (key >= keyExtended) {
                keyboard.pendingScan = key - keyExtended;
                return 0;
            }
            return key;
        }
        if (inputOver()) return endOfInputKey();
    }
}

void discardTypedAhead() {
    ensureDecoder();
    if (keyboard.scripted || keyboard.decoder.mode != DecoderMode::terminal) return;
    // pump takes a key at a time; a key held down keeps arriving, so a bounded number
    // of keys is taken from what is there.
    for (int taken = 0; taken < discardLimit; ++taken) {
        pump(0);
        if (keyboard.count == 0) break;
        while (keyboard.count > 0) {
            if (dequeue() == ctrlC && keyboard.ctrlCIsBreak) raiseBreak();
        }
    }
    keyboard.pendingScan = -1;
    checkBreak();
}

bool inputEnded() {
    if (keyboard.pendingScan >= 0) return false;
    pump(0);
    return inputOver();
}

bool waitForInput(int timeoutMs) {
    if (keyboard.pendingScan >= 0 || keyboard.count > 0 || keyboard.sourceEnded) return true;
    presentIfFullScreen();
    unsigned long mouseBefore = keyboard.mouseReports;
    long long start = nowMs();
    for (;;) {
        int left = -1;
        if (timeoutMs >= 0) {
            long long remaining = start + timeoutMs - nowMs();
            left = remaining > 0 ? static_cast<int>(remaining) : 0;
        }
        bool woke = false;
        pump(left, &woke);
        if (keyboard.count > 0 || keyboard.sourceEnded || keyboard.mouseReports != mouseBefore)
            return true;
        if (woke) return false;
        if (timeoutMs >= 0 && nowMs() - start >= timeoutMs) return false;
    }
}

}  // namespace dos
