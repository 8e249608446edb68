// A worker's life: wait for a job with pieces nobody has taken, take the
// next, run it, count it finished, again. A job's own thread takes its own
// job's pieces in finish(), then waits for those the workers took. Pieces
// are taken and counted with atomics, so a job's thread never sleeps on the
// lock while a worker holds it; the lock guards the queue of jobs and the
// sleeping.
#include "parallel/WorkerPool.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

namespace marlwick {

// The threads of one process and what they share. A forked child has none
// of its parent's threads, and its copy of the parent's lock and condition
// variables may count holders and waiters that are not in it (destroying
// such a condition variable waits for them for ever): the child leaves that
// crew untouched and makes one of its own.
struct WorkerPool::Crew {
    explicit Crew(Crew* parentCrew) : pid(::getpid()), parent(parentCrew) {}

    // Under the lock.
    void startWorkers(unsigned count);
    // Runs piece i, which this thread took (not at all once a piece has
    // failed), and counts it finished: this thread's last touch of the job.
    void runTaken(PieceJob& job, std::size_t i);
    // On the job's own thread, once it has taken the last piece.
    void waitFinished(PieceJob& job);

    void work();
    static void* workerMain(void* crew);

    const pid_t pid;
    Crew* const parent;  // in a forked child, the parent's crew: kept, never used
    std::mutex mutex;
    std::condition_variable handedOut;  // a job came, or the crew stops
    std::condition_variable finished;   // a job's last piece finished
    std::deque<PieceJob*> jobs;         // jobs that may have pieces nobody has taken, oldest first
    std::vector<pthread_t> threads;
    bool started = false;
    bool stopping = false;
};

void WorkerPool::Crew::startWorkers(unsigned count) {
    threads.reserve(count);
    started = true;
    for (unsigned k = 0; k < count; ++k) {
        pthread_t thread;
        // A worker that cannot be started leaves its share to the others and
        // to the jobs' own threads.
        if (::pthread_create(&thread, nullptr, &Crew::workerMain, this) != 0) break;
        threads.push_back(thread);
    }
}

void WorkerPool::Crew::runTaken(PieceJob& job, std::size_t i) {
    const std::size_t count = job.count();
    if (!job.m_failed.load(std::memory_order_relaxed)) {
        try {
            job.run(i);
        } catch (...) {
            if (!job.m_failed.exchange(true, std::memory_order_relaxed)) job.m_failure = std::current_exception();
        }
    }
    if (job.m_finished.fetch_add(1, std::memory_order_acq_rel) + 1 == count) {
        // Under the lock, so that the job's thread cannot miss it between
        // looking at the count and going to sleep.
        std::lock_guard lock(mutex);
        finished.notify_all();
    }
}

void WorkerPool::Crew::waitFinished(PieceJob& job) {
    auto done = [&] { return job.m_finished.load(std::memory_order_acquire) == job.count(); };
    // A worker's piece of a short job ends soon: looking a while costs less
    // than sleeping and being woken.
    for (int k = 0; k < 2000 && !done(); ++k) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    std::unique_lock lock(mutex);
    // The queue may still hold the job, all of whose pieces are taken.
    if (const auto at = std::find(jobs.begin(), jobs.end(), &job); at != jobs.end()) jobs.erase(at);
    finished.wait(lock, done);
    job.m_handed = false;
}

void WorkerPool::Crew::work() {
    std::unique_lock lock(mutex);
    for (;;) {
        handedOut.wait(lock, [this] { return stopping || !jobs.empty(); });
        // Jobs still waiting are finished by their own threads.
        if (stopping) return;
        // The queue holds a job until its thread takes it out, under the lock.
        PieceJob& job = *jobs.front();
        const std::size_t i = job.m_taken.fetch_add(1, std::memory_order_relaxed);
        if (i >= job.count()) {
            jobs.pop_front();
            continue;
        }
        // One worker is woken per job, and each wakes the next while pieces
        // are left: a job of short pieces, done before anyone wakes, costs
        // the other workers nothing.
        if (i + 1 < job.count()) handedOut.notify_one();
        lock.unlock();
        runTaken(job, i);
        lock.lock();
    }
}

void* WorkerPool::Crew::workerMain(void* crew) {
    static_cast<Crew*>(crew)->work();
    return nullptr;
}

WorkerPool::WorkerPool(unsigned workers) : m_workers(workers), m_crew(new Crew(nullptr)) {}

WorkerPool::~WorkerPool() {
    Crew* crew = m_crew.load(std::memory_order_acquire);
    if (crew->pid != ::getpid()) return;  // a forked child's copy of its parent's crew
    {
        std::lock_guard lock(crew->mutex);
        crew->stopping = true;
    }
    crew->handedOut.notify_all();
    for (const pthread_t thread : crew->threads) ::pthread_join(thread, nullptr);
    // A parent's crew stays where a leak check finds it.
    m_crew.store(crew->parent, std::memory_order_release);
    delete crew;
}

WorkerPool& WorkerPool::shared() {
    static WorkerPool pool(machineThreads() - 1);
    return pool;
}

WorkerPool::Crew& WorkerPool::crew() {
    Crew* current = m_crew.load(std::memory_order_acquire);
    const pid_t pid = ::getpid();
    while (current->pid != pid) {
        auto* fresh = new Crew(current);
        if (m_crew.compare_exchange_strong(current, fresh, std::memory_order_acq_rel)) return *fresh;
        delete fresh;  // another thread of this child made one first: `current` is now that
    }
    return *current;
}

void WorkerPool::hand(PieceJob& job) {
    if (m_workers == 0) return;
    Crew& crew = this->crew();
    std::lock_guard lock(crew.mutex);
    if (!crew.started) crew.startWorkers(m_workers);
    if (crew.threads.empty()) return;
    crew.jobs.push_back(&job);
    job.m_handed = true;
    crew.handedOut.notify_one();
}

void WorkerPool::run(PieceJob& job) {
    // This thread takes a piece itself straight away: one alone is not
    // handed out.
    if (job.count() > 1) hand(job);
    finish(job);
}

void WorkerPool::start(PieceJob& job) {
    if (job.count() > 0) hand(job);
}

void WorkerPool::finish(PieceJob& job) {
    if (!job.m_handed) {
        for (std::size_t i; (i = job.m_taken++) < job.count();) {
            job.run(i);
            ++job.m_finished;
        }
        return;
    }
    Crew& crew = this->crew();
    for (std::size_t i; (i = job.m_taken.fetch_add(1, std::memory_order_relaxed)) < job.count();)
        crew.runTaken(job, i);
    crew.waitFinished(job);
    if (job.m_failure) std::rethrow_exception(std::exchange(job.m_failure, nullptr));
}

void WorkerPool::abandon(PieceJob& job) {
    // The pieces nobody has taken are taken here, and count as finished.
    for (std::size_t i; (i = job.m_taken.fetch_add(1, std::memory_order_relaxed)) < job.count();)
        job.m_finished.fetch_add(1, std::memory_order_relaxed);
    if (job.m_handed) crew().waitFinished(job);
}

std::size_t WorkerPool::running() {
    Crew& crew = this->crew();
    std::lock_guard lock(crew.mutex);
    return crew.threads.size();
}

}  // namespace marlwick
