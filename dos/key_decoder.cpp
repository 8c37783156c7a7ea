// Table-driven decoding of terminal input into DOS keys and mouse reports.
//
// Escape sequences are collected by their syntax (CSI: ESC [ parameters
// intermediates final; SS3: ESC O final; the Linux console's ESC [ [ letter; the two
// mouse report forms) and only then looked up, first in the terminal's own terminfo
// strings, then in the built-in tables below. A complete sequence that no table knows
// is dropped whole, so it never turns into stray characters.

#include "dos/key_decoder.h"

#include <cstring>

#include "dos/codepage.h"

namespace dos {

namespace {

enum State : std::uint8_t {
    ground,
    afterNul,      // pipe: the next byte is a scan code
    afterEscape,   // ESC
    inCsi,         // ESC [ ...
    inLinuxF,      // ESC [ [
    inSs3,         // ESC O ...
    inX10Mouse,    // ESC [ M and three raw bytes
    discarding,    // an overlong sequence: dropped up to its final byte
};

constexpr unsigned char esc = 0x1B;
constexpr int unrepresentableMark = 0xFE;  // code page 437's small block, ■

// PC scan codes
constexpr int scanF1 = 59, scanHome = 71, scanUp = 72, scanPgUp = 73, scanLeft = 75,
              scanRight = 77, scanEnd = 79, scanDown = 80, scanPgDn = 81, scanIns = 82,
              scanDel = 83, scanF11 = 133, scanF12 = 134, scanShiftTab = 15;

// A final byte and what it gives: a scan code, or for the keypad a character.
struct FinalKey {
    unsigned char final;
    int code;
};

// CSI [1;mod] letter (xterm, and rxvt's shifted arrows in lower case).
constexpr FinalKey csiLetterKeys[] = {
    {'A', scanUp},    {'B', scanDown},   {'C', scanRight},    {'D', scanLeft},
    {'H', scanHome},  {'F', scanEnd},    {'P', scanF1},       {'Q', scanF1 + 1},
    {'R', scanF1 + 2}, {'S', scanF1 + 3}, {'Z', scanShiftTab}, {'a', scanUp},
    {'b', scanDown},  {'c', scanRight},  {'d', scanLeft},
};

// SS3 letter (xterm's application cursor and function keys, rxvt's Ctrl arrows).
constexpr FinalKey ss3Keys[] = {
    {'A', scanUp},     {'B', scanDown},   {'C', scanRight},  {'D', scanLeft},
    {'H', scanHome},   {'F', scanEnd},    {'P', scanF1},     {'Q', scanF1 + 1},
    {'R', scanF1 + 2}, {'S', scanF1 + 3}, {'a', scanUp},     {'b', scanDown},
    {'c', scanRight},  {'d', scanLeft},
};

// SS3 letter of the keypad in application mode: the character it types.
constexpr FinalKey ss3KeypadChars[] = {
    {'M', '\r'}, {'j', '*'}, {'k', '+'}, {'l', ','}, {'m', '-'}, {'n', '.'},
    {'o', '/'},  {'X', '='}, {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'},
    {'t', '4'},  {'u', '5'}, {'v', '6'}, {'w', '7'}, {'x', '8'}, {'y', '9'},
};

struct NumberKey {
    int number;
    int scan;
};

// CSI n ~ (xterm, VT220, tmux/screen, the Linux console; rxvt also ends it with
// ^ $ @ for Ctrl, Shift and both).
constexpr NumberKey tildeKeys[] = {
    {1, scanHome},    {2, scanIns},     {3, scanDel},     {4, scanEnd},
    {5, scanPgUp},    {6, scanPgDn},    {7, scanHome},    {8, scanEnd},
    {11, scanF1},     {12, scanF1 + 1}, {13, scanF1 + 2}, {14, scanF1 + 3},
    {15, scanF1 + 4}, {17, scanF1 + 5}, {18, scanF1 + 6}, {19, scanF1 + 7},
    {20, scanF1 + 8}, {21, scanF1 + 9}, {23, scanF11},    {24, scanF12},
};

// Alt + a letter or digit: the PC's scan codes, keyboard row by row.
constexpr char altLetters[] = "qwertyuiop\0\0\0\0asdfghjkl\0\0\0\0\0zxcvbnm";
constexpr int altFirstLetterScan = 16;
constexpr int altDigitOneScan = 120;  // Alt-1 ... Alt-9, then Alt-0 = 129

template <typename T, int N>
int lookupFinal(const T (&table)[N], unsigned char final) {
    for (const T& entry : table)
        if (entry.final == final) return entry.code;
    return 0;
}

void emitKey(DecodedBatch* out, int key) {
    if (out->count >= decoderMaxOutput) return;
    DecodedInput& item = out->items[out->count++];
    item = DecodedInput{};
    item.kind = DecodedInput::keyPress;
    item.key = key;
}

void emitMouse(DecodedBatch* out, DecodedInput::Kind kind, int button, bool pressed, int column,
               int row) {
    if (out->count >= decoderMaxOutput) return;
    DecodedInput& item = out->items[out->count++];
    item = DecodedInput{};
    item.kind = kind;
    item.button = button;
    item.pressed = pressed;
    item.column = column < 0 ? 0 : column;
    item.row = row < 0 ? 0 : row;
}

void resetSequence(KeyDecoder* d) {
    d->state = ground;
    d->pendingLength = 0;
}

void append(KeyDecoder* d, unsigned char b) {
    if (d->pendingLength < decoderPendingLength) d->pending[d->pendingLength++] = b;
}

bool matchesTerminfo(const KeyDecoder* d, int* key) {
    for (int i = 0; i < d->sequenceCount; ++i) {
        const KeySequence& s = d->sequences[i];
        if (s.length == d->pendingLength &&
            std::memcmp(s.bytes, d->pending, static_cast<std::size_t>(s.length)) == 0) {
            *key = s.key;
            return true;
        }
    }
    return false;
}

// Parameters of a CSI sequence: the numbers between ESC [ and the final byte,
// separated by ';' or ':'. A missing number is -1. Returns how many were read.
int csiNumbers(const KeyDecoder* d, int first, int* numbers, int most) {
    int count = 0;
    int value = -1;
    int end = d->pendingLength - 1;  // the final byte
    for (int i = first; i < end; ++i) {
        unsigned char c = d->pending[i];
        if (c >= '0' && c <= '9') {
            if (value < 0) value = 0;
            if (value < 100000) value = value * 10 + (c - '0');
        } else if (c == ';' || c == ':') {
            if (count < most) numbers[count] = value;
            ++count;
            value = -1;
        }
    }
    if (count < most) numbers[count] = value;
    return count + 1;
}

// xterm numbers buttons left 0, middle 1, right 2; the driver left 0, right 1, middle 2.
int driverButton(int terminalButton) {
    static constexpr int map[3] = {0, 2, 1};
    return map[terminalButton];
}

void mouseReport(KeyDecoder* d, int code, bool release, int column, int row, DecodedBatch* out) {
    if (code & 64) return;  // the wheel: the driver has no use for it
    int button = code & 3;
    if (code & 32) {
        emitMouse(out, DecodedInput::mouseMotion, 0, false, column, row);
        return;
    }
    if (button == 3) {
        // The old report form says "released" without saying which.
        if (d->lastButton >= 0)
            emitMouse(out, DecodedInput::mouseButton, d->lastButton, false, column, row);
        d->lastButton = -1;
        return;
    }
    int mapped = driverButton(button);
    emitMouse(out, DecodedInput::mouseButton, mapped, !release, column, row);
    d->lastButton = release ? -1 : mapped;
}

void abandonSequence(KeyDecoder* d, DecodedBatch* out);

void finishCsi(KeyDecoder* d, DecodedBatch* out) {
    unsigned char final = d->pending[d->pendingLength - 1];
    unsigned char lead = d->pendingLength > 3 ? d->pending[2] : 0;
    if (lead == '<') {
        int n[3] = {-1, -1, -1};
        if ((final == 'M' || final == 'm') && csiNumbers(d, 3, n, 3) == 3 && n[0] >= 0 &&
            n[1] >= 1 && n[2] >= 1) {
            mouseReport(d, n[0], final == 'm', n[1] - 1, n[2] - 1, out);
            resetSequence(d);
            return;
        }
        abandonSequence(d, out);
        return;
    }
    bool privateForm = lead == '=' || lead == '>' || lead == '?';
    bool hasIntermediate = false;
    for (int i = 2; i < d->pendingLength - 1; ++i)
        if (d->pending[i] >= 0x20 && d->pending[i] <= 0x2F) hasIntermediate = true;
    int scan = 0;
    if (!privateForm && !hasIntermediate) {
        int n[2] = {-1, -1};
        csiNumbers(d, 2, n, 2);
        if (final == '~' || final == '^' || final == '$' || final == '@') {
            for (const NumberKey& entry : tildeKeys)
                if (entry.number == n[0]) scan = entry.scan;
        } else if (n[0] <= 1) {
            // "CSI 1 ; 5 A" is Ctrl-Up: taken as the plain key.
            scan = lookupFinal(csiLetterKeys, final);
        }
    }
    if (!scan) {
        abandonSequence(d, out);
        return;
    }
    resetSequence(d);
    emitKey(out, keyExtended + scan);
}

void feedGround(KeyDecoder* d, unsigned char b, DecodedBatch* out);

// The bytes held since ESC do not form a sequence that means anything here. From a
// script they were meant as keys: Esc, then each byte as typed. From a terminal they
// are an answer or a key this table lacks, dropped whole.
void abandonSequence(KeyDecoder* d, DecodedBatch* out) {
    if (d->mode == DecoderMode::pipe && d->pendingLength > 0) {
        unsigned char held[decoderPendingLength];
        int count = d->pendingLength;
        std::memcpy(held, d->pending, static_cast<std::size_t>(count));
        resetSequence(d);
        emitKey(out, esc);
        for (int i = 1; i < count; ++i) feedGround(d, held[i], out);
        return;
    }
    resetSequence(d);
}

// Holds b as the sequence's next byte; true when the sequence is now one of the
// terminal's own keys, which has then been given.
bool holdAndMatchTerminfo(KeyDecoder* d, unsigned char b, DecodedBatch* out) {
    append(d, b);
    int key = 0;
    if (!matchesTerminfo(d, &key)) return false;
    resetSequence(d);
    emitKey(out, key);
    return true;
}

// The held byte b belongs to no sequence: what came before it is abandoned and b is
// read afresh.
void abandonBefore(KeyDecoder* d, unsigned char b, DecodedBatch* out) {
    d->pendingLength--;
    abandonSequence(d, out);
    feedGround(d, b, out);
}

void feedUtf8(KeyDecoder* d, unsigned char b, DecodedBatch* out) {
    d->codePoint = (d->codePoint << 6) | (b & 0x3Fu);
    if (--d->utf8Left > 0) return;
    std::uint32_t cp = d->codePoint;
    bool valid = cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    // Overlong forms: each length has its smallest code point.
    if (cp < 0x80 || (d->utf8Length == 3 && cp < 0x800) || (d->utf8Length == 4 && cp < 0x10000))
        valid = false;
    if (!valid) return;
    // A character code page 437 lacks comes as its block glyph: dropped, it would turn
    // "DEL Ş*.TXT" into "DEL *.TXT" and "Şahin" into a name the user never typed; a "?"
    // would be a wildcard. The block shows where it was and names no file.
    int c = unicodeToCp437(static_cast<char32_t>(cp));
    emitKey(out, c > 0 ? c : unrepresentableMark);
}

void feedGround(KeyDecoder* d, unsigned char b, DecodedBatch* out) {
    if (d->utf8Left > 0) {
        if ((b & 0xC0) == 0x80) {
            feedUtf8(d, b, out);
            return;
        }
        d->utf8Left = 0;  // a broken character is dropped; this byte stands alone
    }
    if (b == 0) {
        if (d->mode == DecoderMode::pipe)
            d->state = afterNul;
        else
            emitKey(out, keyExtended + 3);  // Ctrl-@ (Ctrl-Space)
        return;
    }
    if (b == esc) {
        d->state = afterEscape;
        d->pendingLength = 0;
        append(d, b);
        return;
    }
    if (b == 127 || b == 8) {
        emitKey(out, 8);
        return;
    }
    if (b == '\n' && d->mode == DecoderMode::terminal) {
        emitKey(out, '\r');
        return;
    }
    if (b < 0x80) {
        emitKey(out, b);
        return;
    }
    // UTF-8 lead bytes
    if (b >= 0xC2 && b <= 0xDF) {
        d->utf8Left = 1;
        d->codePoint = b & 0x1Fu;
        d->utf8Length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        d->utf8Left = 2;
        d->codePoint = b & 0x0Fu;
        d->utf8Length = 3;
    } else if (b >= 0xF0 && b <= 0xF4) {
        d->utf8Left = 3;
        d->codePoint = b & 0x07u;
        d->utf8Length = 4;
    }
    // anything else is not UTF-8 and is dropped
}

void feedEscape(KeyDecoder* d, unsigned char b, DecodedBatch* out) {
    if (holdAndMatchTerminfo(d, b, out)) return;
    if (b == '[') {
        d->state = inCsi;
        return;
    }
    if (b == 'O') {
        d->state = inSs3;
        return;
    }
    d->pendingLength = 1;  // ESC alone again
    if (b == esc) {
        emitKey(out, esc);  // the first Esc is a key; the second may begin a sequence
        return;
    }
    resetSequence(d);
    if (d->mode == DecoderMode::terminal) {
        int alt = altScanCode(b);
        if (alt) {
            emitKey(out, keyExtended + alt);
            return;
        }
        if (b >= 0x20 && b < 0x7F) return;  // another Alt combination: DOS has no code
    }
    emitKey(out, esc);
    feedGround(d, b, out);
}

// A sequence longer than any key's: from a terminal it is dropped up to its final
// byte; from a script the held bytes were keys.
void overflow(KeyDecoder* d, unsigned char b, DecodedBatch* out) {
    if (d->mode == DecoderMode::pipe) {
        abandonSequence(d, out);
        feedGround(d, b, out);
        return;
    }
    resetSequence(d);
    if (b >= 0x40 && b <= 0x7E) return;  // that was its end
    if (b < 0x20 || b >= 0x7F) {
        feedGround(d, b, out);
        return;
    }
    d->state = discarding;
}

void feedCsi(KeyDecoder* d, unsigned char b, DecodedBatch* out) {
    bool fits = d->pendingLength < decoderPendingLength;
    if (!fits) {
        overflow(d, b, out);
        return;
    }
    if (holdAndMatchTerminfo(d, b, out)) return;
    bool first = d->pendingLength == 3;
    if (first && b == '[') {
        d->state = inLinuxF;
        return;
    }
    // The old mouse report's three bytes are raw: only a terminal sends it.
    if (first && b == 'M' && d->mode == DecoderMode::terminal) {
        d->state = inX10Mouse;
        return;
    }
    bool digitsOnly = true;
    for (int i = 2; i < d->pendingLength - 1; ++i) {
        unsigned char c = d->pending[i];
        if (!((c >= '0' && c <= '9') || c == ';')) digitsOnly = false;
    }
    if (b >= 0x40 && b <= 0x7E) {
        finishCsi(d, out);
        return;
    }
    if (b == '$' && digitsOnly && d->pendingLength > 3) {
        // rxvt's Shift form "ESC [ 2 $" ends with what is otherwise an intermediate.
        finishCsi(d, out);
        return;
    }
    if (b >= 0x20 && b <= 0x3F) return;
    abandonBefore(d, b, out);
}

void feedSs3(KeyDecoder* d, unsigned char b, DecodedBatch* out) {
    bool fits = d->pendingLength < decoderPendingLength;
    if (!fits) {
        overflow(d, b, out);
        return;
    }
    if (holdAndMatchTerminfo(d, b, out)) return;
    if (b >= 0x40 && b <= 0x7E) {
        int scan = lookupFinal(ss3Keys, b);
        int typed = lookupFinal(ss3KeypadChars, b);
        if (!scan && !typed) {
            abandonSequence(d, out);
            return;
        }
        resetSequence(d);
        emitKey(out, scan ? keyExtended + scan : typed);
        return;
    }
    if (b >= 0x20 && b <= 0x3F) return;
    abandonBefore(d, b, out);
}

void feedLinuxF(KeyDecoder* d, unsigned char b, DecodedBatch* out) {
    if (holdAndMatchTerminfo(d, b, out)) return;
    if (b >= 'A' && b <= 'E') {
        resetSequence(d);
        emitKey(out, keyExtended + scanF1 + (b - 'A'));
        return;
    }
    if (b >= 0x40 && b <= 0x7E) {
        abandonSequence(d, out);
        return;
    }
    abandonBefore(d, b, out);
}

void feedX10Mouse(KeyDecoder* d, unsigned char b, DecodedBatch* out) {
    append(d, b);
    if (d->pendingLength < 6) return;
    int code = d->pending[3] - 32;
    int column = d->pending[4] - 33;
    int row = d->pending[5] - 33;
    resetSequence(d);
    if (code >= 0) mouseReport(d, code, false, column, row, out);
}

}  // namespace

int altScanCode(unsigned char c) {
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    if (c >= 'a' && c <= 'z') {
        for (int i = 0; i < static_cast<int>(sizeof altLetters) - 1; ++i)
            if (altLetters[i] == static_cast<char>(c)) return altFirstLetterScan + i;
        return 0;
    }
    if (c >= '1' && c <= '9') return altDigitOneScan + (c - '1');
    if (c == '0') return altDigitOneScan + 9;
    return 0;
}

void decoderInit(KeyDecoder* decoder, DecoderMode mode, const KeySequence* sequences,
                 int sequenceCount) {
    *decoder = KeyDecoder{};
    decoder->mode = mode;
    decoder->sequences = sequences;
    decoder->sequenceCount = sequences ? sequenceCount : 0;
    decoder->state = ground;
    decoder->lastButton = -1;
}

void decoderFeed(KeyDecoder* d, unsigned char b, long long nowMs, DecodedBatch* out) {
    d->lastByteMs = nowMs;
    switch (d->state) {
    case afterNul:
        d->state = ground;
        emitKey(out, keyExtended + b);
        return;
    case afterEscape:
        feedEscape(d, b, out);
        return;
    case inCsi:
        feedCsi(d, b, out);
        return;
    case inSs3:
        feedSs3(d, b, out);
        return;
    case inLinuxF:
        feedLinuxF(d, b, out);
        return;
    case inX10Mouse:
        feedX10Mouse(d, b, out);
        return;
    case discarding:
        if (b >= 0x40 && b <= 0x7E) {
            resetSequence(d);
        } else if (b < 0x20 || b >= 0x7F) {
            resetSequence(d);
            feedGround(d, b, out);
        }
        return;
    default:
        feedGround(d, b, out);
        return;
    }
}

bool decoderWaiting(const KeyDecoder* d) {
    return d->state != ground && d->state != afterNul;
}

long long decoderDeadline(const KeyDecoder* d) { return d->lastByteMs + escapeWaitMs; }

void decoderExpire(KeyDecoder* d, long long nowMs, DecodedBatch* out) {
    if (!decoderWaiting(d) || nowMs < decoderDeadline(d)) return;
    if (d->state == afterEscape) {
        resetSequence(d);
        emitKey(out, esc);
        return;
    }
    if (d->mode == DecoderMode::terminal && d->state == inSs3 && d->pendingLength == 2) {
        resetSequence(d);  // ESC O alone is Alt-O
        emitKey(out, keyExtended + altScanCode('o'));
        return;
    }
    if (d->state == discarding) {
        resetSequence(d);
        return;
    }
    abandonSequence(d, out);
}

void decoderFinish(KeyDecoder* d, DecodedBatch* out) {
    if (decoderWaiting(d)) decoderExpire(d, decoderDeadline(d), out);
    d->state = ground;
    d->pendingLength = 0;
    d->utf8Left = 0;
}

}  // namespace dos
