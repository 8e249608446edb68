#include "host/WorkState.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace marlwick::host {
namespace {

// FNV-1a, 64 bits: enough to tell two states of one grid apart.
class Hash {
public:
    void add(std::string_view bytes) {
        for (unsigned char c : bytes) {
            m_value ^= c;
            m_value *= 0x100000001b3ULL;
        }
        // The end of a field, so "ab","c" and "a","bc" differ.
        m_value ^= 0xff;
        m_value *= 0x100000001b3ULL;
    }
    uint64_t value() const { return m_value; }

private:
    uint64_t m_value = 0xcbf29ce484222325ULL;
};

}  // namespace

WorkState workState(const Tabulon& grid) {
    WorkTracker tracker;
    tracker.reset(grid);
    return tracker.state();
}

void WorkTracker::reset(const Tabulon& grid) {
    m_lines.clear();
    m_lineHashes = 0;
    m_state = WorkState{};
    m_first = grid.HasHeaders() ? 1 : 0;
    readMappings(grid);
    // Without columns there is no line to count.
    if (grid.Cols() > 0 && grid.Rows() >= 0) {
        m_lines.resize(static_cast<std::size_t>(grid.Rows()) + 1);
        for (int32_t r = 0; r <= grid.Rows(); ++r) reread(grid, r);
    }
    m_state.fingerprint = m_mappingsHash ^ m_lineHashes;
}

void WorkTracker::follow(const Tabulon& grid, const GridChanges& changes) {
    if (changes.loaded || changes.employeeList || changes.checks.all() || changes.matches.all()) return reset(grid);
    if (changes.headerLine) {
        // Only line 0 is a data line with one setting and not the other.
        if (!m_lines.empty()) count(0, -1);
        m_first = grid.HasHeaders() ? 1 : 0;
        if (!m_lines.empty()) count(0, +1);
    }
    for (const IndexSet* lines : {&changes.checks, &changes.matches})
        for (const IndexSet::Run& run : lines->runs())
            for (int64_t r = run.first; r <= run.last && r < static_cast<int64_t>(m_lines.size()); ++r)
                if (r >= 0) reread(grid, static_cast<int32_t>(r));
    if (!changes.mappings.empty()) readMappings(grid);
    m_state.fingerprint = m_mappingsHash ^ m_lineHashes;
}

void WorkTracker::reread(const Tabulon& grid, int32_t row) {
    Line& line = m_lines[static_cast<std::size_t>(row)];
    count(row, -1);
    m_lineHashes ^= line.hash;
    const Variant id = grid.GetEmployeeDataForLine(row, EMPGUID);
    const std::string* text = id.asString();
    line.checked = grid.GetChecked(row);
    line.matched = text && !text->empty();
    Hash hash;
    hash.add(std::to_string(row));
    hash.add(line.checked ? "1" : "0");
    hash.add(line.matched ? std::string_view(*text) : std::string_view());
    line.hash = hash.value();
    line.read = true;
    m_lineHashes ^= line.hash;
    count(row, +1);
}

// Adds (sign 1) or takes out (-1) what a line counts for; a line not read
// yet counts for nothing (and its hash is 0, which XOR takes out as nothing).
void WorkTracker::count(int32_t row, int64_t sign) {
    const Line& line = m_lines[static_cast<std::size_t>(row)];
    if (!line.read) return;
    const bool data = row >= m_first;
    m_state.lines += sign * data;
    // The header line counts for nothing, even checked (as it stays when
    // the header line is turned on after the load).
    m_state.checked += sign * (line.checked && data);
    m_state.matched += sign * (line.matched && data);
    m_state.checkedUnmatched += sign * (line.checked && !line.matched && data);
}

void WorkTracker::readMappings(const Tabulon& grid) {
    Hash hash;
    hash.add(grid.GetAllFieldMappings());
    m_mappingsHash = hash.value();
}

std::string workCountsText(const WorkState& state) {
    return std::to_string(state.checked) + " checked, " + std::to_string(state.matched) + " matched, " +
           std::to_string(state.checkedUnmatched) + " checked with no employee";
}

std::string sameFieldText(const Tabulon& grid) {
    std::vector<std::pair<std::string, int>> fields;  // each mapped field and its columns, first seen first
    for (int32_t c = 0; c < grid.Cols(); ++c) {
        const std::string field = grid.GetFieldMappingForCol(Variant(c));
        if (field.empty() || field == "(Ignore)") continue;
        auto it = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == field; });
        if (it == fields.end()) fields.emplace_back(field, 1);
        else ++it->second;
    }
    std::string text;
    for (const auto& [field, columns] : fields)
        if (columns > 1) text += "; " + std::to_string(columns) + " columns mapped to " + field;
    return text;
}

}  // namespace marlwick::host
