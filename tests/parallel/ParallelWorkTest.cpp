#include "parallel/ParallelWork.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "support/PieceOrders.h"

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

// While a PiecesInOrder lives, every call runs here, on its caller, in its
// order, a piece's own calls too; once it is gone, calls go to the pool.
TEST(ParallelWork, PiecesInOrderRunsEveryCallOnThisThreadInItsOrder) {
    const auto caller = std::this_thread::get_id();
    std::vector<std::size_t> ran;
    bool elsewhere = false;
    {
        const PiecesInOrder order(test::backwards);
        runPieces(3, [&](std::size_t i) {
            elsewhere = elsewhere || std::this_thread::get_id() != caller;
            runPieces(2, [&](std::size_t k) { ran.push_back(10 * i + k); });
            ran.push_back(i);
        });
    }
    EXPECT_FALSE(elsewhere);
    EXPECT_EQ(ran, (std::vector<std::size_t>{21, 20, 2, 11, 10, 1, 1, 0, 0}));

    std::vector<int> runs(5, 0);
    runPieces(runs.size(), [&](std::size_t i) { ++runs[i]; });
    EXPECT_EQ(runs, std::vector<int>(5, 1));
}

TEST(ParallelWork, PiecesInOrderRefusesAnOrderThatIsNotOneOfThePieces) {
    for (const auto& order : {std::vector<std::size_t>{0, 0, 1}, std::vector<std::size_t>{0, 1},
                              std::vector<std::size_t>{0, 1, 3}}) {
        const PiecesInOrder inOrder([&](std::size_t) { return order; });
        int runs = 0;
        EXPECT_THROW(runPieces(3, [&](std::size_t) { ++runs; }), std::logic_error);
        EXPECT_EQ(runs, 0);
    }
}

// Side work is done by finish() at the latest, which throws what it threw;
// with the pieces in order it is done then, after the pieces beside it.
TEST(ParallelWork, SideWorkIsDoneByFinish) {
    int done = 0;
    SideWork side([&] { ++done; }, true);
    side.finish();
    EXPECT_EQ(done, 1);

    SideWork unwanted([&] { ++done; }, false);
    unwanted.finish();
    EXPECT_EQ(done, 1);

    SideWork failing([] { throw std::runtime_error("side"); }, true);
    EXPECT_THROW(failing.finish(), std::runtime_error);

    const PiecesInOrder order(test::backwards);
    std::vector<int> steps;
    SideWork last([&] { steps.push_back(-1); }, true);
    runPieces(2, [&](std::size_t i) { steps.push_back(static_cast<int>(i)); });
    last.finish();
    EXPECT_EQ(steps, (std::vector<int>{1, 0, -1}));
}

// A piece's exception reaches runPieces' caller, on the pool and in order.
TEST(ParallelWork, APiecesExceptionReachesTheCaller) {
    auto failAtTwo = [](std::size_t i) {
        if (i == 2) throw std::runtime_error("two");
    };
    EXPECT_THROW(runPieces(6, failAtTwo), std::runtime_error);
    const PiecesInOrder order(test::backwards);
    EXPECT_THROW(runPieces(6, failAtTwo), std::runtime_error);
}

}  // namespace
}  // namespace marlwick
