#pragma once
// Fresh memory a load writes whole: its pages faulted in all at once, by the
// thread about to fill them, and the pages nothing reads again given back.
#include <cstddef>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace marlwick {

namespace freshpages {
constexpr std::uintptr_t kPage = 4096;
inline std::uintptr_t pageUp(const void* at) {
    return (reinterpret_cast<std::uintptr_t>(at) + kPage - 1) & ~(kPage - 1);
}
inline std::uintptr_t pageDown(const void* at) { return reinterpret_cast<std::uintptr_t>(at) & ~(kPage - 1); }
}  // namespace freshpages

// Faults in the whole pages of [from, to) for writing, in one call: a read
// into fresh memory otherwise takes one fault per page. Only advice: where
// the system cannot do it, the pages fault in as they are written.
inline void populateForWriting(void* from, void* to) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    const std::uintptr_t begin = freshpages::pageUp(from), end = freshpages::pageDown(to);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    (void)from;
    (void)to;
#endif
}

// Gives the system back the whole pages of [from, to), whose bytes nobody
// reads again; they read as zeros if they are.
inline void releasePages(void* from, void* to) {
#if defined(__linux__)
    const std::uintptr_t begin = freshpages::pageUp(from), end = freshpages::pageDown(to);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
#else
    (void)from;
    (void)to;
#endif
}

}  // namespace marlwick
