#pragma once
// How much longer a piece of work takes on four times the input: about 4
// for work that grows with its input (a little more for n log n), about 16
// for quadratic work. Four times rather than twice keeps the two far apart
// even when the larger input no longer fits a cache the smaller one did.
// The time is the calling thread's processor time, which another process
// taking the processor does not add to; each size is timed several times
// and the best kept, and work too quick to time well is repeated until the
// smaller input takes a few milliseconds.
#include <time.h>

#include <algorithm>
#include <cstddef>
#include <functional>

namespace marlwick::test {

// `prepare(n)` makes an input of size n, untimed, and gives the work to time.
inline double growthOnFourTimesTheInput(const std::function<std::function<void()>(std::size_t)>& prepare, std::size_t n) {
    const std::function<void()> small = prepare(n);
    const std::function<void()> large = prepare(4 * n);
    auto now = [] {
        timespec t{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    auto seconds = [&](const std::function<void()>& work, int repeats) {
        const double start = now();
        for (int i = 0; i < repeats; ++i) work();
        return now() - start;
    };
    constexpr double kEnough = 0.01;
    const double once = std::max(seconds(small, 1), 1e-7);
    const int repeats = once >= kEnough ? 1 : static_cast<int>(std::min(1000.0, kEnough / once) + 1);
    // Work of a tenth of a second or more is timed once: a pause is small
    // against it, and quadratic work would take minutes.
    const int tries = once >= 0.1 ? 1 : 5;
    auto best = [&](const std::function<void()>& work) {
        double shortest = seconds(work, repeats);
        for (int i = 1; i < tries; ++i) shortest = std::min(shortest, seconds(work, repeats));
        return shortest;
    };
    const double smallTime = best(small);
    return best(large) / smallTime;
}

}  // namespace marlwick::test
