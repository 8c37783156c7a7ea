#include "finder/entry_scan.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define FINDER_HAS_WIDE_ROADS 1
#endif

namespace {

constexpr std::size_t pieceLimit = lineBufferSize - 1;
constexpr std::size_t wholeBlock = static_cast<std::size_t>(-1);

std::size_t stepWidthLimit = 64;  // tests take the narrower roads

char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The text a piece leaves for its field: up to a NUL (where the line buffer's string
// ends), less the line end. The field's length may cut it further.
std::size_t pieceTextLength(const char* piece, std::size_t length) {
    const void* nul = std::memchr(piece, '\0', length);
    if (nul) length = static_cast<std::size_t>(static_cast<const char*>(nul) - piece);
    while (length > 0 && (piece[length - 1] == '\r' || piece[length - 1] == '\n')) --length;
    return length;
}

struct NameFields {
    int fieldCount;
    int primary;    // field index
    int secondary;  // field index, or -1
    std::size_t limit[maxFieldCount];  // characters of the field the matcher sees
};

int fieldAtOffset(int offset) {
    const FieldLayout& fields = layoutInForce.fields;
    for (int i = 0; i < fields.fieldCount; ++i) {
        if (fields.offset[i] == offset) return i;
    }
    return -1;
}

bool nameFields(NameFields* names) {
    const FieldLayout& fields = layoutInForce.fields;
    names->fieldCount = fields.fieldCount;
    names->primary = fieldAtOffset(layoutInForce.name.primaryOffset);
    names->secondary =
        layoutInForce.name.secondaryOffset < 0 ? -1 : fieldAtOffset(layoutInForce.name.secondaryOffset);
    for (int i = 0; i < fields.fieldCount; ++i) {
        std::size_t length = fields.length[i] < 0 ? 0 : static_cast<std::size_t>(fields.length[i]);
        names->limit[i] = length < pieceLimit ? length : pieceLimit;
    }
    return names->fieldCount > 0 && names->primary >= 0 &&
           (layoutInForce.name.secondaryOffset < 0 || names->secondary >= 0);
}

// Reads one entry's pieces from pos into the slot; false when the block ends first.
bool storeEntry(EntryRecord* entry, const char* data, std::size_t size, bool ended,
                std::size_t* pos) {
    std::size_t at = *pos;
    for (int i = 0; i < layoutInForce.fields.fieldCount; ++i) {
        std::size_t length = pieceLength(data, size, at, ended);
        if (length == 0) return false;
        storeField(entry, i, data + at, length);
        at += length;
    }
    *pos = at;
    return true;
}

bool takeMatch(ScanTarget* target) {
    ++target->matches;
    target->sink(*target->table->slots[target->matches - 1], target->matches - 1);
    return target->matches == matchTableSlots;
}

bool holdsHighByte(const char* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(data[i]) > 127) return true;
    }
    return false;
}

// The entries from *pos one by one, as readEntry reads them, until one begins at or
// after stopAt (or the block ends inside one); *pos is then where that one begins.
int scanExact(ScanTarget* target, const char* data, std::size_t size, bool ended, std::size_t stopAt,
              std::size_t* pos) {
    while (*pos < stopAt) {
        std::size_t entryEnd = *pos;
        EntryRecord* slot = target->table->slots[target->matches];
        if (!storeEntry(slot, data, size, ended, &entryEnd)) return BLOCK_DONE;
        if (target->stopAtHighByte && holdsHighByte(data + *pos, entryEnd - *pos)) return BLOCK_HIGH_BYTE;
        *pos = entryEnd;
        if (entryMatches(*slot, target->searchText) && takeMatch(target)) return BLOCK_TOO_MANY;
    }
    return BLOCK_DONE;
}

// The search text as the block search wants it: each byte with the bit that tells a
// small letter from its capital masked off where the byte is a letter.
struct FoldedText {
    const char* text;
    std::size_t length;
};

