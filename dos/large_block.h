// Memory for a large block that is filled at once, such as a whole file read to be
// kept: where the host can, it comes in pieces of 2 MiB, so filling it costs a
// fiftieth of the page faults that ordinary memory costs, and nothing is zeroed twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace dos {

// A block of at least bytes bytes, not zeroed; *capacity gets its true size, which
// releaseLargeBlock needs. Null when there is no memory for it.
char* allocateLargeBlock(std::size_t bytes, std::size_t* capacity);

// Gives back a block from allocateLargeBlock, told the size it was asked for or the
// capacity it gave (either tells how it was made). A null block is ignored.
void releaseLargeBlock(char* block, std::size_t bytes);

// A vector's memory taken the same way, for a list that grows as large as a file's
// lines are many.
template <typename T>
struct LargeBlockAllocator {
    using value_type = T;
    LargeBlockAllocator() = default;
    template <typename U>
    LargeBlockAllocator(const LargeBlockAllocator<U>&) {}
    T* allocate(std::size_t count) {
        std::size_t capacity = 0;
        char* block = count > SIZE_MAX / sizeof(T) ? nullptr : allocateLargeBlock(count * sizeof(T), &capacity);
        if (!block) throw std::bad_alloc();
        return reinterpret_cast<T*>(block);
    }
    void deallocate(T* items, std::size_t count) { releaseLargeBlock(reinterpret_cast<char*>(items), count * sizeof(T)); }
    template <typename U>
    bool operator==(const LargeBlockAllocator<U>&) const { return true; }
    template <typename U>
    bool operator!=(const LargeBlockAllocator<U>&) const { return false; }
};

template <typename T>
using LargeVector = std::vector<T, LargeBlockAllocator<T>>;

}  // namespace dos
