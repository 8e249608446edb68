#pragma once
// Signed 32-bit arithmetic that raises a fault instead of overflowing, and the
// conversions from floating point the control uses (round half to even).
#include <cmath>
#include <cstdint>
#include <limits>

#include "support/Fault.h"

namespace marlwick {

inline int32_t checkedAdd(int32_t a, int32_t b) {
    int32_t r;
    if (__builtin_add_overflow(a, b, &r)) raiseFault("overflow");
    return r;
}

inline int32_t checkedSub(int32_t a, int32_t b) {
    int32_t r;
    if (__builtin_sub_overflow(a, b, &r)) raiseFault("overflow");
    return r;
}

inline int32_t checkedMul(int32_t a, int32_t b) {
    int32_t r;
    if (__builtin_mul_overflow(a, b, &r)) raiseFault("overflow");
    return r;
}

// Integer division truncating toward zero.
inline int32_t checkedDiv(int32_t a, int32_t b) {
    if (b == 0) raiseFault("division by zero");
    if (a == std::numeric_limits<int32_t>::min() && b == -1) raiseFault("overflow");
    return a / b;
}

// Narrows a wider integer to 32 bits.
inline int32_t checkedNarrow(int64_t v) {
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        raiseFault("overflow");
    return static_cast<int32_t>(v);
}

// Floating point to 32-bit integer: nearest, a half to the even neighbour.
inline int32_t roundToInt32(double v) {
    if (!std::isfinite(v)) raiseFault("overflow");
    const double r = std::nearbyint(v);  // default rounding mode: half to even
    if (r < -2147483648.0 || r > 2147483647.0) raiseFault("overflow");
    return static_cast<int32_t>(r);
}

// Floating point to 16-bit integer, as for a 16-bit property.
inline int16_t roundToInt16(double v) {
    const int32_t r = roundToInt32(v);
    if (r < std::numeric_limits<int16_t>::min() || r > std::numeric_limits<int16_t>::max())
        raiseFault("overflow");
    return static_cast<int16_t>(r);
}

}  // namespace marlwick
