#pragma once
#include <cstdint>

namespace marlwick {

// A currency amount: a signed 64-bit count of ten-thousandths
// (12.5 is units == 125000).
struct Currency {
    int64_t units = 0;

    friend constexpr bool operator==(Currency, Currency) = default;
    constexpr double toDouble() const { return static_cast<double>(units) / 10000.0; }
};

}  // namespace marlwick
