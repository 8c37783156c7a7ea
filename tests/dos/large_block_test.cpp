// Large blocks: every byte asked for is there to be written and read back, on both
// sides of the size at which a block stops coming from the ordinary heap, and a
// vector kept in them survives its growth across that size.
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "dos/large_block.h"

namespace {

constexpr std::size_t mib = std::size_t{1} << 20;

TEST(LargeBlock, EveryByteAskedForIsThereAndIsGivenBack) {
    for (std::size_t bytes : {std::size_t{0}, std::size_t{1}, 2 * mib - 1, 2 * mib, 2 * mib + 1, 5 * mib + 3}) {
        SCOPED_TRACE(bytes);
        for (bool releaseWithCapacity : {false, true}) {
            std::size_t capacity = 0;
            char* block = dos::allocateLargeBlock(bytes, &capacity);
            ASSERT_NE(block, nullptr);
            EXPECT_GE(capacity, bytes);
            // The whole capacity is the block's: the first and last bytes, and a
            // pattern through all of it, read back as written.
            for (std::size_t at = 0; at < capacity; ++at) block[at] = static_cast<char>(at * 7 + 3);
            std::size_t wrong = 0;
            for (std::size_t at = 0; at < capacity; ++at) wrong += block[at] != static_cast<char>(at * 7 + 3);
            EXPECT_EQ(wrong, 0u);
            dos::releaseLargeBlock(block, releaseWithCapacity ? capacity : bytes);
        }
    }
    dos::releaseLargeBlock(nullptr, 3 * mib);
}

TEST(LargeBlock, AVectorKeepsItsItemsAsItGrowsIntoMappedMemory) {
    dos::LargeVector<std::uint64_t> items;
    const std::uint64_t count = 3 * mib / sizeof(std::uint64_t) + 5;
    for (std::uint64_t i = 0; i < count; ++i) items.push_back(i * 3);
    std::uint64_t wrong = 0;
    for (std::uint64_t i = 0; i < count; ++i) wrong += items[i] != i * 3;
    EXPECT_EQ(wrong, 0u);
    items.erase(items.begin() + 1);
    EXPECT_EQ(items[1], 6u);
    dos::LargeVector<std::uint64_t>().swap(items);
    EXPECT_TRUE(items.empty());
}

}  // namespace
