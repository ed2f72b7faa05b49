#include "platform/heap.h"

#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace rvz::heap {

namespace {

// Every block up to this size comes from the heap: the largest surface (a full-screen window at
// 4 bytes a pixel) is well under it.
constexpr std::size_t kBlockLimit = std::size_t{32} << 20;
// Freed memory at the heap's top is kept until this much of it lies idle.
constexpr std::size_t kKeepIdle = std::size_t{128} << 20;
// The heap grown up front by this much and offered huge pages: what a start and a game at a
// large card size use, with room. It is address space only: pages are taken as they are
// touched, so an unused part costs no memory. Under the block limit, or it would be a mapping of
// its own.
constexpr std::size_t kReserve = std::size_t{30} << 20;
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

struct Prepared {
    bool done = false;
    std::size_t blockLimit = 0;
};

Prepared& State() {
    static Prepared state;
    return state;
}

}  // namespace

void PrepareForPictures() {
    if (State().done) return;
    State().done = true;
#if defined(__GLIBC__)
    // The limit must hold before the reserve is allocated, for the same reason.
    if (mallopt(M_MMAP_THRESHOLD, static_cast<int>(kBlockLimit)) != 1) return;
    State().blockLimit = kBlockLimit;
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeepIdle));
    // Allocating the reserve moves the heap's end; freed, it stays as the heap's free top, from
    // which the next blocks are carved. Only its whole huge pages can be offered.
    void* block = std::malloc(kReserve);
    if (!block) return;
    const auto from = (reinterpret_cast<std::uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(block) + kReserve) & ~(kHugePage - 1);
    // Without huge pages on offer (an older system, or none configured) the heap is kept all the same.
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    std::free(block);
#endif
}

std::size_t HeapBlockLimit() { return State().blockLimit; }

}  // namespace rvz::heap