bool foldedEqual(const char* data, const FoldedText& text) {
    for (std::size_t i = 0; i < text.length; ++i) {
        if (upperAscii(data[i]) != text.text[i]) return false;
    }
    return true;
}

bool isCapital(char c) { return c >= 'A' && c <= 'Z'; }

// The first two bytes of the text as the vector compare takes them: a capital is
// compared with the case bit set on both sides, so it meets its small letter too.
struct FirstBytes {
    char fold1, want1, fold2, want2;
    std::size_t secondOffset;  // 0 for a text of one byte
};

FirstBytes firstBytes(const FoldedText& text) {
    char first = text.text[0];
    char second = text.length > 1 ? text.text[1] : first;
    auto fold = [](char c) { return static_cast<char>(isCapital(c) ? 0x20 : 0); };
    auto want = [](char c) { return static_cast<char>(isCapital(c) ? c | 0x20 : c); };
    return {fold(first), want(first), fold(second), want(second), text.length > 1 ? std::size_t{1} : 0};
}

// One step of the short-line road looks at 64 bytes: bit j of lineEnds is set where
// byte j is an LF, bit j of starts where the text's first two bytes stand at j. A step
// reads one byte past its 64 (the second byte of a start at 63).
constexpr std::size_t stepBytes = 64;

struct StepMasks {
    std::uint64_t lineEnds;
    std::uint64_t starts;
    std::uint64_t highBytes;  // bytes above 127
};

// Each road's step holds the byte patterns it compares with, set once for a stretch.
struct ScalarStep {
    FirstBytes f;
    explicit ScalarStep(const FirstBytes& first) : f(first) {}
    void masks(const char* p, StepMasks* m) const {
        std::uint64_t lineEnds = 0, starts = 0, highBytes = 0;
        for (std::size_t j = 0; j < stepBytes; ++j) {
            std::uint64_t bit = std::uint64_t{1} << j;
            if (p[j] == '\n') lineEnds |= bit;
            if (static_cast<unsigned char>(p[j]) > 127) highBytes |= bit;
            if (static_cast<char>(p[j] | f.fold1) == f.want1 &&
                static_cast<char>(p[j + f.secondOffset] | f.fold2) == f.want2) {
                starts |= bit;
            }
        }
        m->lineEnds = lineEnds;
        m->starts = starts;
        m->highBytes = highBytes;
    }
};

#if defined(__SSE2__)
struct NarrowStep {
    __m128i lf, fold1, want1, fold2, want2;
    std::size_t second;
    explicit NarrowStep(const FirstBytes& f)
        : lf(_mm_set1_epi8('\n')), fold1(_mm_set1_epi8(f.fold1)), want1(_mm_set1_epi8(f.want1)),
          fold2(_mm_set1_epi8(f.fold2)), want2(_mm_set1_epi8(f.want2)), second(f.secondOffset) {}
    void masks(const char* p, StepMasks* m) const {
        std::uint64_t lineEnds = 0, starts = 0, highBytes = 0;
        for (int k = 0; k < 4; ++k) {
            __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
            __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k + second));
            __m128i hit = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, fold1), want1),
                                        _mm_cmpeq_epi8(_mm_or_si128(b, fold2), want2));
            lineEnds |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, lf))))
                        << (16 * k);
            starts |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(hit))) << (16 * k);
            highBytes |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(a))) << (16 * k);
        }
        m->lineEnds = lineEnds;
        m->starts = starts;
        m->highBytes = highBytes;
    }
};
#endif

#if defined(FINDER_HAS_WIDE_ROADS)
#define FINDER_AVX2 __attribute__((target("avx2,popcnt,bmi")))
#define FINDER_AVX512 __attribute__((target("avx512f,avx512bw,avx2,popcnt,bmi")))

