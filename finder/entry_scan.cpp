#include "finder/entry_scan.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

constexpr std::size_t pieceLimit = lineBufferSize - 1;
constexpr std::size_t notFound = static_cast<std::size_t>(-1);
// Any run of 63 bytes or more without an LF holds a whole aligned chunk of 32; so in
// a block where every chunk has an LF, each line is shorter than a 79-byte piece.
constexpr std::size_t chunkBytes = 32;

bool wideStepsAllowed = true;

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

int scanExact(ScanTarget* target, const char* data, std::size_t size, bool ended,
              std::size_t* used) {
    std::size_t pos = 0;
    for (;;) {
        std::size_t entryStart = pos;
        EntryRecord* slot = target->table->slots[target->matches];
        if (!storeEntry(slot, data, size, ended, &pos)) {
            *used = entryStart;
            return BLOCK_DONE;
        }
        if (entryMatches(*slot, target->searchText) && takeMatch(target)) {
            *used = pos;
            return BLOCK_TOO_MANY;
        }
    }
}

#if defined(__SSE2__)

std::size_t horizontalSum(__m128i counts) {
    __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    return static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
           static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
}

// The number of LFs in data[0, size); false when some aligned 32-byte chunk holds
// none (a line there may be longer than one piece).
bool countShortLinesNarrow(const char* data, std::size_t size, std::size_t* lines) {
    const __m128i lf = _mm_set1_epi8('\n');
    std::size_t count = 0;
    std::size_t i = 0;
    while (i + chunkBytes <= size) {
        __m128i counts = _mm_setzero_si128();
        // Each byte counter takes at most two LFs a round: 127 rounds stay below 255.
        for (int round = 0; round < 127 && i + chunkBytes <= size; ++round, i += chunkBytes) {
            __m128i a = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i)), lf);
            __m128i b = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 16)), lf);
            __m128i either = _mm_or_si128(a, b);
            if (_mm_movemask_epi8(either) == 0) return false;
            counts = _mm_sub_epi8(counts, a);
            counts = _mm_sub_epi8(counts, b);
        }
        count += horizontalSum(counts);
    }
    for (; i < size; ++i) count += data[i] == '\n';
    *lines = count;
    return true;
}

std::size_t countLineEnds(const char* data, std::size_t size) {
    const __m128i lf = _mm_set1_epi8('\n');
    std::size_t count = 0;
    std::size_t i = 0;
    while (i + 16 <= size) {
        __m128i counts = _mm_setzero_si128();
        for (int round = 0; round < 255 && i + 16 <= size; ++round, i += 16) {
            counts = _mm_sub_epi8(
                counts, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i)), lf));
        }
        count += horizontalSum(counts);
    }
    for (; i < size; ++i) count += data[i] == '\n';
    return count;
}

#if defined(__x86_64__) || defined(__i386__)
#define FINDER_HAS_AVX2_ROAD 1

// The same count, 32 bytes a step, where the processor has AVX2.
__attribute__((target("avx2,popcnt"))) bool countShortLinesWide(const char* data, std::size_t size,
                                                                 std::size_t* lines) {
    const __m256i lf = _mm256_set1_epi8('\n');
    std::size_t count = 0;
    std::size_t i = 0;
    for (; i + 2 * chunkBytes <= size; i += 2 * chunkBytes) {
        __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
        __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i + chunkBytes));
        std::uint64_t lowMask = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, lf)));
        std::uint64_t highMask = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, lf)));
        if (lowMask == 0 || highMask == 0) return false;
        count += static_cast<std::size_t>(__builtin_popcountll(lowMask | highMask << 32));
    }
    for (; i + chunkBytes <= size; i += chunkBytes) {
        __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
        unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, lf)));
        if (mask == 0) return false;
        count += static_cast<std::size_t>(__builtin_popcount(mask));
    }
    for (; i < size; ++i) count += data[i] == '\n';
    *lines = count;
    return true;
}

bool haveAvx2() {
    static const bool have = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    return have && wideStepsAllowed;
}
#endif

