#include "state/ColumnWidths.h"

#include <algorithm>

#include "support/Fault.h"

namespace marlwick {
namespace {

auto byColumn = [](const ColumnWidths::Entry& e, int32_t col) { return e.col < col; };

}  // namespace

void ColumnWidths::clear() {
    m_set.clear();
    m_before.clear();
    m_narrowest = 0;
}

void ColumnWidths::set(int32_t col, int32_t width) {
    // Widths given in column order (a saved set restored) each cost a step.
    if (width >= 1 && (m_set.empty() || m_set.back().col < col)) {
        if (m_set.empty()) m_before.assign(1, 0);
        m_set.push_back(Entry{col, width});
        m_before.push_back(m_before.back() + width);
        m_narrowest = m_set.size() == 1 ? width : std::min(m_narrowest, width);
        return;
    }
    const auto at = std::lower_bound(m_set.begin(), m_set.end(), col, byColumn);
    const bool found = at != m_set.end() && at->col == col;
    if (width < 1) {
        if (!found) return;
        m_set.erase(at);
    } else if (found) {
        if (at->width == width) return;
        at->width = width;
    } else {
        m_set.insert(at, Entry{col, width});
    }
    recount();
}

void ColumnWidths::recount() {
    m_before.assign(m_set.size() + 1, 0);
    m_narrowest = 0;
    for (std::size_t k = 0; k < m_set.size(); ++k) {
        m_before[k + 1] = m_before[k] + m_set[k].width;
        m_narrowest = k == 0 ? m_set[k].width : std::min(m_narrowest, m_set[k].width);
    }
}

int32_t ColumnWidths::width(int32_t col, int32_t uniform) const {
    const auto at = std::lower_bound(m_set.begin(), m_set.end(), col, byColumn);
    return at != m_set.end() && at->col == col ? at->width : uniform;
}

int64_t ColumnWidths::offset(int32_t col, int32_t uniform) const {
    const auto k = static_cast<std::size_t>(std::lower_bound(m_set.begin(), m_set.end(), col, byColumn) - m_set.begin());
    const int64_t before = m_set.empty() ? 0 : m_before[k];
    return (int64_t{col} - static_cast<int64_t>(k)) * uniform + before;
}

int64_t ColumnWidths::startOf(std::size_t k, int32_t uniform) const {
    return (int64_t{m_set[k].col} - static_cast<int64_t>(k)) * uniform + m_before[k];
}

int64_t ColumnWidths::columnAt(int64_t x, int32_t uniform) const {
    require(uniform > 0, "no column width");
    if (x < 0) return x / uniform;
    // The last set column starting at or before x: starts only grow with k.
    std::size_t lo = 0;
    std::size_t hi = m_set.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (startOf(mid, uniform) <= x) lo = mid + 1;
        else hi = mid;
    }
    if (lo == 0) return x / uniform;
    const Entry& e = m_set[lo - 1];
    const int64_t end = startOf(lo - 1, uniform) + e.width;
    if (x < end) return e.col;
    return int64_t{e.col} + 1 + (x - end) / uniform;
}

int32_t ColumnWidths::narrowest(int32_t uniform) const {
    return m_set.empty() ? uniform : std::min(m_narrowest, uniform);
}

}  // namespace marlwick
