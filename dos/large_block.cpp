#include "dos/large_block.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace dos {

namespace {

// The size of a huge page where the host has them in this size; elsewhere the
// alignment costs only a little address space.
constexpr std::size_t hugePageBytes = std::size_t{2} << 20;

// Below this a block comes from the ordinary heap: a huge page would mostly lie unused.
constexpr std::size_t smallestMappedBlock = hugePageBytes;

std::size_t roundUp(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit * unit; }

}  // namespace

char* allocateLargeBlock(std::size_t bytes, std::size_t* capacity) {
    if (bytes < smallestMappedBlock) {
        *capacity = bytes;
        return static_cast<char*>(std::malloc(bytes > 0 ? bytes : 1));
    }
    if (bytes > SIZE_MAX - 2 * hugePageBytes) return nullptr;
    std::size_t size = roundUp(bytes, hugePageBytes);
    // Mapped with a huge page's worth to spare, then trimmed to a huge page's
    // alignment at both ends, so that every piece of it can be a huge page.
    std::size_t mapped = size + hugePageBytes;
    void* area = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) return nullptr;
    std::uintptr_t start = reinterpret_cast<std::uintptr_t>(area);
    std::uintptr_t aligned = roundUp(start, hugePageBytes);
    if (aligned > start) munmap(area, aligned - start);
    std::size_t after = mapped - (aligned - start) - size;
    if (after > 0) munmap(reinterpret_cast<void*>(aligned + size), after);
    char* block = reinterpret_cast<char*>(aligned);
    // Huge pages only where the bytes asked for fill them: the room past those is
    // taken a small page at a time, as it is used. A host without transparent huge
    // pages, or with them turned off, refuses or ignores the advice: the block is
    // then ordinary memory, and works the same.
#ifdef MADV_HUGEPAGE
    madvise(block, bytes / hugePageBytes * hugePageBytes, MADV_HUGEPAGE);
#endif
    *capacity = size;
    return block;
}

void releaseLargeBlock(char* block, std::size_t bytes) {
    if (!block) return;
    if (bytes < smallestMappedBlock)
        std::free(block);
    else
        munmap(block, roundUp(bytes, hugePageBytes));
}

}  // namespace dos
