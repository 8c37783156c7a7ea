// Decoding terminal and pipe bytes into DOS keys and mouse reports.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dos/key_decoder.h"

namespace {

using dos::DecodedBatch;
using dos::DecodedInput;
using dos::DecoderMode;
using dos::KeyDecoder;
using dos::keyExtended;

// Runs bytes through the key decoder and compares the keys and mouse events that come out.
// decoderInit sets the mode and an optional table of sequences, decoderFeed takes one byte with
// its arrival time, decoderExpire reports that time has passed, and decoderFinish ends the input.
// The last three put their results in a batch, which collect sorts into keys and mouse events. The
// table tests go through decodeAll, where the clock stands still; the timing tests expire the wait
// before each byte. Extended keys are written as keyExtended plus the scan code.
constexpr int ext(int scan) { return keyExtended + scan; }

// F11 and F12 do not follow F10's 68 but have 133 and 134. The gaps at 74, 76 and 78 are the
// keypad's minus, 5 and plus.
constexpr int F1 = ext(59), F2 = ext(60), F3 = ext(61), F4 = ext(62), F5 = ext(63), F6 = ext(64),
              F7 = ext(65), F8 = ext(66), F9 = ext(67), F10 = ext(68), F11 = ext(133),
              F12 = ext(134), Home = ext(71), Up = ext(72), PgUp = ext(73), Left = ext(75),
              Right = ext(77), End = ext(79), Down = ext(80), PgDn = ext(81), Ins = ext(82),
              Del = ext(83);

// Each list keeps its own order, but how keys and mouse events were interleaved is lost.
struct Decoded {
    std::vector<int> keys;
    std::vector<DecodedInput> mouse;
};

// Appends, so one result can gather many batches. Whatever is not a key press goes to the mouse
// list.
void collect(const DecodedBatch& batch, Decoded* into) {
    for (int i = 0; i < batch.count; ++i) {
        if (batch.items[i].kind == DecodedInput::keyPress)
            into->keys.push_back(batch.items[i].key);
        else
            into->mouse.push_back(batch.items[i]);
    }
}

// All bytes at once (as one read brings them), then the end of input.
Decoded decodeAll(const std::string& bytes, DecoderMode mode,
                  const dos::KeySequence* table = nullptr, int tableCount = 0) {
    KeyDecoder decoder;
    dos::decoderInit(&decoder, mode, table, tableCount);
    Decoded result;
    // Read as unsigned char, so that bytes above 127 reach the decoder as 128 to 255 and not as
    // negative numbers.
    for (unsigned char b : bytes) {
        // A new batch for each byte: collect reads a batch from its start and would take anything
        // left in it a second time.
        DecodedBatch batch{};
        // The same time for each byte, so no wait can run out here and only the bytes themselves
        // decide the result.
        dos::decoderFeed(&decoder, b, 1000, &batch);
        collect(batch, &result);
    }
    DecodedBatch batch{};
    // Settles what is still pending: a final Esc becomes key 27 only here, since until then it
    // could open a sequence.
    dos::decoderFinish(&decoder, &batch);
    collect(batch, &result);
    return result;
}

std::vector<int> terminalKeys(const std::string& bytes) {
    return decodeAll(bytes, DecoderMode::terminal).keys;
}

// The bytes are a std::string because some cases contain NULs.
struct KeyCase {
    const char* name;
    std::string bytes;
    std::vector<int> keys;
};

void expectCases(const std::vector<KeyCase>& cases, DecoderMode mode) {
    for (const KeyCase& c : cases)
        EXPECT_EQ(decodeAll(c.bytes, mode).keys, c.keys) << c.name;
}

// Cursor keys come as ESC [ in the terminal's normal mode and as ESC O in its application mode,
// and both must give the same key. The tilde numbers have gaps: F5 is 15 but F6 is 17, and F10 is
// 21 but F11 is 23.
TEST(KeyDecoderTerminal, XtermKeysInBothCursorModes) {
    expectCases(
        {
            {"F1 SS3", "\033OP", {F1}},       {"F2 SS3", "\033OQ", {F2}},
            {"F3 SS3", "\033OR", {F3}},       {"F4 SS3", "\033OS", {F4}},
            {"F5", "\033[15~", {F5}},         {"F6", "\033[17~", {F6}},
            {"F7", "\033[18~", {F7}},         {"F8", "\033[19~", {F8}},
            {"F9", "\033[20~", {F9}},         {"F10", "\033[21~", {F10}},
            {"F11", "\033[23~", {F11}},       {"F12", "\033[24~", {F12}},
            {"Up CSI", "\033[A", {Up}},       {"Down CSI", "\033[B", {Down}},
            {"Right CSI", "\033[C", {Right}}, {"Left CSI", "\033[D", {Left}},
            {"Up SS3", "\033OA", {Up}},       {"Down SS3", "\033OB", {Down}},
            {"Right SS3", "\033OC", {Right}}, {"Left SS3", "\033OD", {Left}},
            {"Home CSI", "\033[H", {Home}},   {"End CSI", "\033[F", {End}},
            {"Home SS3", "\033OH", {Home}},   {"End SS3", "\033OF", {End}},
            {"Ins", "\033[2~", {Ins}},        {"Del", "\033[3~", {Del}},
            {"PgUp", "\033[5~", {PgUp}},      {"PgDn", "\033[6~", {PgDn}},
        },
        DecoderMode::terminal);
}

// The modifier is the parameter after the semicolon, one more than the sum of Shift 1, Alt 2 and
// Ctrl 4, so 5 means Ctrl. It is dropped and the key stays. Shift-Tab is the exception: it has a
// scan code of its own, 15, and does not read as Tab's 9.
TEST(KeyDecoderTerminal, ModifiedKeysAreThePlainKeys) {
    expectCases(
        {
            {"Ctrl-Up", "\033[1;5A", {Up}},
            {"Shift-Left", "\033[1;2D", {Left}},
            {"Alt-End", "\033[1;3F", {End}},
            {"Shift-F1", "\033[1;2P", {F1}},
            {"Ctrl-F5", "\033[15;5~", {F5}},
            {"Shift-Del", "\033[3;2~", {Del}},
            {"Ctrl-PgDn", "\033[6;5~", {PgDn}},
            {"SS3 with modifier", "\033O5A", {Up}},
            {"Shift-Tab", "\033[Z", {ext(15)}},
        },
        DecoderMode::terminal);
}

// rxvt marks modifiers by the final byte instead: ^ for Ctrl, $ for Shift and @ for both, in place
// of the tilde. The Linux console sends F1 to F5 with a second bracket, so that bracket must not
// be taken as the end of the sequence.
TEST(KeyDecoderTerminal, RxvtTmuxAndLinuxConsoleForms) {
    expectCases(
        {
            {"rxvt F1", "\033[11~", {F1}},       {"rxvt F2", "\033[12~", {F2}},
            {"rxvt F3", "\033[13~", {F3}},       {"rxvt F4", "\033[14~", {F4}},
            {"rxvt Home", "\033[7~", {Home}},    {"rxvt End", "\033[8~", {End}},
            {"rxvt Ctrl-Del", "\033[3^", {Del}}, {"rxvt Shift-Ins", "\033[2$", {Ins}},
            {"rxvt Ctrl-Shift-PgUp", "\033[5@", {PgUp}},
            {"rxvt Shift-Up", "\033[a", {Up}},   {"rxvt Ctrl-Right", "\033Oc", {Right}},
            {"tmux Home", "\033[1~", {Home}},    {"tmux End", "\033[4~", {End}},
            {"linux F1", "\033[[A", {F1}},       {"linux F2", "\033[[B", {F2}},
            {"linux F3", "\033[[C", {F3}},       {"linux F4", "\033[[D", {F4}},
            {"linux F5", "\033[[E", {F5}},       {"linux F6", "\033[17~", {F6}},
            {"linux F10", "\033[21~", {F10}},
        },
        DecoderMode::terminal);
}

// The keypad's final byte is the character's code plus 64: p (0x70) gives 0 (0x30) and M (0x4D)
// gives Enter (0x0D). Alt keys give the scan code of the key whatever the letter's case, so ESC Q
// is 16. A NUL is Ctrl-Space here, while in pipe mode it opens an extended key.
TEST(KeyDecoderTerminal, ControlKeysAndKeypad) {
    expectCases(
        {
            {"DEL is Backspace", "\177", {8}},
            {"BS is Backspace", "\b", {8}},
            {"CR is Enter", "\r", {13}},
            {"LF from a terminal is Enter", "\n", {13}},
            {"Ctrl-C is a key here", "\003", {3}},
            {"Tab", "\t", {9}},
            {"Ctrl-Space", std::string(1, '\0'), {ext(3)}},
            {"keypad Enter", "\033OM", {13}},
            {"keypad digits", "\033Op\033Oy", {'0', '9'}},
            {"keypad operators", "\033Ok\033Om\033Oj\033Oo", {'+', '-', '*', '/'}},
            {"Alt letters", "\033x\033Q\0331", {ext(45), ext(16), ext(120)}},
        },
        DecoderMode::terminal);
}

// A well-formed character gives exactly one key, however many bytes it has. A malformed one gives
// none, so C0 AF does not turn into a slash. When a character breaks off, the byte that broke it
// is read afresh: C3 then A gives A.
TEST(KeyDecoderTerminal, Utf8CharactersArriveInCodePage437) {
    expectCases(
        {
            {"e acute", "\xc3\xa9", {130}},
            {"u umlaut", "\xc3\xbc", {129}},
            {"box drawing", "\xe2\x95\x90", {205}},
            {"pound sign", "\xc2\xa3", {156}},
            // a character without a code comes as the block glyph: a dropped one would
            // change what the user typed, and a "?" would be a wildcard
            {"euro sign has no code", "a\xe2\x82\xac" "b", {'a', 0xFE, 'b'}},
            {"four-byte character has no code", "\xf0\x9f\x98\x80" "c", {0xFE, 'c'}},
            {"broken character: the next byte stands", "\xc3" "A", {'A'}},
            {"lone continuation byte", "\xa9" "z", {'z'}},
            {"overlong slash", "\xc0\xaf" "d", {'d'}},
            {"overlong three-byte", "\xe0\x80\xaf" "e", {'e'}},
            {"surrogate", "\xed\xa0\x80" "f", {'f'}},
            {"cut off at the end", "g\xe2\x95", {'g'}},
        },
        DecoderMode::terminal);
}

// An unknown sequence is read to its final byte and dropped, or its tail would appear as typed
// text. Numbers inside it are not keys either: the 27 and 13 of the modifyOtherKeys case give
// nothing. A control byte or a new ESC ends the sequence early and still counts itself. The sixty
// digits are skipped too, along with the A that closes them.
TEST(KeyDecoderTerminal, UnknownSequencesAreSwallowedWhole) {
    expectCases(
        {
            {"unknown tilde number", "a\033[99~b", {'a', 'b'}},
            {"device attributes answer", "\033[?1;2cx", {'x'}},
            {"focus in", "\033[Iy", {'y'}},
            {"bracketed paste markers", "\033[200~hi\033[201~", {'h', 'i'}},
            {"modifyOtherKeys", "\033[27;5;13~", {}},
            {"intermediate byte", "\033[1 q", {}},
            {"unknown SS3", "\033OZk", {'k'}},
            {"unknown linux form", "\033[[Zq", {'q'}},
            {"cursor key with a count", "\033[5A", {}},
            {"broken by a control byte", "\033[1\r", {13}},
            {"broken by a new escape", "\033[1\033[A", {Up}},
            {"overlong parameters", "\033[" + std::string(60, '1') + "A" + "b", {'b'}},
            {"Alt with punctuation", "\033.", {}},
        },
        DecoderMode::terminal);
}

// A second ESC proves that the first was a key, but stays pending itself and may open a sequence,
// hence 27 and then Down. ESC and CR are two keys, not an Alt combination.
TEST(KeyDecoderTerminal, EscapeAloneAndDoubled) {
    expectCases(
        {
            {"Esc at the end", "\033", {27}},
            {"Esc Esc", "\033\033", {27, 27}},
            {"Esc then a sequence", "\033\033[B", {27, Down}},
            {"Esc then Enter", "\033\r", {27, 13}},
        },
        DecoderMode::terminal);
}

// The byte after a NUL is taken as a scan code whatever it is, so an ESC or another NUL there has
// no meaning of its own. LF stays 10 here, where a terminal's becomes 13.
TEST(KeyDecoderPipe, NulAndAByteIsTheExtendedKey) {
    expectCases(
        {
            {"PgDn then Esc", std::string("\0\x51\033", 3), {PgDn, 27}},
            {"F1", std::string("\0\x3b", 2), {F1}},
            {"scan code 27 is not Esc", std::string("\0\033a", 3), {ext(27), 'a'}},
            {"scan code 0", std::string("\0\0", 2), {ext(0)}},
            {"NUL at the end is dropped", std::string("a\0", 2), {'a'}},
            {"answers with CR", "Y\r\r\r", {'Y', 13, 13, 13}},
            {"LF from a pipe is LF", "a\n", {'a', 10}},
        },
        DecoderMode::pipe);
}

// The decoder holds back the bytes of a possible sequence and, when none comes of it, gives each
// one out as a key in its order. ESC [ 9 9 ~ z thus makes six keys, where a terminal would give
// only the z. Recognised sequences decode as they do from a terminal.
TEST(KeyDecoderPipe, EscapeFollowedByNoSequenceIsEscThenTheBytes) {
    expectCases(
        {
            {"Esc letter", "\033x", {27, 'x'}},
            {"Esc broken CSI", "\033[1\r", {27, '[', '1', 13}},
            {"Esc bracket at the end", "\033[", {27, '['}},
            {"Esc O at the end", "\033O", {27, 'O'}},
            {"Esc then UTF-8", "\033\xc3\xa9", {27, 130}},
            {"known sequences still decode", "\033[A\033OP\033[6~", {Up, F1, PgDn}},
            {"unknown sequence", "\033[99~z", {27, '[', '9', '9', '~', 'z'}},
            {"unknown SS3", "\033Oz", {27, 'O', 'z'}},
            {"unknown linux form", "\033[[z", {27, '[', '[', 'z'}},
            {"no old-style mouse report from a script", "\033[M !!", {27, '[', 'M', ' ', '!', '!'}},
            {"overlong", "\033[" + std::string(40, '1') + "A", [] {
                 // All 43 bytes must come back: ESC, the bracket, forty digits and the A, even
                 // though the sequence is too long to be a key.
                 std::vector<int> keys{27, '['};
                 keys.insert(keys.end(), 40, '1');
                 keys.push_back('A');
                 return keys;
             }()},
        },
        DecoderMode::pipe);
}

TEST(KeyDecoderTiming, LoneEscIsEscOnlyAfterTheWait) {
    KeyDecoder decoder;
    dos::decoderInit(&decoder, DecoderMode::terminal);
    DecodedBatch batch{};
    // Nothing comes out yet, since the next byte could make this ESC the start of a sequence.
    dos::decoderFeed(&decoder, 0x1B, 1000, &batch);
    EXPECT_EQ(batch.count, 0);
    ASSERT_TRUE(dos::decoderWaiting(&decoder));
    EXPECT_LE(dos::decoderDeadline(&decoder), 1000 + 50);
    dos::decoderExpire(&decoder, 1049, &batch);
    EXPECT_EQ(batch.count, 0) << "still within the wait";
    // The limit itself counts as expired: with the ESC at 1000, 1049 is too early and 1050 gives
    // the key.
    dos::decoderExpire(&decoder, 1050, &batch);
    ASSERT_EQ(batch.count, 1);
    EXPECT_EQ(batch.items[0].key, 27);
    EXPECT_FALSE(dos::decoderWaiting(&decoder));
}

// Bytes with the time each arrives at.
struct TimedByte {
    unsigned char byte;
    long long at;
};

// Plays the part of an input loop with a clock, returning the keys alone; mouse events are
// discarded.
std::vector<int> decodeTimed(const std::vector<TimedByte>& bytes, DecoderMode mode) {
    KeyDecoder decoder;
    dos::decoderInit(&decoder, mode);
    Decoded result;
    for (const TimedByte& b : bytes) {
        DecodedBatch batch{};
        // Expiry comes before the new byte, or a late one would still join the old sequence: with
        // ESC at 0 and [ at 80, the Esc must be out first. Both calls add to one batch, so the
        // expired key stays ahead of the new one.
        dos::decoderExpire(&decoder, b.at, &batch);
        dos::decoderFeed(&decoder, b.byte, b.at, &batch);
        collect(batch, &result);
    }
    DecodedBatch batch{};
    dos::decoderFinish(&decoder, &batch);
    collect(batch, &result);
    return result.keys;
}

// The wait starts again with each byte: F5 takes 120 in all, but no gap is above 30. The two
// halves of a UTF-8 character may lie 500 apart, as that wait does not apply to them.
TEST(KeyDecoderTiming, SequencesSplitAcrossReads) {
    // A sequence whose bytes come in pieces, each within the wait of the one before.
    EXPECT_EQ(decodeTimed({{0x1B, 0}, {'[', 30}, {'1', 60}, {'5', 90}, {'~', 120}}, DecoderMode::terminal),
              std::vector<int>{F5});
    // A pause longer than the wait after Esc: Esc, then what follows as typed.
    EXPECT_EQ(decodeTimed({{0x1B, 0}, {'[', 80}, {'A', 81}}, DecoderMode::terminal),
              (std::vector<int>{27, '[', 'A'}));
    // A sequence cut off mid-way by the wait is noise from a terminal...
    EXPECT_EQ(decodeTimed({{0x1B, 0}, {'[', 1}, {'1', 2}, {'x', 100}}, DecoderMode::terminal),
              std::vector<int>{'x'});
    // ...but from a script the bytes were meant as keys.
    EXPECT_EQ(decodeTimed({{0x1B, 0}, {'[', 1}, {'1', 2}, {'x', 100}}, DecoderMode::pipe),
              (std::vector<int>{27, '[', '1', 'x'}));
    // ESC O alone, after the wait, is Alt-O from a terminal.
    EXPECT_EQ(decodeTimed({{0x1B, 0}, {'O', 1}, {'a', 200}}, DecoderMode::terminal),
              (std::vector<int>{ext(24), 'a'}));
    // A UTF-8 character split between reads.
    EXPECT_EQ(decodeTimed({{0xC3, 0}, {0xA9, 500}}, DecoderMode::terminal), std::vector<int>{130});
}

TEST(KeyDecoderTerminfo, TerminalStringsComeBeforeTheBuiltInTables) {
    // A VT100-style F5 that the built-in tables read as the keypad's 4.
    dos::KeySequence table[2] = {};
    // Only the sequence's own bytes are copied, without the literal's closing NUL; length marks
    // the end.
    const char f5[] = "\033Ot";
    std::memcpy(table[0].bytes, f5, 3);
    table[0].length = 3;
    table[0].key = F5;
    const char odd[] = "\033x";  // a terminal whose Home is not a CSI sequence
    std::memcpy(table[1].bytes, odd, 2);
    table[1].length = 2;
    table[1].key = Home;
    // Without the table, ESC x would be Alt-X, scan code 45. ESC O A is not in the table and still
    // reaches the built-in forms.
    EXPECT_EQ(decodeAll("\033Ot\033x\033OA", DecoderMode::terminal, table, 2).keys,
              (std::vector<int>{F5, Home, Up}));
    EXPECT_EQ(terminalKeys("\033Ot"), std::vector<int>{'4'}) << "without the table";
}

// Column and row count from 0. For motion, button and pressed are only fillers, which the test
// does not compare.
struct MouseCase {
    const char* name;
    std::string bytes;
    DecodedInput::Kind kind;
    int button;
    bool pressed;
    int column, row;
};

// The first number's low two bits name the button: 0 left, 1 middle, 2 right, given out as 0, 2
// and 1. Shift adds 4 and motion 32, so 35 is motion with no button. M is a press and m a release,
// and places count from 1, so 10;5 becomes column 9, row 4. The old form sends each value plus 32
// as one byte: quote, + and * are 34, 43 and 42, thus button 2, column 11 and row 10, or 1, 10 and
// 9 as given out.
TEST(KeyDecoderMouse, SgrReportsBecomeMouseEventsNeverKeys) {
    const MouseCase cases[] = {
        {"left press", "\033[<0;10;5M", DecodedInput::mouseButton, 0, true, 9, 4},
        {"left release", "\033[<0;10;5m", DecodedInput::mouseButton, 0, false, 9, 4},
        {"middle press", "\033[<1;1;1M", DecodedInput::mouseButton, 2, true, 0, 0},
        {"right press", "\033[<2;80;25M", DecodedInput::mouseButton, 1, true, 79, 24},
        {"shift-left still left", "\033[<4;3;3M", DecodedInput::mouseButton, 0, true, 2, 2},
        {"motion, no button", "\033[<35;7;8M", DecodedInput::mouseMotion, 0, false, 6, 7},
        {"drag with left", "\033[<32;2;9M", DecodedInput::mouseMotion, 0, false, 1, 8},
        {"old form left press", "\033[M !!", DecodedInput::mouseButton, 0, true, 0, 0},
        {"old form right press", "\033[M\"+*", DecodedInput::mouseButton, 1, true, 10, 9},
    };
    for (const MouseCase& c : cases) {
        Decoded d = decodeAll(c.bytes, DecoderMode::terminal);
        EXPECT_TRUE(d.keys.empty()) << c.name;
        // Stops the test here if there is no event, since the checks below read the first one.
        ASSERT_EQ(d.mouse.size(), 1u) << c.name;
        EXPECT_EQ(d.mouse[0].kind, c.kind) << c.name;
        if (c.kind == DecodedInput::mouseButton) {
            EXPECT_EQ(d.mouse[0].button, c.button) << c.name;
            EXPECT_EQ(d.mouse[0].pressed, c.pressed) << c.name;
        }
        EXPECT_EQ(d.mouse[0].column, c.column) << c.name;
        EXPECT_EQ(d.mouse[0].row, c.row) << c.name;
    }
}

TEST(KeyDecoderMouse, WheelAndBrokenReportsAreDroppedAndKeysAroundThemKept) {
    // Codes 64 and 65 are the wheel. The other two reports lack a column or give place 0, though
    // places start at 1.
    Decoded d = decodeAll("a\033[<64;5;5Mb\033[<65;5;5M\033[<0;;5Mc\033[<0;0;0Md", DecoderMode::terminal);
    EXPECT_EQ(d.keys, (std::vector<int>{'a', 'b', 'c', 'd'}));
    EXPECT_TRUE(d.mouse.empty());

    // The old form's release does not say which button: it is the one last pressed.
    d = decodeAll("\033[M\"!!\033[M#!!", DecoderMode::terminal);
    ASSERT_EQ(d.mouse.size(), 2u);
    EXPECT_EQ(d.mouse[1].button, 1);
    EXPECT_FALSE(d.mouse[1].pressed);

    // Huge coordinates do not wrap around.
    d = decodeAll("\033[<0;99999999999;3M", DecoderMode::terminal);
    ASSERT_EQ(d.mouse.size(), 1u);
    EXPECT_GT(d.mouse[0].column, 1000);
}

TEST(KeyDecoderMouse, ReportsSplitByteByByteStillDecode) {
    std::vector<TimedByte> bytes;
    const std::string report = "x\033[<0;12;3My";
    long long t = 0;
    // Steps of 20 stay within the wait, though the M arrives 180 after the ESC.
    for (unsigned char b : report) bytes.push_back({b, t += 20});
    KeyDecoder decoder;
    dos::decoderInit(&decoder, DecoderMode::terminal);
    Decoded result;
    for (const TimedByte& b : bytes) {
        DecodedBatch batch{};
        dos::decoderExpire(&decoder, b.at, &batch);
        dos::decoderFeed(&decoder, b.byte, b.at, &batch);
        collect(batch, &result);
    }
    // No decoderFinish is needed, since the y is complete as soon as it is fed.
    EXPECT_EQ(result.keys, (std::vector<int>{'x', 'y'}));
    ASSERT_EQ(result.mouse.size(), 1u);
    EXPECT_EQ(result.mouse[0].column, 11);
}

TEST(KeyDecoder, EveryOutputIsAKeyCodeInRangeWhateverTheBytes) {
    // A cheap stand-in for the fuzzer: every byte pair and triple after ESC and CSI.
    for (DecoderMode mode : {DecoderMode::terminal, DecoderMode::pipe}) {
        // The first byte takes all 256 values and the second 86 of them, 0 to 255 in steps of 3,
        // which makes 44,032 inputs over both modes.
        for (int a = 0; a < 256; ++a) {
            for (int b = 0; b < 256; b += 3) {
                std::string bytes = "\033[";
                bytes += static_cast<char>(a);
                bytes += static_cast<char>(b);
                Decoded d = decodeAll(bytes, mode);
                for (int k : d.keys) {
                    EXPECT_GE(k, 0);
                    // The highest possible key is an extended one with scan code 255.
                    EXPECT_LT(k, keyExtended + 256);
                }
                // Four bytes may give at most five keys, so giving held bytes back must not repeat
                // them.
                EXPECT_LE(d.keys.size(), bytes.size() + 1);
            }
        }
    }
}

}  // namespace
