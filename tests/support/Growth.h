#pragma once
// How much longer a piece of work takes on twice the input: about 2 for
// work that grows with its input (or n log n), about 4 for quadratic work.
// Each size is timed several times and the best time kept, so the pauses of
// a loaded machine fall out; work too quick to time well is repeated until
// the smaller input takes a few milliseconds.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>

namespace marlwick::test {

// `prepare(n)` makes an input of size n, untimed, and gives the work to time.
inline double growthOnTwiceTheInput(const std::function<std::function<void()>(std::size_t)>& prepare, std::size_t n) {
    using Clock = std::chrono::steady_clock;
    const std::function<void()> small = prepare(n);
    const std::function<void()> large = prepare(2 * n);
    auto seconds = [](const std::function<void()>& work, int repeats) {
        const auto start = Clock::now();
        for (int i = 0; i < repeats; ++i) work();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    constexpr double kEnough = 0.005;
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
