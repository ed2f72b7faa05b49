// The heap kept for large blocks: a surface-sized block comes from the heap, not from a mapping
// of its own, and the heap keeps its freed top for the next one.
#include "platform/heap.h"
#include "support/sanitizer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace rvz::heap {
namespace {

TEST(Heap, LargeBlocksComeFromTheHeapAndStayThereWhenFreed) {
    PrepareForPictures();
    PrepareForPictures();  // a second call changes nothing
#if defined(RVZ_ADDRESS_SANITIZER)
    // The C library's heap is not the one in use: its limit cannot be set, and what is kept is
    // the sanitizer's own choice. The preparation says so.
    EXPECT_EQ(HeapBlockLimit(), 0u);
    GTEST_SKIP() << "under the address sanitizer the C library's heap is not the one blocks come from";
#elif defined(__GLIBC__)
    ASSERT_EQ(HeapBlockLimit(), std::size_t{32} << 20);
    const std::size_t block = std::size_t{8} << 20;  // a 1920 x 1080 surface
    const struct mallinfo2 before = mallinfo2();
    void* first = std::malloc(block);
    ASSERT_NE(first, nullptr);
    std::memset(first, 0x5A, block);
    EXPECT_EQ(mallinfo2().hblkhd, before.hblkhd) << "the block was mapped on its own";
    std::free(first);
    const struct mallinfo2 freed = mallinfo2();
    EXPECT_GE(freed.arena, before.arena) << "the freed top went back to the system";
    EXPECT_GE(freed.fordblks, block);
    void* second = std::malloc(block);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(mallinfo2().arena, freed.arena) << "the heap grew for a block it held free";
    std::free(second);
#else
    GTEST_SKIP() << "the heap is kept as the C library keeps it";
#endif
}

}  // namespace
}  // namespace rvz::heap
