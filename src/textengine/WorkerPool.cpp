// A worker's life: wait for a job with pieces nobody has taken, take the
// next, run it with the lock released, count it finished, again. A job's own
// thread does the same with its own job in finish(), then waits for the
// pieces workers took. All bookkeeping is under the crew's one lock; the
// pieces are few and long, so it is never contended for long.
#include "textengine/WorkerPool.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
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
    std::optional<std::size_t> take(PieceJob& job);
    void drop(PieceJob& job);
    // Runs piece i, which this thread took, with the lock released, and
    // counts it finished.
    void run(std::unique_lock<std::mutex>& lock, PieceJob& job, std::size_t i);
    void waitFinished(std::unique_lock<std::mutex>& lock, PieceJob& job);

    void work();
    static void* workerMain(void* crew);

    const pid_t pid;
    Crew* const parent;  // in a forked child, the parent's crew: kept, never used
    std::mutex mutex;
    std::condition_variable handedOut;  // a job came, or the crew stops
    std::condition_variable finished;   // a job's last piece finished
    std::deque<PieceJob*> jobs;         // jobs with pieces nobody has taken, oldest first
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

std::optional<std::size_t> WorkerPool::Crew::take(PieceJob& job) {
    if (job.m_taken == job.count()) return std::nullopt;
    const std::size_t i = job.m_taken++;
    if (job.m_taken == job.count()) jobs.erase(std::find(jobs.begin(), jobs.end(), &job));
    return i;
}

void WorkerPool::Crew::drop(PieceJob& job) {
    if (job.m_taken == job.count()) return;
    jobs.erase(std::find(jobs.begin(), jobs.end(), &job));
    job.m_finished += job.count() - job.m_taken;
    job.m_taken = job.count();
}

void WorkerPool::Crew::run(std::unique_lock<std::mutex>& lock, PieceJob& job, std::size_t i) {
    lock.unlock();
    std::exception_ptr failure;
    try {
        job.run(i);
    } catch (...) {
        failure = std::current_exception();
    }
    lock.lock();
    if (failure && !job.m_failure) {
        job.m_failure = failure;
        drop(job);
    }
    // The job's thread reads the count under the lock, so the job is not
    // gone before this thread lets go of it.
    if (++job.m_finished == job.count()) finished.notify_all();
}

void WorkerPool::Crew::waitFinished(std::unique_lock<std::mutex>& lock, PieceJob& job) {
    finished.wait(lock, [&] { return job.m_finished == job.count(); });
    job.m_handed = false;
}

void WorkerPool::Crew::work() {
    std::unique_lock lock(mutex);
    for (;;) {
        handedOut.wait(lock, [this] { return stopping || !jobs.empty(); });
        // Jobs still waiting are finished by their own threads.
        if (stopping) return;
        PieceJob& job = *jobs.front();
        const std::size_t i = *take(job);
        // One worker is woken per job, and each wakes the next while pieces
        // are left: a job of short pieces, done before anyone wakes, costs
        // the other workers nothing.
        if (!jobs.empty()) handedOut.notify_one();
        run(lock, job, i);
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
        while (job.m_taken < job.count()) job.run(job.m_taken++);
        job.m_finished = job.m_taken;
        return;
    }
    Crew& crew = this->crew();
    std::unique_lock lock(crew.mutex);
    while (const auto i = crew.take(job)) crew.run(lock, job, *i);
    crew.waitFinished(lock, job);
    if (job.m_failure) std::rethrow_exception(std::exchange(job.m_failure, nullptr));
}

void WorkerPool::abandon(PieceJob& job) {
    if (!job.m_handed) {
        job.m_taken = job.m_finished = job.count();
        return;
    }
    Crew& crew = this->crew();
    std::unique_lock lock(crew.mutex);
    crew.drop(job);
    crew.waitFinished(lock, job);
}

std::size_t WorkerPool::running() {
    Crew& crew = this->crew();
    std::lock_guard lock(crew.mutex);
    return crew.threads.size();
}

}  // namespace marlwick
