#pragma once
// Large buffers filled right after they are allocated (a file's bytes, a
// loader's tables) fault in far faster in huge pages: one fault per 2 MB
// instead of one per 4 KB. Only advice: where the system has no such pages
// nothing changes.
#include <cstddef>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace marlwick {

inline void adviseHugePages(void* data, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::size_t kHuge = std::size_t{2} << 20;
    if (bytes < 2 * kHuge) return;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + 4095) & ~std::uintptr_t{4095};
    const std::uintptr_t end = (begin + bytes) & ~std::uintptr_t{4095};
    if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace marlwick