struct WideStep {
    __m256i lf, fold1, want1, fold2, want2;
    std::size_t second;
    FINDER_AVX2 explicit WideStep(const FirstBytes& f)
        : lf(_mm256_set1_epi8('\n')), fold1(_mm256_set1_epi8(f.fold1)), want1(_mm256_set1_epi8(f.want1)),
          fold2(_mm256_set1_epi8(f.fold2)), want2(_mm256_set1_epi8(f.want2)), second(f.secondOffset) {}
    FINDER_AVX2 void masks(const char* p, StepMasks* m) const {
        __m256i a0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        __m256i a1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + second));
        __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 + second));
        __m256i hit0 = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(a0, fold1), want1),
                                        _mm256_cmpeq_epi8(_mm256_or_si256(b0, fold2), want2));
        __m256i hit1 = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(a1, fold1), want1),
                                        _mm256_cmpeq_epi8(_mm256_or_si256(b1, fold2), want2));
        std::uint64_t lf0 = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a0, lf)));
        std::uint64_t lf1 = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a1, lf)));
        std::uint64_t start0 = static_cast<std::uint32_t>(_mm256_movemask_epi8(hit0));
        std::uint64_t start1 = static_cast<std::uint32_t>(_mm256_movemask_epi8(hit1));
        m->lineEnds = lf0 | lf1 << 32;
        m->starts = start0 | start1 << 32;
        m->highBytes = static_cast<std::uint32_t>(_mm256_movemask_epi8(a0)) |
                       static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(a1))) << 32;
    }
};

struct WidestStep {
    __m512i lf, fold1, want1, fold2, want2;
    std::size_t second;
    FINDER_AVX512 explicit WidestStep(const FirstBytes& f)
        : lf(_mm512_set1_epi8('\n')), fold1(_mm512_set1_epi8(f.fold1)), want1(_mm512_set1_epi8(f.want1)),
          fold2(_mm512_set1_epi8(f.fold2)), want2(_mm512_set1_epi8(f.want2)), second(f.secondOffset) {}
    FINDER_AVX512 void masks(const char* p, StepMasks* m) const {
        __m512i a = _mm512_loadu_si512(p);
        __m512i b = _mm512_loadu_si512(p + second);
        m->lineEnds = _mm512_cmpeq_epi8_mask(a, lf);
        m->starts = _mm512_cmpeq_epi8_mask(_mm512_or_si512(a, fold1), want1) &
                    _mm512_cmpeq_epi8_mask(_mm512_or_si512(b, fold2), want2);
        m->highBytes = _mm512_movepi8_mask(a);
    }
};
#endif

// Not 0 when a 32-bit half of the step's line-end mask is 0: the classic test for a
// zero lane (subtracting 1 from each borrows out of a zero one only), which costs
// three operations and no branch.
inline std::uint64_t halvesWithoutLineEnd(std::uint64_t lineEnds) {
    return (lineEnds - 0x0000000100000001ull) & ~lineEnds & 0x8000000080000000ull;
}

std::size_t lineStartBefore(const char* data, std::size_t pos, std::size_t floor) {
    while (pos > floor && data[pos - 1] != '\n') --pos;
    return pos;
}

// The start of the entry whose field-th line holds pos, walking back over short lines.
std::size_t entryStartBefore(const char* data, std::size_t pos, std::size_t field, std::size_t floor) {
    std::size_t at = lineStartBefore(data, pos, floor);
    for (std::size_t back = 0; back < field; ++back) at = lineStartBefore(data, at - 1, floor);
    return at;
}

struct ShortLineScan {
    const NameFields* names;
    FoldedText text;
    FirstBytes first;
};

// Where a stretch of the short-line road ended: entryStart is the entry it did not
// finish (everything before it is scanned). longLineEnd, when not 0, is where a line
// too long for the road ends; the entries up to it go the exact road.
struct RoadStop {
    std::size_t entryStart;
    std::size_t longLineEnd;
};

