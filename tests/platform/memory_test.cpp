// Handing freed heap memory back to the system.
#include "platform/core/memory.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace minateru {

namespace {

// The process's own data in memory.
long RssAnonKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("RssAnon:", 0) == 0)
            return std::atol(line.c_str() + 8);
    return -1;
}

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
    const long held = RssAnonKiB();
    ReturnFreedMemory();
    const long after = RssAnonKiB();
    std::free(above);
    // The allocator keeps much of the 64 MiB freed; the trim must hand most of it back.
    ASSERT_GT(held, 16 * 1024);
    EXPECT_LT(after, held / 2) << "held " << held << " KiB, after " << after << " KiB";
}

}  // namespace

}  // namespace minateru
