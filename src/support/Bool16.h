#pragma once
// The control stores its booleans as 16-bit values: true = -1, false = 0.
#include <cstdint>

namespace marlwick {

using Bool16 = int16_t;
inline constexpr Bool16 kTrue = -1;
inline constexpr Bool16 kFalse = 0;

constexpr Bool16 toBool16(bool b) { return b ? kTrue : kFalse; }

}  // namespace marlwick
