#pragma once
// Signed 32-bit arithmetic that raises a fault instead of overflowing, and the
// conversions from floating point the control uses (round half to even).
#include <cmath>
#include <cstdint>
#include <limits>

#include "support/Fault.h"

namespace marlwick {

inline int32_t checkedAdd(int32_t a, int32_t b, FaultSite where = FaultSite::here()) {
    int32_t r;
    if (__builtin_add_overflow(a, b, &r)) raiseFault("overflow", where);
    return r;
}

inline int32_t checkedSub(int32_t a, int32_t b, FaultSite where = FaultSite::here()) {
    int32_t r;
    if (__builtin_sub_overflow(a, b, &r)) raiseFault("overflow", where);
    return r;
}

inline int32_t checkedMul(int32_t a, int32_t b, FaultSite where = FaultSite::here()) {
    int32_t r;
    if (__builtin_mul_overflow(a, b, &r)) raiseFault("overflow", where);
    return r;
}

// Integer division truncating toward zero.
inline int32_t checkedDiv(int32_t a, int32_t b, FaultSite where = FaultSite::here()) {
    if (b == 0) raiseFault("division by zero", where);
    if (a == std::numeric_limits<int32_t>::min() && b == -1) raiseFault("overflow", where);
    return a / b;
}

// Narrows a wider integer to 32 bits.
inline int32_t checkedNarrow(int64_t v, FaultSite where = FaultSite::here()) {
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        raiseFault("overflow", where);
    return static_cast<int32_t>(v);
}

// To the nearest whole number, a half to the even neighbour. Worked out with
// exact operations only (floor, a comparison with the half, an exact
// remainder), so a host that changed its thread's rounding mode changes
// nothing here, as it would through std::nearbyint or std::lrint.
inline double roundHalfEven(double v) {
    double r = std::floor(v);
    if (v != r && std::isfinite(v)) {
        // v has a fraction, so |v| < 2^52 and r + 0.5 is exact.
        const double half = r + 0.5;
        if (v > half || (v == half && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    }
    return r;
}

// Floating point to 32-bit integer: nearest, a half to the even neighbour.
inline int32_t roundToInt32(double v, FaultSite where = FaultSite::here()) {
    if (!std::isfinite(v)) raiseFault("overflow", where);
    const double r = roundHalfEven(v);
    if (r < -2147483648.0 || r > 2147483647.0) raiseFault("overflow", where);
    return static_cast<int32_t>(r);
}

// Floating point to 16-bit integer, as for a 16-bit property.
inline int16_t roundToInt16(double v, FaultSite where = FaultSite::here()) {
    const int32_t r = roundToInt32(v, where);
    if (r < std::numeric_limits<int16_t>::min() || r > std::numeric_limits<int16_t>::max())
        raiseFault("overflow", where);
    return static_cast<int16_t>(r);
}

// A signed 32-bit value whose + - * / raise the same fault as checkedAdd and
// friends, so that a layout or paint step reads like its formula:
//
//     const Checked32 top = g.m_rcCells.top;
//     y = top + i * g.m_iRowHeight - 1;    // i a Checked32 too
//
// It converts to int32_t implicitly, and mixing it with a wider or unsigned
// type does not compile, so nothing narrows on the way.
class Checked32 {
public:
    constexpr Checked32(int32_t v = 0) : m_v(v) {}  // NOLINT: implicit by design
    constexpr operator int32_t() const { return m_v; }
    constexpr int32_t value() const { return m_v; }

#define MARLWICK_CHECKED32_OP(op, fn)                                                          \
    friend Checked32 operator op(Checked32 a, Checked32 b) { return fn(a.m_v, b.m_v); }       \
    friend Checked32 operator op(Checked32 a, int32_t b) { return fn(a.m_v, b); }             \
    friend Checked32 operator op(int32_t a, Checked32 b) { return fn(a, b.m_v); }             \
    Checked32& operator op##=(Checked32 b) { return *this = fn(m_v, b.m_v); }
    MARLWICK_CHECKED32_OP(+, checkedAdd)
    MARLWICK_CHECKED32_OP(-, checkedSub)
    MARLWICK_CHECKED32_OP(*, checkedMul)
    MARLWICK_CHECKED32_OP(/, checkedDiv)
#undef MARLWICK_CHECKED32_OP

private:
    int32_t m_v;
};

}  // namespace marlwick
