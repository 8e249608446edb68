#pragma once
// Work split into pieces run on threads of their own, for the loader's passes
// and the matching's keys: the standard library's threads, started per call
// (a load or a matching run lasts far longer than starting a few threads).
#include <sched.h>

#include <algorithm>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace marlwick {

// The hardware threads this process may run on: those of its CPU affinity
// (a container or `taskset` limits them) and no more than the machine has;
// at least 1. More workers than that would only take turns on the same cores.
inline unsigned machineThreads() {
    unsigned count = std::thread::hardware_concurrency();
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        const auto usable = static_cast<unsigned>(CPU_COUNT(&allowed));
        if (count == 0 || (usable > 0 && usable < count)) count = usable;
    }
    return std::max(1u, count);
}

// The threads a setting of `workers` stands for: the setting itself, or one
// per hardware thread this process may use when it is 0; at least 1.
inline unsigned workerCount(unsigned workers) {
    return workers > 0 ? workers : machineThreads();
}

// Runs work(i) for every piece i < count, piece 0 on the calling thread and
// every other on a thread of its own (on the calling thread as well when no
// thread can be started), and returns once all are done. The work must
// touch only what the caller set aside for it, never the control.
template <class Work>
void runPieces(std::size_t count, const Work& work) {
    std::vector<std::thread> threads;
    threads.reserve(count > 0 ? count - 1 : 0);
    for (std::size_t i = 1; i < count; ++i) {
        try {
            threads.emplace_back([&work, i] { work(i); });
        } catch (const std::system_error&) {
            work(i);
        }
    }
    if (count > 0) work(0);
    for (auto& thread : threads) thread.join();
}

// Work beside the pieces: run on a thread of its own from construction (on
// the constructing thread when none can be started, or not at all when
// `wanted` is false) until finish(), which throws what the work threw. The
// destructor waits for it too.
class SideWork {
public:
    template <class Work>
    SideWork(Work work, bool wanted) {
        if (!wanted) return;
        auto run = [this, work] {
            try {
                work();
            } catch (...) {
                m_failed = std::current_exception();
            }
        };
        try {
            m_thread = std::thread(run);
        } catch (const std::system_error&) {
            run();
        }
    }
    SideWork(const SideWork&) = delete;
    SideWork& operator=(const SideWork&) = delete;
    ~SideWork() {
        if (m_thread.joinable()) m_thread.join();
    }
    void finish() {
        if (m_thread.joinable()) m_thread.join();
        if (m_failed) std::rethrow_exception(std::exchange(m_failed, nullptr));
    }

private:
    std::thread m_thread;
    std::exception_ptr m_failed;
};

// Piece i of `count` nearly equal pieces of [0, n): its first index.
inline std::size_t pieceBegin(std::size_t n, std::size_t count, std::size_t i) {
    return n / count * i + n % count * i / count;
}

}  // namespace marlwick
