// SPDX-License-Identifier: GPL-2.0-or-later
// Handing freed heap memory back to the system.
#include "platform/core/memory.h"
#include "support/process_status.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace minateru {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr const char* kOtherAllocator = "the sanitizer's allocator keeps freed memory by its own rules";
#elif !defined(__GLIBC__)
constexpr const char* kOtherAllocator = "only the GNU C library's allocator is asked";
#else
constexpr const char* kOtherAllocator = nullptr;
#endif

TEST(Memory, FreedHeapPagesGoBackToTheSystem)
{
    if (kOtherAllocator)
        GTEST_SKIP() << kOtherAllocator;
    // Blocks small enough to come from the allocator's own heap, with one kept above
    // them, so the heap cannot shrink from its top by itself when they are freed.
    constexpr std::size_t kBlock = 64 * 1024;
    constexpr int kBlocks = 1024;
    std::vector<void*> blocks;
    for (int i = 0; i < kBlocks; ++i) {
        blocks.push_back(std::malloc(kBlock));
        ASSERT_NE(blocks.back(), nullptr);
        std::memset(blocks.back(), 1, kBlock);
    }
    void* const above = std::malloc(64);
    for (void* block : blocks)
        std::free(block);
    const long held = ProcessStatus("RssAnon");
    ReturnFreedMemory();
    const long after = ProcessStatus("RssAnon");
    std::free(above);
    // The allocator keeps much of the 64 MiB freed; the trim must hand most of it back.
    ASSERT_GT(held, 16 * 1024);
    EXPECT_LT(after, held / 2) << "held " << held << " KiB, after " << after << " KiB";
}

}  // namespace

}  // namespace minateru
