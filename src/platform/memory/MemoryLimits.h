#pragma once
// How much more memory the process can have. A kernel that overcommits lets
// an allocation far beyond what the machine or the process's cgroup can give
// succeed, and then ends the process once the memory is used; so a load that
// could not fit has to be refused before its tables are made, on what the
// system says is left, rather than by waiting for an allocation to fail.
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace marlwick {

// Where the figures come from: the files of /proc and the soft resource
// limits. Tests point the files elsewhere.
struct MemorySources {
    std::string meminfo = "/proc/meminfo";
    std::string cgroup = "/proc/self/cgroup";
    std::string mountinfo = "/proc/self/mountinfo";
    std::string status = "/proc/self/status";
    std::optional<uint64_t> addressSpaceLimit;  // RLIMIT_AS; nothing: unlimited
    std::optional<uint64_t> dataLimit;          // RLIMIT_DATA; nothing: unlimited

    // This process's files and its current soft limits.
    static MemorySources ofThisProcess();
};

// The smallest of what each source leaves:
//   - the system: MemAvailable;
//   - the memory cgroup (v2, and v1 where its memory controller is mounted),
//     at the process's own group and every group above it that has a limit:
//     the limit less the usage, where the usage does not count the inactive
//     file cache, which the kernel reclaims before it kills anything;
//   - RLIMIT_AS less VmSize, RLIMIT_DATA less VmData.
// A source that is missing, unreadable or says "no limit" gives none; nothing
// when no source gives a limit.
std::optional<uint64_t> availableMemory(const MemorySources& sources);

// What the process holds, from /proc/self/statm: its size (every page it has
// mapped) and its resident set, in bytes.
struct ProcessSize {
    uint64_t size = 0;
    uint64_t resident = 0;
};
std::optional<ProcessSize> processSize();

// availableMemory(sources) for this process, kept between readings: the
// cgroup's files and mountinfo cost far more to read than a small load takes.
// A figure is read again once it is a second old, when the process's soft
// limits or its id (a fork) changed, or after forget(). In between, what the
// process took since the reading (by its size or its resident set, whichever
// grew more) is taken off, so that a load right after another sees the
// memory the first one holds. Safe from any thread.
class MemoryFigure {
public:
    using Clock = std::chrono::steady_clock;
    // Where a figure comes from; tests give their own.
    struct Readings {
        std::function<MemorySources()> sources = &MemorySources::ofThisProcess;
        std::function<std::optional<uint64_t>(const MemorySources&)> available =
            [](const MemorySources& s) { return availableMemory(s); };
        std::function<std::optional<ProcessSize>()> size = &processSize;
        std::function<Clock::time_point()> now = &Clock::now;
    };
    static constexpr Clock::duration kKeptFor = std::chrono::seconds(1);

    MemoryFigure() : MemoryFigure(Readings{}) {}
    explicit MemoryFigure(Readings readings) : m_read(std::move(readings)) {}

    std::optional<uint64_t> get();
    void forget();

private:
    struct Kept {
        std::optional<uint64_t> available;
        ProcessSize size;
        Clock::time_point at;
        long pid = 0;
        std::optional<uint64_t> addressSpaceLimit;
        std::optional<uint64_t> dataLimit;
    };
    Readings m_read;
    std::mutex m_mutex;
    std::optional<Kept> m_kept;
};

// This process's figure, through the one MemoryFigure the process keeps.
std::optional<uint64_t> availableMemory();
// The next availableMemory() reads the sources again: for a test that changed
// what they say.
void forgetAvailableMemory();

// Whether allocating `bytes` fits in what the process can still have
// (nothing: no known limit), keeping a margin (`withMemoryMargin`) of an
// eighth of them and 16 MiB: for what the allocator rounds up, for what is
// built from them afterwards, and for the process to go on working. Every
// reader of a file a person names asks this before it allocates.
bool loadFits(uint64_t bytes, std::optional<uint64_t> available);
// `bytes` with that margin; nothing when it does not fit 64 bits.
std::optional<uint64_t> withMemoryMargin(uint64_t bytes);

}  // namespace marlwick