// Whether the text found at at (in field field of its entry) lies inside the field's
// text as readEntry would store it.
bool insideField(const ShortLineScan& scan, const char* data, std::size_t at, int field, std::size_t floor,
                 std::size_t end) {
    std::size_t lineStart = lineStartBefore(data, at, floor);
    const void* lf = std::memchr(data + at, '\n', end - at);
    std::size_t lineEnd = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1 : end;
    std::size_t textEnd = lineStart + pieceTextLength(data + lineStart, lineEnd - lineStart);
    std::size_t fieldEnd = lineStart + scan.names->limit[field];
    if (fieldEnd < textEnd) textEnd = fieldEnd;
    return at + scan.text.length <= textEnd && foldedEqual(data + at, scan.text);
}

// The short-line road over data[from, end), which ends with an LF and begins an
// entry: every LF ends one piece as long as no 32-byte chunk of a step lacks one (any
// run of 63 bytes or more without an LF holds such a chunk), so the line count tells
// each candidate's field and one pass does it all.
template <class Step, bool watchHighBytes>
inline int scanShortLines(ScanTarget* target, const ShortLineScan& scan, const char* data, std::size_t from,
                          std::size_t end, RoadStop* stop) {
    const NameFields& names = *scan.names;
    const std::size_t fieldCount = static_cast<std::size_t>(names.fieldCount);
    const Step step(scan.first);
    std::size_t base = from;  // an entry starts here
    std::size_t lines = 0;    // LFs in data[base, i)
    std::size_t i = from;
    while (i < end) {
        // The common case first: two steps at a time while nowhere in them may the
        // text begin and each of their 32-byte halves holds an LF.
        while (end - i > 2 * stepBytes) {
            StepMasks m0, m1;
            step.masks(data + i, &m0);
            step.masks(data + i + stepBytes, &m1);
            std::uint64_t stops = m0.starts | m1.starts | halvesWithoutLineEnd(m0.lineEnds) |
                                  halvesWithoutLineEnd(m1.lineEnds);
            if (watchHighBytes) stops |= m0.highBytes | m1.highBytes;
            if (stops != 0) break;
            lines += static_cast<std::size_t>(__builtin_popcountll(m0.lineEnds) + __builtin_popcountll(m1.lineEnds));
            i += 2 * stepBytes;
        }
        StepMasks m;
        std::size_t valid = end - i;
        if (valid > stepBytes) {
            valid = stepBytes;
            step.masks(data + i, &m);
        } else {
            // The last step, from a copy padded with NULs, which are neither LFs nor
            // text (its first bytes are never NUL).
            alignas(32) char padded[2 * stepBytes] = {};
            std::memcpy(padded, data + i, valid);
            step.masks(padded, &m);
            std::uint64_t inside = valid == stepBytes ? ~std::uint64_t{0} : (std::uint64_t{1} << valid) - 1;
            m.lineEnds &= inside;
            m.starts &= inside;
            m.highBytes &= inside;
        }
        if (watchHighBytes && m.highBytes != 0) {
            stop->entryStart = entryStartBefore(data, i, lines % fieldCount, base);
            stop->longLineEnd = 0;
            return BLOCK_HIGH_BYTE;
        }
        // A partly filled half holds the region's last LF, so only whole halves can
        // lack one.
        if (static_cast<std::uint32_t>(m.lineEnds) == 0 || (valid > 32 && (m.lineEnds >> 32) == 0)) {
            stop->entryStart = entryStartBefore(data, i, lines % fieldCount, base);
            std::size_t lacking = static_cast<std::uint32_t>(m.lineEnds) == 0 ? i : i + 32;
            const void* lf = std::memchr(data + lacking, '\n', end - lacking);
            stop->longLineEnd = static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1;
            return BLOCK_DONE;
        }
        bool restarted = false;
        for (std::uint64_t hits = m.starts; hits != 0; hits &= hits - 1) {
            unsigned bit = static_cast<unsigned>(__builtin_ctzll(hits));
            std::size_t before = lines + static_cast<std::size_t>(
                                             __builtin_popcountll(m.lineEnds & ((std::uint64_t{1} << bit) - 1)));
            int field = static_cast<int>(before % fieldCount);
            if (field != names.primary && field != names.secondary) continue;
            std::size_t at = i + bit;
            if (!insideField(scan, data, at, field, base, end)) continue;
            std::size_t entryStart = entryStartBefore(data, at, static_cast<std::size_t>(field), base);
            std::size_t entryEnd = entryStart;
            EntryRecord* slot = target->table->slots[target->matches];
            if (!storeEntry(slot, data, end, false, &entryEnd)) {  // the entry goes on past the region
                stop->entryStart = entryStart;
                stop->longLineEnd = 0;
                return BLOCK_DONE;
            }
            // The steps looked at so far held no byte above 127, but the entry may go on
            // into one that does: then it is no match yet, and the book's character set
            // decides how it reads.
            if (watchHighBytes && holdsHighByte(data + entryStart, entryEnd - entryStart)) {
                stop->entryStart = entryStart;
                stop->longLineEnd = 0;
                return BLOCK_HIGH_BYTE;
            }
            if (takeMatch(target)) return BLOCK_TOO_MANY;
            base = i = entryEnd;
            lines = 0;
            restarted = true;
            break;
        }
        if (restarted) continue;
        lines += static_cast<std::size_t>(__builtin_popcountll(m.lineEnds));
        i += valid;
    }
    stop->entryStart = entryStartBefore(data, end, lines % fieldCount, base);
    stop->longLineEnd = 0;
    return BLOCK_DONE;
}

