#pragma once
// Work split into pieces run on threads of their own, for the loader's passes
// and the matching's keys: the standard library's threads, started per call
// (a load or a matching run lasts far longer than starting a few threads).
#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace marlwick {

// The threads a setting of `workers` stands for: the setting itself, or one
// per hardware thread when it is 0; at least 1.
inline unsigned workerCount(unsigned workers) {
    return workers > 0 ? workers : std::max(1u, std::thread::hardware_concurrency());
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

// Piece i of `count` nearly equal pieces of [0, n): its first index.
inline std::size_t pieceBegin(std::size_t n, std::size_t count, std::size_t i) {
    return n / count * i + n % count * i / count;
}

}  // namespace marlwick
