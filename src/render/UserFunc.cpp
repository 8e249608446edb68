/*
 * Measures rectangles without overflowing and turns column numbers into letters, built from the
 * last letter back.
 */
#include "render/UserFunc.h"

#include <algorithm>

namespace marlwick::UserFunc {

int32_t RectWidth(const Rect& r) {
    int32_t w;
    return __builtin_sub_overflow(r.right, r.left, &w) ? 0 : w;
}

int32_t RectHeight(const Rect& r) {
    int32_t h;
    return __builtin_sub_overflow(r.bottom, r.top, &h) ? 0 : h;
}

std::string ColumnLetters(int32_t n) {
    std::string letters;
    while (n >= 1) {
        const int32_t r = n % 26;
        if (r != 0) {
            letters.push_back(static_cast<char>(64 + r));
        } else {
            // Remainder 0 means Z and borrows one: 52 gives Z, then 51 / 26 = 1 gives A, so AZ.
            letters.push_back('Z');
            n -= 1;
        }
        n /= 26;
    }
    std::reverse(letters.begin(), letters.end());
    return letters;
}

}  // namespace marlwick::UserFunc