#if defined(FINDER_HAS_WIDE_ROADS)
FINDER_AVX2 __attribute__((flatten)) int scanShortLinesWide(ScanTarget* target, const ShortLineScan& scan,
                                                            const char* data, std::size_t from, std::size_t end,
                                                            RoadStop* stop) {
    if (target->stopAtHighByte) return scanShortLines<WideStep, true>(target, scan, data, from, end, stop);
    return scanShortLines<WideStep, false>(target, scan, data, from, end, stop);
}

FINDER_AVX512 __attribute__((flatten)) int scanShortLinesWidest(ScanTarget* target, const ShortLineScan& scan,
                                                                const char* data, std::size_t from,
                                                                std::size_t end, RoadStop* stop) {
    if (target->stopAtHighByte) return scanShortLines<WidestStep, true>(target, scan, data, from, end, stop);
    return scanShortLines<WidestStep, false>(target, scan, data, from, end, stop);
}

// The widest steps this processor takes, within the limit.
// Asked of the processor itself, three questions when the first scan starts: the
// compiler's own feature check asks dozens at every program's start, and each one is
// slow in a virtual machine.
struct VectorSupport {
    bool avx2;
    bool avx512;
};

__attribute__((target("xsave"))) VectorSupport askProcessor() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return {false, false};
    bool popcnt = ecx & bit_POPCNT;
    if (!(ecx & bit_OSXSAVE)) return {false, false};
    // Which register states the system saves across task switches.
    std::uint64_t saved = _xgetbv(0);
    bool ymmSaved = (saved & 0x6) == 0x6;
    bool zmmSaved = (saved & 0xE6) == 0xE6;
    if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return {false, false};
    bool avx2 = popcnt && ymmSaved && (ebx & bit_AVX2) && (ebx & bit_BMI);
    bool avx512 = avx2 && zmmSaved && (ebx & bit_AVX512F) && (ebx & bit_AVX512BW);
    return {avx2, avx512};
}

std::size_t widestSteps() {
    static const VectorSupport support = askProcessor();
    if (support.avx512 && stepWidthLimit >= 64) return 64;
    if (support.avx2 && stepWidthLimit >= 32) return 32;
    return 16;
}
#endif

