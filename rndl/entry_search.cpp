#include "rndl/entry_search.h"

#include <cstdint>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define RNDL_HAS_WIDE_ROAD 1
#endif

#include "finder/book_charset.h"
#include "finder/entry_scan.h"

namespace {

// The LFs among 64 bytes, and the bytes above 127 among them: one bit a byte. Each
// road below finds them, and counts bits, in its own way.
struct StepMasks {
    std::uint64_t lineFeeds;
    std::uint64_t highBytes;
};

// Sixteen bytes at a time, or byte by byte, with a bit count of plain arithmetic:
// what every processor of the family has.
struct NarrowRoad {
    static std::size_t bitCount(std::uint64_t bits) {
        bits -= (bits >> 1) & 0x5555555555555555u;
        bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
        bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
        return static_cast<std::size_t>((bits * 0x0101010101010101u) >> 56);
    }
    static StepMasks masks(const char* data) {
        StepMasks m{0, 0};
#if defined(__SSE2__)
        const __m128i lf = _mm_set1_epi8('\n');
        for (int part = 0; part < 4; ++part) {
            __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * part));
            unsigned shift = 16u * static_cast<unsigned>(part);
            m.lineFeeds |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)))) << shift;
            m.highBytes |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(bytes))) << shift;
        }
#else
        for (int i = 0; i < 64; ++i) {
            m.lineFeeds |= static_cast<std::uint64_t>(data[i] == '\n') << i;
            m.highBytes |= static_cast<std::uint64_t>(static_cast<unsigned char>(data[i]) > 127) << i;
        }
#endif
        return m;
    }
};

#if defined(RNDL_HAS_WIDE_ROAD)
#define RNDL_AVX2 __attribute__((target("avx2,popcnt,bmi")))

// Thirty-two bytes at a time and the processor's own bit count, where it has them.
struct WideRoad {
    RNDL_AVX2 static std::size_t bitCount(std::uint64_t bits) { return static_cast<std::size_t>(__builtin_popcountll(bits)); }
    RNDL_AVX2 static StepMasks masks(const char* data) {
        const __m256i lf = _mm256_set1_epi8('\n');
        __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data));
        __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 32));
        auto bits = [](__m256i v) RNDL_AVX2 { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(v))); };
        return {bits(_mm256_cmpeq_epi8(low, lf)) | bits(_mm256_cmpeq_epi8(high, lf)) << 32, bits(low) | bits(high) << 32};
    }
};
#endif

// The entries' starts, found as the name finder reads the file: a line is cut into
// pieces of at most 79 bytes (the last ending at its LF, or at the end of the file),
// and an entry is so many pieces as the layout has fields.
// A UTF-8 book's pieces are counted in characters: one piece after another.
void findUtf8Entries(PhoneBook* book) {
    std::size_t fields = static_cast<std::size_t>(layoutInForce.fields.fieldCount);
    std::size_t at = book->entriesStart;
    for (;;) {
        std::size_t start = at;
        std::size_t field = 0;
        for (; field < fields; ++field) {
            std::size_t length = utf8PieceLength(book->bytes, book->size, at);
            if (length == 0) break;
            at += length;
        }
        book->entryStart.push_back(start);
        if (field < fields) {
            book->entriesEnd = start;
            return;
        }
    }
}

constexpr std::size_t pieceLimit = lineBufferSize - 1;

void takeLine(PhoneBook* book, EntrySearch* search, std::size_t end) {  // the line is [lineStart, end)
    for (std::size_t piece = search->lineStart; piece < end; piece += pieceLimit) {
        if (search->piecesInEntry == 0) book->entryStart.push_back(piece);
        if (++search->piecesInEntry == search->fields) search->piecesInEntry = 0;
    }
    search->lineStart = end;
}

