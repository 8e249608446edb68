#include "textengine/ParallelWork.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <vector>

namespace marlwick {
namespace {

// Restricts the calling thread to the first `keep` CPUs it may use now, and
// puts the old set back when it goes.
class AffinityLimit {
public:
    explicit AffinityLimit(int keep) {
        CPU_ZERO(&m_old);
        m_ok = sched_getaffinity(0, sizeof m_old, &m_old) == 0 && CPU_COUNT(&m_old) >= keep;
        if (!m_ok) return;
        cpu_set_t fewer;
        CPU_ZERO(&fewer);
        for (int cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < keep; ++cpu) {
            if (!CPU_ISSET(cpu, &m_old)) continue;
            CPU_SET(cpu, &fewer);
            ++kept;
        }
        m_ok = sched_setaffinity(0, sizeof fewer, &fewer) == 0;
    }
    ~AffinityLimit() {
        if (m_ok) sched_setaffinity(0, sizeof m_old, &m_old);
    }
    bool ok() const { return m_ok; }

private:
    cpu_set_t m_old;
    bool m_ok = false;
};

TEST(ParallelWork, WorkersFollowTheCpusTheProcessMayUse) {
    for (const int keep : {1, 2}) {
        const AffinityLimit limit(keep);
        if (!limit.ok()) GTEST_SKIP() << "fewer than " << keep << " CPUs to run on";
        EXPECT_EQ(workerCount(0), static_cast<unsigned>(keep));
        EXPECT_EQ(workerCount(5), 5u) << "a set count is kept as it is";
    }
}

TEST(ParallelWork, EveryPieceRunsOnce) {
    for (const std::size_t count : {0u, 1u, 7u}) {
        std::vector<int> runs(count, 0);
        runPieces(count, [&](std::size_t i) { ++runs[i]; });
        EXPECT_EQ(runs, std::vector<int>(count, 1)) << count << " pieces";
    }
}

}  // namespace
}  // namespace marlwick
