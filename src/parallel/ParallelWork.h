#pragma once
// Work split into pieces, for the loader's passes, the decoders' chunks, the
// reading of a file and the matching's keys: each call's pieces go to the
// process's one pool of workers (WorkerPool.h), and the calling thread takes
// them too; or, in a test, they run on the calling thread in an order the
// test chooses (PiecesInOrder).
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace marlwick {

// The hardware threads this process may run on: those of its CPU affinity
// (a container or `taskset` limits them; the kernel leaves out those not
// online), or the machine's when that cannot be had; at least 1. More
// workers than that would only take turns on the same cores. The machine's
// count reads a file, so it is asked only when the affinity fails.
inline unsigned machineThreads() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int usable = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 0;
    return std::max(1u, usable > 0 ? static_cast<unsigned>(usable) : std::thread::hardware_concurrency());
}

// The pieces a setting of `workers` stands for: the setting itself, or one
// per hardware thread this process may use when it is 0; at least 1.
inline unsigned workerCount(unsigned workers) {
    return workers > 0 ? workers : machineThreads();
}

// The pieces of one call: work(i) for every i < count, and what the runner
// keeps of them. The work must outlive the job.
class PieceJob {
public:
    PieceJob(std::size_t count, void (*call)(const void* work, std::size_t i), const void* work)
        : m_count(count), m_call(call), m_work(work) {}
    template <class Work>
    PieceJob(std::size_t count, const Work& work)
        : PieceJob(count, [](const void* w, std::size_t i) { (*static_cast<const Work*>(w))(i); }, &work) {}
    // The job keeps only the work's address, which a temporary would outlive.
    template <class Work>
    PieceJob(std::size_t count, const Work&& work) = delete;
    PieceJob(const PieceJob&) = delete;
    PieceJob& operator=(const PieceJob&) = delete;

    std::size_t count() const { return m_count; }
    void run(std::size_t i) const { m_call(m_work, i); }

private:
    friend class WorkerPool;
    friend class PiecesInOrder;

    const std::size_t m_count;
    void (*const m_call)(const void*, std::size_t);
    const void* const m_work;
    // The runner's: pieces taken (counting on past the last) and finished (a
    // piece not yet begun when another fails, or when the job is abandoned,
    // counts as both), the first failure, and whether workers may hold
    // pieces of it.
    std::atomic<std::size_t> m_taken{0};
    std::atomic<std::size_t> m_finished{0};
    std::atomic<bool> m_failed{false};
    std::exception_ptr m_failure;
    bool m_handed = false;
};

// What runs jobs. Each job is finished (or abandoned) by the thread that
// started it; no piece may wait for another piece to begin, as any of them
// may run on the finishing thread after the others.
class PieceRunner {
public:
    // Every piece, returning once all have run; the calling thread takes
    // pieces itself. Throws what the first piece to fail threw; the pieces
    // not yet begun by then never run.
    virtual void run(PieceJob& job) = 0;
    // Hands the pieces out; none need have begun on return.
    virtual void start(PieceJob& job) = 0;
    // What run() does after start(): the calling thread runs the pieces no
    // worker took, waits for the others and throws as run() does.
    virtual void finish(PieceJob& job) = 0;
    // Waits for the pieces that have begun; the others never run.
    virtual void abandon(PieceJob& job) = 0;

protected:
    ~PieceRunner() = default;
};

// The runner of calls: the innermost PiecesInOrder alive, or else the
// process's pool.
PieceRunner& pieceRunner();

// For tests: while one lives, every job runs on it, when it is finished
// by the thread that started it, one piece after another in the order
// `order(count)` gives
// (each index below count once), so that a test can show a result does not
// depend on which piece runs first. A piece's own calls run the same way.
class PiecesInOrder final : public PieceRunner {
public:
    using Order = std::function<std::vector<std::size_t>(std::size_t count)>;
    explicit PiecesInOrder(Order order);
    ~PiecesInOrder();
    PiecesInOrder(const PiecesInOrder&) = delete;
    PiecesInOrder& operator=(const PiecesInOrder&) = delete;

    void run(PieceJob& job) override { finish(job); }
    void start(PieceJob&) override {}
    void finish(PieceJob& job) override;
    void abandon(PieceJob& job) override;

private:
    Order m_order;
    PiecesInOrder* m_outer;
};

// Runs work(i) for every piece i < count and returns once all are done,
// throwing what a piece threw (PieceRunner::run). The work must touch only
// what the caller set aside for it, never the control.
template <class Work>
void runPieces(std::size_t count, const Work& work) {
    PieceJob job(count, work);
    pieceRunner().run(job);
}

// Work beside the pieces: handed out at construction (not at all when
// `wanted` is false) and done by finish(), which runs it on the calling
// thread if no worker has taken it, and throws what it threw. The
// destructor waits for it if it has begun and otherwise drops it.
template <class Work>
class SideWork {
public:
    SideWork(Work work, bool wanted)
        : m_work(std::move(work)), m_job(wanted ? 1 : 0, &SideWork::call, this), m_runner(pieceRunner()) {
        m_runner.start(m_job);
    }
    SideWork(const SideWork&) = delete;
    SideWork& operator=(const SideWork&) = delete;
    ~SideWork() { m_runner.abandon(m_job); }
    void finish() { m_runner.finish(m_job); }

private:
    static void call(const void* self, std::size_t) { static_cast<const SideWork*>(self)->m_work(); }

    const Work m_work;
    PieceJob m_job;
    PieceRunner& m_runner;
};

// Piece i of `count` nearly equal pieces of [0, n): its first index.
inline std::size_t pieceBegin(std::size_t n, std::size_t count, std::size_t i) {
    return n / count * i + n % count * i / count;
}

}  // namespace marlwick
