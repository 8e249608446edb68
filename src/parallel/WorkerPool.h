#pragma once
// The process's worker threads, started once and given the pieces of every
// call (runPieces and SideWork in ParallelWork.h), instead of threads
// started and joined for each call.
#include <atomic>
#include <cstddef>

#include "parallel/ParallelWork.h"

namespace marlwick {

// Workers that take the pieces of the jobs handed to them, oldest job
// first, while each job's own thread takes its pieces too: so a job
// finishes even when every worker is busy, with another job or with a
// piece that itself runs a job. The workers start with the first job that
// needs them; a process forked from this one has none of them, and starts
// its own with its first such job. The destructor stops and joins them:
// for the process's pool, at exit, or when the library holding it is
// unloaded, before its code goes.
class WorkerPool final : public PieceRunner {
public:
    explicit WorkerPool(unsigned workers);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The process's pool: a worker for every CPU this process may run on
    // but one, which is the calling thread's.
    static WorkerPool& shared();

    void run(PieceJob& job) override;
    void start(PieceJob& job) override;
    void finish(PieceJob& job) override;
    void abandon(PieceJob& job) override;

    // The workers running in this process: none before the first job that
    // needed them.
    std::size_t running();

private:
    struct Crew;
    Crew& crew();
    void hand(PieceJob& job);

    const unsigned m_workers;
    std::atomic<Crew*> m_crew;
};

}  // namespace marlwick
