#include "marlwick/GridChanges.h"

#include <algorithm>

namespace marlwick {

bool IndexSet::contains(int32_t index) const {
    if (m_all) return true;
    const auto after = std::upper_bound(m_runs.begin(), m_runs.end(), index,
                                        [](int32_t i, const Run& r) { return i < r.first; });
    return after != m_runs.begin() && index <= std::prev(after)->last;
}

// Lines are mostly added in order (a bulk check, a matching run), so the
// last run is tried first; the rest is a merge over at most kMaxRuns runs.
void IndexSet::add(int32_t first, int32_t last) {
    if (m_all || last < first) return;
    // Touching runs join: [1, 3] and [4, 6] are [1, 6].
    const auto touches = [](const Run& r, int64_t from, int64_t to) { return from <= int64_t{r.last} + 1 && to + 1 >= r.first; };
    if (!m_runs.empty() && first >= m_runs.back().first) {
        Run& back = m_runs.back();
        if (touches(back, first, last)) {
            back.last = std::max(back.last, last);
            return;
        }
    }
    // The first run not wholly before the new one.
    auto from = std::find_if(m_runs.begin(), m_runs.end(), [&](const Run& r) { return int64_t{r.last} + 1 >= first; });
    auto to = from;
    Run joined{first, last};
    while (to != m_runs.end() && touches(*to, joined.first, joined.last)) {
        joined.first = std::min(joined.first, to->first);
        joined.last = std::max(joined.last, to->last);
        ++to;
    }
    m_runs.insert(m_runs.erase(from, to), joined);
    if (m_runs.size() > kMaxRuns) addAll();
}

void IndexSet::addAll() {
    m_all = true;
    m_runs.clear();
}

void IndexSet::add(const IndexSet& other) {
    if (other.m_all) addAll();
    for (const Run& r : other.m_runs) add(r.first, r.last);
}

bool GridChanges::empty() const {
    return checks.empty() && mappings.empty() && matches.empty() && widths.empty() && !currentCell && !loaded &&
           !headerLine && !fieldList && !employeeList;
}

void GridChanges::add(const GridChanges& other) {
    checks.add(other.checks);
    mappings.add(other.mappings);
    matches.add(other.matches);
    matchedByHand = matchedByHand || other.matchedByHand;
    matchedByRun = matchedByRun || other.matchedByRun;
    widths.add(other.widths);
    currentCell = currentCell || other.currentCell;
    loaded = loaded || other.loaded;
    headerLine = headerLine || other.headerLine;
    fieldList = fieldList || other.fieldList;
    employeeList = employeeList || other.employeeList;
}

}  // namespace marlwick
