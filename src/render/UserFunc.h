#pragma once
// Geometry helpers shared by layout, painting and hit-testing.
#include <cstdint>
#include <string>

#include "platform/Geometry.h"

namespace marlwick::UserFunc {

constexpr int32_t MaxLong(int32_t a, int32_t b) { return a > b ? a : b; }
constexpr int32_t MinLong(int32_t a, int32_t b) { return a < b ? a : b; }

// Width and height of a rectangle; 0 when the subtraction overflows.
int32_t RectWidth(const Rect& r);
int32_t RectHeight(const Rect& r);

// Column letters for a column number counted from 1: A..Z, AA, AB, ...; empty
// below 1.
std::string ColumnLetters(int32_t n);

}  // namespace marlwick::UserFunc
