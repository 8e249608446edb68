#pragma once
// Geometry value types. Rectangles are half-open: a point is inside when
// left <= x < right and top <= y < bottom. The 32-bit left, top, right,
// bottom layout is the one drawing calls take.
#include <cstdint>

#include "support/Checked.h"

namespace marlwick {

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    friend constexpr bool operator==(Point, Point) = default;
};

struct Size {
    int32_t width = 0;
    int32_t height = 0;
    friend constexpr bool operator==(Size, Size) = default;
};

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    friend constexpr bool operator==(const Rect&, const Rect&) = default;

    constexpr bool contains(Point p) const {
        return left <= p.x && p.x < right && top <= p.y && p.y < bottom;
    }
    // Width and height widened, so they cannot overflow.
    constexpr int64_t width64() const { return int64_t{right} - left; }
    constexpr int64_t height64() const { return int64_t{bottom} - top; }
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }

    // The same rectangle moved by (dx, dy). Raises a fault when an edge
    // would pass 32 bits.
    Rect translated(int32_t dx, int32_t dy) const {
        return {checkedAdd(left, dx), checkedAdd(top, dy), checkedAdd(right, dx), checkedAdd(bottom, dy)};
    }
    // Each edge moved inwards by its amount (outwards for a negative one).
    // Raises a fault when an edge would pass 32 bits.
    Rect inset(int32_t l, int32_t t, int32_t r, int32_t b) const {
        return {checkedAdd(left, l), checkedAdd(top, t), checkedSub(right, r), checkedSub(bottom, b)};
    }
};

}  // namespace marlwick
