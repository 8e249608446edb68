// The pool against the ways a pool deadlocks, loses a piece or dies: fewer
// workers than pieces, every worker busy, pieces that run jobs of their
// own, jobs from several threads at once, a piece that throws, and a fork.
#include "parallel/WorkerPool.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#if defined(__SANITIZE_THREAD__)
#define MARLWICK_TEST_TSAN 1
#elif defined(__SANITIZE_ADDRESS__)
#define MARLWICK_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define MARLWICK_TEST_TSAN 1
#elif __has_feature(address_sanitizer)
#define MARLWICK_TEST_ASAN 1
#endif
#endif

namespace marlwick {
namespace {

// How often each piece ran.
class RunCounts {
public:
    explicit RunCounts(std::size_t count) : m_runs(count) {}
    void ran(std::size_t i) { m_runs[i].fetch_add(1, std::memory_order_relaxed); }
    bool eachOnce() const {
        for (const auto& runs : m_runs)
            if (runs.load() != 1) return false;
        return true;
    }

private:
    std::vector<std::atomic<int>> m_runs;
};

// The pieces of `work` on `pool`, as runPieces runs them on the process's.
template <class Work>
void runOn(WorkerPool& pool, std::size_t count, const Work& work) {
    PieceJob job(count, work);
    pool.run(job);
}

// Waits for `done` for up to ten seconds: a test that would otherwise hang fails.
template <class Done>
bool within10s(const Done& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::yield();
    }
    return true;
}

TEST(WorkerPool, EveryPieceRunsOnceWhateverThePoolsSize) {
    for (const unsigned workers : {0u, 1u, 3u, 16u}) {
        WorkerPool pool(workers);
        for (const std::size_t count : {0u, 1u, 2u, 7u, 64u}) {
            RunCounts counts(count);
            runOn(pool, count, [&](std::size_t i) { counts.ran(i); });
            EXPECT_TRUE(counts.eachOnce()) << count << " pieces on " << workers << " workers";
        }
        EXPECT_LE(pool.running(), workers);
    }
}

// The one worker is held by a job that waits for the test; a job run now
// must still finish, all of it on the test's thread.
TEST(WorkerPool, AJobFinishesWhileEveryWorkerIsBusy) {
    WorkerPool pool(1);
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    auto hold = [&](std::size_t) {
        held = true;
        while (!release) std::this_thread::yield();
    };
    PieceJob holding(1, hold);
    pool.start(holding);
    ASSERT_TRUE(within10s([&] { return held.load(); })) << "no worker took the job";

    const auto caller = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn(5);
    runOn(pool, ranOn.size(), [&](std::size_t i) { ranOn[i] = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, std::vector<std::thread::id>(ranOn.size(), caller));
    release = true;
    pool.finish(holding);
}

// Each piece runs a job of its own on the same pool, as a piece of the
// loader calling into code that runs pieces would; on one or two workers
// every worker then waits as a caller, and the callers must do the rest.
TEST(WorkerPool, PiecesThatRunJobsOfTheirOwnFinish) {
    constexpr std::size_t kOuter = 8;
    constexpr std::size_t kInner = 8;
    for (const unsigned workers : {1u, 2u}) {
        WorkerPool pool(workers);
        RunCounts counts(kOuter * kInner);
        runOn(pool, kOuter, [&](std::size_t o) {
            runOn(pool, kInner, [&](std::size_t i) { counts.ran(o * kInner + i); });
        });
        EXPECT_TRUE(counts.eachOnce()) << workers << " workers";
    }
    // The same through runPieces, on the process's pool.
    RunCounts counts(kOuter * kInner);
    runPieces(kOuter, [&](std::size_t o) { runPieces(kInner, [&](std::size_t i) { counts.ran(o * kInner + i); }); });
    EXPECT_TRUE(counts.eachOnce());
}

// Two controls loading at once on two host threads, and more: each thread's
// jobs finish with their own results.
TEST(WorkerPool, JobsFromSeveralThreadsAtOnce) {
    WorkerPool pool(3);
    constexpr int kThreads = 4;
    constexpr int kJobs = 300;
    std::vector<int> wrong(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int j = 0; j < kJobs; ++j) {
                std::vector<std::size_t> squares(6 + j % 5, 0);
                runOn(pool, squares.size(), [&](std::size_t i) { squares[i] = i * i; });
                for (std::size_t i = 0; i < squares.size(); ++i)
                    if (squares[i] != i * i) ++wrong[t];
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong, std::vector<int>(kThreads, 0));
}

// A piece's exception reaches the caller once no piece of the job runs any
// more, no piece runs twice, and the pool runs the next job whole.
TEST(WorkerPool, AFailingPieceReachesTheCallerAndThePoolGoesOn) {
    constexpr std::size_t kCount = 12;
    for (const unsigned workers : {0u, 2u, 5u}) {
        WorkerPool pool(workers);
        RunCounts counts(kCount);
        std::vector<std::atomic<int>> runs(kCount);
        std::atomic<int> running{0};
        auto failAtThree = [&](std::size_t i) {
            ++running;
            ++runs[i];
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            --running;
            if (i == 3) throw std::runtime_error("piece 3");
        };
        try {
            runOn(pool, kCount, failAtThree);
            ADD_FAILURE() << "no exception on " << workers << " workers";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "piece 3");
            EXPECT_EQ(running.load(), 0) << "a piece still ran after the call returned, on " << workers << " workers";
        }
        EXPECT_EQ(runs[3].load(), 1);
        for (const auto& r : runs) EXPECT_LE(r.load(), 1);

        runOn(pool, kCount, [&](std::size_t i) { counts.ran(i); });
        EXPECT_TRUE(counts.eachOnce()) << workers << " workers";
    }
}

// The exit status of a child forked to run `check`: 0 when it held, 1 when
// not, and a hang ends it by a signal.
template <class Check>
int childStatus(const Check& check) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        ::alarm(20);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A child forked from a process whose pool runs has none of its workers: it
// starts workers of its own rather than wait for the parent's, and its pool
// goes without joining threads it does not have, whether it ran a job or not.
TEST(WorkerPool, AForkedChildStartsWorkersOfItsOwn) {
#if defined(MARLWICK_TEST_TSAN)
    GTEST_SKIP() << "ThreadSanitizer ends a child that starts threads after a fork of a process with threads; "
                    "the default build runs this test";
#elif defined(MARLWICK_TEST_ASAN)
    GTEST_SKIP() << "AddressSanitizer's runtime leaves its allocator locked in the child of a process with threads, "
                    "so a thread the child starts hangs as it starts; the default build runs this test";
#endif
    std::optional<WorkerPool> pool(std::in_place, 2);
    auto runsWhole = [&] {
        RunCounts counts(16);
        runOn(*pool, 16, [&](std::size_t i) { counts.ran(i); });
        return counts.eachOnce();
    };
    ASSERT_TRUE(runsWhole());
    ASSERT_EQ(pool->running(), 2u);

    EXPECT_EQ(childStatus([&] {
                  const bool noneAtFirst = pool->running() == 0;
                  const bool ok = noneAtFirst && runsWhole() && pool->running() == 2;
                  pool.reset();
                  return ok;
              }),
              0)
        << "the child's pool did not start afresh, lost a piece or did not stop";
    EXPECT_EQ(childStatus([&] {
                  pool.reset();
                  return true;
              }),
              0)
        << "the pool of a child that never used it did not go";
    EXPECT_TRUE(runsWhole()) << "the parent's pool after the forks";
}

}  // namespace
}  // namespace marlwick