#else

bool countShortLines(const char* data, std::size_t size, std::size_t* lines) {
    std::size_t count = 0;
    for (std::size_t chunk = 0; chunk + chunkBytes <= size; chunk += chunkBytes) {
        if (!std::memchr(data + chunk, '\n', chunkBytes)) return false;
    }
    for (std::size_t i = 0; i < size; ++i) count += data[i] == '\n';
    *lines = count;
    return true;
}

std::size_t countLineEnds(const char* data, std::size_t size) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < size; ++i) count += data[i] == '\n';
    return count;
}

#endif

#if defined(__SSE2__)
bool countShortLines(const char* data, std::size_t size, std::size_t* lines) {
#if defined(FINDER_HAS_AVX2_ROAD)
    if (haveAvx2()) return countShortLinesWide(data, size, lines);
#endif
    return countShortLinesNarrow(data, size, lines);
}
#endif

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

// The first start in a vector step's hit mask (bit j: a candidate at base + j) where
// the whole text stands. A candidate past last ends the search, since every later one
// is past it too.
std::size_t firstFoldedHit(const char* data, std::size_t base, unsigned mask, std::size_t last,
                           const FoldedText& text) {
    for (; mask != 0; mask &= mask - 1) {
        std::size_t at = base + static_cast<std::size_t>(__builtin_ctz(mask));
        if (at > last) return notFound;
        if (foldedEqual(data + at, text)) return at;
    }
    return notFound;
}

#if defined(__SSE2__)
// Candidates 16 starts at a time while their second bytes are inside the data; *i is
// where the search stands when it gives up.
std::size_t findFoldedNarrow(const char* data, std::size_t* i, std::size_t last, std::size_t end,
                             const FoldedText& text) {
    const FirstBytes f = firstBytes(text);
    const __m128i fold1 = _mm_set1_epi8(f.fold1), want1 = _mm_set1_epi8(f.want1);
    const __m128i fold2 = _mm_set1_epi8(f.fold2), want2 = _mm_set1_epi8(f.want2);
    for (; *i + 16 + f.secondOffset <= end && *i <= last; *i += 16) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + *i));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + *i + f.secondOffset));
        __m128i hit = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, fold1), want1),
                                    _mm_cmpeq_epi8(_mm_or_si128(b, fold2), want2));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
        std::size_t at = firstFoldedHit(data, *i, mask, last, text);
        if (at != notFound) return at;
    }
    return notFound;
}
#endif

#if defined(FINDER_HAS_AVX2_ROAD)
__attribute__((target("avx2"))) std::size_t findFoldedWide(const char* data, std::size_t* i,
                                                            std::size_t last, std::size_t end,
                                                            const FoldedText& text) {
    const FirstBytes f = firstBytes(text);
    const __m256i fold1 = _mm256_set1_epi8(f.fold1), want1 = _mm256_set1_epi8(f.want1);
    const __m256i fold2 = _mm256_set1_epi8(f.fold2), want2 = _mm256_set1_epi8(f.want2);
    for (; *i + 32 + f.secondOffset <= end && *i <= last; *i += 32) {
        __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + *i));
        __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + *i + f.secondOffset));
        __m256i hit = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(a, fold1), want1),
                                       _mm256_cmpeq_epi8(_mm256_or_si256(b, fold2), want2));
        unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(hit));
        std::size_t at = firstFoldedHit(data, *i, mask, last, text);
        if (at != notFound) return at;
    }
    return notFound;
}
#endif

// The first place at or after from where the text stands, letter case aside, with all
// of it before end; notFound when there is none.
std::size_t findFolded(const char* data, std::size_t from, std::size_t end, const FoldedText& text) {
    if (text.length > end || from > end - text.length) return notFound;
    std::size_t last = end - text.length;  // the last place the text can start
    std::size_t i = from;
    std::size_t at = notFound;
#if defined(FINDER_HAS_AVX2_ROAD)
    if (haveAvx2()) at = findFoldedWide(data, &i, last, end, text);
#endif
#if defined(__SSE2__)
    if (at == notFound && i <= last) at = findFoldedNarrow(data, &i, last, end, text);
#endif
    if (at != notFound) return at;
    for (; i <= last; ++i) {
        if (foldedEqual(data + i, text)) return i;
    }
    return notFound;
}

