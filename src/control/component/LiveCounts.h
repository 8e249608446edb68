#pragma once
// What keeps the library loaded: live objects, live class factories and
// server locks, counted atomically since a host may release on any thread.
#include <atomic>
#include <cstdint>

namespace marlwick::component {

struct LiveCounts {
    std::atomic<int32_t> objects{0};
    std::atomic<int32_t> factories{0};
    std::atomic<int32_t> locks{0};
};

LiveCounts& liveCounts();

// True when nothing counted is alive: the library may be unloaded.
bool mayUnload();

// Counts its owner for as long as it lives.
class Counted {
public:
    explicit Counted(std::atomic<int32_t>& count) : m_count(count) { m_count.fetch_add(1); }
    ~Counted() { m_count.fetch_sub(1); }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

private:
    std::atomic<int32_t>& m_count;
};

}  // namespace marlwick::component