int scanShortLinesBest(ScanTarget* target, const ShortLineScan& scan, const char* data, std::size_t from,
                       std::size_t end, RoadStop* stop) {
#if defined(FINDER_HAS_WIDE_ROADS)
    std::size_t width = widestSteps();
    if (width == 64) return scanShortLinesWidest(target, scan, data, from, end, stop);
    if (width == 32) return scanShortLinesWide(target, scan, data, from, end, stop);
#endif
#if defined(__SSE2__)
    if (target->stopAtHighByte) return scanShortLines<NarrowStep, true>(target, scan, data, from, end, stop);
    return scanShortLines<NarrowStep, false>(target, scan, data, from, end, stop);
#else
    if (target->stopAtHighByte) return scanShortLines<ScalarStep, true>(target, scan, data, from, end, stop);
    return scanShortLines<ScalarStep, false>(target, scan, data, from, end, stop);
#endif
}

}  // namespace

void limitStepWidth(std::size_t bytes) { stepWidthLimit = bytes; }

std::size_t widestStepBytes() {
#if defined(FINDER_HAS_WIDE_ROADS)
    return widestSteps();
#else
    return 16;
#endif
}

std::size_t pieceLength(const char* data, std::size_t size, std::size_t pos, bool ended) {
    if (pos >= size) return 0;
    std::size_t available = size - pos;
    std::size_t look = available < pieceLimit ? available : pieceLimit;
    const void* lf = std::memchr(data + pos, '\n', look);
    if (lf) return static_cast<std::size_t>(static_cast<const char*>(lf) - (data + pos)) + 1;
    if (look == pieceLimit || ended) return look;
    return 0;
}

void storeField(EntryRecord* entry, int field, const char* piece, std::size_t length) {
    std::size_t textLength = pieceTextLength(piece, length);
    std::size_t fieldLength = static_cast<std::size_t>(layoutInForce.fields.length[field]);
    std::size_t copied = textLength < fieldLength ? textLength : fieldLength;
    char* at = entry->text + layoutInForce.fields.offset[field];
    std::memcpy(at, piece, copied);
    std::memset(at + copied, 0, fieldLength - copied + 1);
}

int scanBlock(ScanTarget* target, const char* data, std::size_t size, bool ended,
              std::size_t* used, bool allowFast) {
    *used = 0;
    if (layoutInForce.fields.fieldCount < 1) {  // entries of no lines: nothing to find
        *used = size;
        return BLOCK_DONE;
    }
    NameFields names{};
    bool fast = allowFast && target->searchText[0] != '\0' && nameFields(&names);
    if (!fast) return scanExact(target, data, size, ended, wholeBlock, used);

    const FoldedText text{target->searchText, std::strlen(target->searchText)};
    const ShortLineScan scan{&names, text, firstBytes(text)};
    // The short-line road covers whole entries up to the last line end; what follows
    // (a line still coming, or the file's unended last line) goes the exact road, and
    // so do the entries around a line too long for one piece.
    std::size_t lastLineEnd = size;
    while (lastLineEnd > 0 && data[lastLineEnd - 1] != '\n') --lastLineEnd;
    for (;;) {
        RoadStop stop{};
        int result = scanShortLinesBest(target, scan, data, *used, lastLineEnd, &stop);
        if (result == BLOCK_TOO_MANY) return result;
        *used = stop.entryStart;
        if (result == BLOCK_HIGH_BYTE) return result;
        if (stop.longLineEnd == 0) break;
        int exact = scanExact(target, data, size, ended, stop.longLineEnd, used);
        if (exact != BLOCK_DONE) return exact;
        if (*used < stop.longLineEnd) return BLOCK_DONE;  // the block ends inside an entry
        if (*used >= lastLineEnd) break;
    }
    return scanExact(target, data, size, ended, wholeBlock, used);
}