std::size_t lineStartBefore(const char* data, std::size_t pos) {
    while (pos > 0 && data[pos - 1] != '\n') --pos;
    return pos;
}

std::size_t lineEndFrom(const char* data, std::size_t pos, std::size_t end) {
    const void* lf = std::memchr(data + pos, '\n', end - pos);
    return lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1 : end;
}

// Every line of data[0, end) is one piece and end closes an entry.
int scanShortLines(ScanTarget* target, const NameFields& names, const char* data, std::size_t end) {
    const FoldedText text{target->searchText, std::strlen(target->searchText)};
    const std::size_t fieldCount = static_cast<std::size_t>(names.fieldCount);
    std::size_t from = 0;
    std::size_t counted = 0;      // LFs are counted up to here
    std::size_t linesBefore = 0;  // LFs in data[0, counted)
    for (;;) {
        std::size_t at = findFolded(data, from, end, text);
        if (at == notFound) return BLOCK_DONE;
        linesBefore += countLineEnds(data + counted, at - counted);
        counted = at;
        int field = static_cast<int>(linesBefore % fieldCount);
        std::size_t lineStart = lineStartBefore(data, at);
        std::size_t lineEnd = lineEndFrom(data, at, end);
        if (field != names.primary && field != names.secondary) {
            from = lineEnd;
            continue;
        }
        std::size_t textEnd = lineStart + pieceTextLength(data + lineStart, lineEnd - lineStart);
        std::size_t fieldEnd = lineStart + names.limit[field];
        if (fieldEnd < textEnd) textEnd = fieldEnd;
        if (at + text.length > textEnd) {
            from = at + 1;
            continue;
        }
        std::size_t entryStart = lineStart;
        for (int back = 0; back < field; ++back) entryStart = lineStartBefore(data, entryStart - 1);
        std::size_t entryEnd = entryStart;
        EntryRecord* slot = target->table->slots[target->matches];
        storeEntry(slot, data, end, false, &entryEnd);
        if (takeMatch(target)) return BLOCK_TOO_MANY;
        from = counted = entryEnd;
        linesBefore += fieldCount - static_cast<std::size_t>(field);
    }
}

}  // namespace

void allowWideSteps(bool allowed) { wideStepsAllowed = allowed; }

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
    if (layoutInForce.fields.fieldCount < 1) {  // entries of no lines: nothing to find
        *used = size;
        return BLOCK_DONE;
    }
    NameFields names{};
    bool fast = allowFast && target->searchText[0] != '\0' && nameFields(&names);
    if (fast) {
        // The short-line road covers whole entries up to the last line end; what
        // follows (a line still coming, or the file's unended last line) goes the
        // exact road.
        std::size_t lastLineEnd = size;
        while (lastLineEnd > 0 && data[lastLineEnd - 1] != '\n') --lastLineEnd;
        std::size_t lines = 0;
        if (countShortLines(data, lastLineEnd, &lines)) {
            std::size_t fieldCount = static_cast<std::size_t>(names.fieldCount);
            std::size_t spare = lines % fieldCount;
            std::size_t entriesEnd = lastLineEnd;
            for (std::size_t k = 0; k < spare; ++k) entriesEnd = lineStartBefore(data, entriesEnd - 1);
            if (scanShortLines(target, names, data, entriesEnd) == BLOCK_TOO_MANY) return BLOCK_TOO_MANY;
            std::size_t restUsed = 0;
            int result = scanExact(target, data + entriesEnd, size - entriesEnd, ended, &restUsed);
            *used = entriesEnd + restUsed;
            return result;
        }
    }
    return scanExact(target, data, size, ended, used);
}
