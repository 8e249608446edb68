#include "host/WorkState.h"

#include <string_view>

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
    WorkState state;
    Hash hash;
    hash.add(grid.GetAllFieldMappings());
    if (grid.Cols() == 0) {
        state.fingerprint = hash.value();
        return state;
    }
    const int32_t first = grid.HasHeaders() ? 1 : 0;
    for (int32_t r = 0; r <= grid.Rows(); ++r) {
        const bool checked = grid.GetChecked(r);
        const Variant id = grid.GetEmployeeDataForLine(r, EMPGUID);
        const std::string* text = id.asString();
        const bool matched = text && !text->empty();
        hash.add(checked ? "1" : "0");
        hash.add(matched ? std::string_view(*text) : std::string_view());
        if (r >= first) ++state.lines;
        state.checked += checked;
        state.matched += matched && r >= first;
        state.checkedUnmatched += checked && !matched;
    }
    state.fingerprint = hash.value();
    return state;
}

std::string workCountsText(const WorkState& state) {
    return std::to_string(state.checked) + " checked, " + std::to_string(state.matched) + " matched, " +
           std::to_string(state.checkedUnmatched) + " checked with no employee";
}

}  // namespace marlwick::host
