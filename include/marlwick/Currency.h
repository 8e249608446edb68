#pragma once
#include <cstdint>
#include <string>

namespace marlwick {

// A currency amount: a signed 64-bit count of ten-thousandths
// (12.5 is units == 125000).
struct Currency {
    int64_t units = 0;

    friend constexpr bool operator==(Currency, Currency) = default;
    constexpr double toDouble() const { return static_cast<double>(units) / 10000.0; }
    // The amount's one text form, exact for every amount: a minus for a
    // negative one, the whole part, and the fewest decimals after a '.' that
    // give the amount (1320, 18.4, -0.0005), with no grouping. The dispatch
    // interface gives an amount as a String in this form.
    std::string toText() const;
};

}  // namespace marlwick
