#pragma once
// Orders for PiecesInOrder that threads seldom run pieces in.
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "parallel/ParallelWork.h"

namespace marlwick::test {

// The last piece first.
inline std::vector<std::size_t> backwards(std::size_t count) {
    std::vector<std::size_t> order(count);
    std::iota(order.rbegin(), order.rend(), std::size_t{0});
    return order;
}

// Shuffled afresh for every call, the same calls after the same seed.
inline PiecesInOrder::Order shuffled(uint64_t seed) {
    return [rng = std::mt19937_64(seed)](std::size_t count) mutable {
        std::vector<std::size_t> order(count);
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::shuffle(order.begin(), order.end(), rng);
        return order;
    };
}

}  // namespace marlwick::test
