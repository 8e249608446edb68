#pragma once
// A memory figure of this process's /proc/self/status, for the benchmarks
// that report what a run held. VmHWM belongs to the current address space,
// so a process spawned by a benchmark does not inherit its peak, as it would
// through getrusage's ru_maxrss (kept across exec).
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace marlwick::bench {

// `field` with its colon, as "VmRSS:", in KiB; -1 when it cannot be read.
inline double statusKiB(const char* field) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    const std::size_t length = std::strlen(field);
    char line[256];
    double kib = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, length) == 0) kib = std::atof(line + length);
    std::fclose(f);
    return kib;
}

inline double statusMiB(const char* field) { return statusKiB(field) / 1024.0; }

}  // namespace marlwick::bench