// Sixty-four bytes a step. Only a step's first LF can end a line longer than a piece;
// the rest are pieces of their own, so whole steps go by on a count of their LFs, and
// the LF that ends an entry is found among them bit by bit.
template <typename Road>
inline __attribute__((always_inline)) void searchSteps(PhoneBook* book, EntrySearch* search, std::size_t available,
                                                       bool untilHighByte) {
    const std::size_t fields = search->fields;
    std::size_t lineStart = search->lineStart;
    std::size_t piecesInEntry = search->piecesInEntry;
    std::size_t at = search->at;
    for (; at + 64 <= available; at += 64) {
        StepMasks step = Road::masks(book->bytes + at);
        if (untilHighByte && step.highBytes != 0) break;
        std::uint64_t mask = step.lineFeeds;
        if (mask == 0) continue;
        std::size_t first = at + static_cast<std::size_t>(__builtin_ctzll(mask)) + 1;
        if (first - lineStart > pieceLimit) {
            search->lineStart = lineStart;
            search->piecesInEntry = piecesInEntry;
            takeLine(book, search, first);
            lineStart = search->lineStart;
            piecesInEntry = search->piecesInEntry;
            mask &= mask - 1;
        }
        for (;;) {
            std::size_t lines = Road::bitCount(mask);
            if (lines == 0) break;
            if (piecesInEntry == 0) book->entryStart.push_back(lineStart);
            std::size_t wanted = fields - piecesInEntry;
            if (lines < wanted) {
                piecesInEntry += lines;
                lineStart = at + 64 - static_cast<std::size_t>(__builtin_clzll(mask));
                break;
            }
            for (std::size_t skipped = 1; skipped < wanted; ++skipped) mask &= mask - 1;
            lineStart = at + static_cast<std::size_t>(__builtin_ctzll(mask)) + 1;
            mask &= mask - 1;
            piecesInEntry = 0;
        }
    }
    search->lineStart = lineStart;
    search->piecesInEntry = piecesInEntry;
    search->at = at;
}

#if defined(RNDL_HAS_WIDE_ROAD)
RNDL_AVX2 __attribute__((flatten)) void searchStepsWide(PhoneBook* book, EntrySearch* search, std::size_t available,
                                                         bool untilHighByte) {
    searchSteps<WideRoad>(book, search, available, untilHighByte);
}
#endif

}  // namespace

EntrySearch startEntrySearch(const PhoneBook& book) {
    return {static_cast<std::size_t>(layoutInForce.fields.fieldCount), book.entriesStart, 0, book.entriesStart};
}

void searchEntries(PhoneBook* book, EntrySearch* search, std::size_t available, bool untilHighByte) {
#if defined(RNDL_HAS_WIDE_ROAD)
    if (widestStepBytes() >= 32) {
        searchStepsWide(book, search, available, untilHighByte);
        return;
    }
#endif
    searchSteps<NarrowRoad>(book, search, available, untilHighByte);
}

void finishEntrySearch(PhoneBook* book, EntrySearch* search) {
    for (std::size_t at = search->at; at < book->size; ++at) {
        if (book->bytes[at] == '\n') takeLine(book, search, at + 1);
    }
    takeLine(book, search, book->size);
    if (search->piecesInEntry == 0) {
        book->entriesEnd = book->size;
        book->entryStart.push_back(book->size);
    } else {
        // The last entry lacks lines: it is no entry, and its start is where they end.
        book->entriesEnd = static_cast<std::size_t>(book->entryStart.back());
    }
}

// Room for entries of eight bytes a line; a book of shorter lines grows the list, whose
// part not yet filled takes no memory.
void reserveEntries(PhoneBook* book, std::size_t fileSize) {
    std::size_t fields = static_cast<std::size_t>(layoutInForce.fields.fieldCount);
    book->entryStart.reserve(fileSize / (8 * (fields > 0 ? fields : 1)) + 16);
}

bool findEntries(PhoneBook* book) {
    book->entryStart.clear();
    try {
        if (book->utf8) {
            findUtf8Entries(book);
            return true;
        }
        reserveEntries(book, book->size);
        EntrySearch search = startEntrySearch(*book);
        searchEntries(book, &search, book->size, false);
        finishEntrySearch(book, &search);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

