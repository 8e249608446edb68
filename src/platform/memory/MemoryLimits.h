#pragma once
// How much more memory the process can have. A kernel that overcommits lets
// an allocation far beyond what the machine or the process's cgroup can give
// succeed, and then ends the process once the memory is used; so a load that
// could not fit has to be refused before its tables are made, on what the
// system says is left, rather than by waiting for an allocation to fail.
#include <cstdint>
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
std::optional<uint64_t> availableMemory();

// Whether allocating `bytes` fits in what the process can still have
// (nothing: no known limit), keeping a margin (`withMemoryMargin`) of an
// eighth of them and 16 MiB: for what the allocator rounds up, for what is
// built from them afterwards, and for the process to go on working. Every
// reader of a file a person names asks this before it allocates.
bool loadFits(uint64_t bytes, std::optional<uint64_t> available);
// `bytes` with that margin; nothing when it does not fit 64 bits.
std::optional<uint64_t> withMemoryMargin(uint64_t bytes);

}  // namespace marlwick
