// Whether this build runs under the address sanitizer. Its allocator takes the C library's place:
// it ignores mallopt, keeps its blocks where the C library's accounting (mallinfo2) never sees
// them, holds freed blocks in quarantine and adds its shadow, so a process's memory figures say
// nothing of what the program itself holds.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define RVZ_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RVZ_ADDRESS_SANITIZER 1
#endif
#endif

namespace rvz::testing {

#if defined(RVZ_ADDRESS_SANITIZER)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif

}  // namespace rvz::testing
