#include "platform/controls/ScrollBar.h"

#include <algorithm>
#include <limits>

#include "support/Checked.h"
#include "support/Fault.h"

namespace marlwick {
namespace {

int16_t checked16(int32_t v) {
    require(v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max(), "overflow");
    return static_cast<int16_t>(v);
}

}  // namespace

ScrollBar::ScrollBar(ScrollOrientation orientation) : m_orientation(orientation) {
    // Designed thickness: a vertical bar is 18 wide, a horizontal one 18 high.
    m_rect = orientation == ScrollOrientation::Vertical ? Rect{0, 0, kThickness, 100} : Rect{0, 0, 100, kThickness};
}

void ScrollBar::Min(int32_t value) {
    m_min = checked16(value);
    clampValue();
}

void ScrollBar::Max(int32_t value) {
    m_max = checked16(value);
    clampValue();
}

void ScrollBar::Value(int32_t value) {
    const int16_t v = checked16(value);
    // Max may lie below Min (a reversed bar); the range is between the two.
    require(v >= std::min(m_min, m_max) && v <= std::max(m_min, m_max), "value outside the range");
    setValue(v);
}

void ScrollBar::clampValue() {
    setValue(std::clamp(m_value, std::min(m_min, m_max), std::max(m_min, m_max)));
}

void ScrollBar::setValue(int16_t value) {
    if (value == m_value) return;
    m_value = value;
    if (onChange) onChange();
}

void ScrollBar::Left(int32_t value) {
    const int32_t right = checkedAdd(value, Width());
    m_rect.left = value;
    m_rect.right = right;
}

void ScrollBar::Top(int32_t value) {
    const int32_t bottom = checkedAdd(value, Height());
    m_rect.top = value;
    m_rect.bottom = bottom;
}

void ScrollBar::Width(int32_t value) {
    require(value >= 0, "negative width");
    m_rect.right = checkedAdd(m_rect.left, value);
}

void ScrollBar::Height(int32_t value) {
    require(value >= 0, "negative height");
    m_rect.bottom = checkedAdd(m_rect.top, value);
}

}  // namespace marlwick
