#pragma once
// HandMatches: the lines whose employee a person picked in the employee list
// (a pick of nobody included), a bit a line, with their count, so that a
// match run can leave them as they are. A load forgets them all.
#include <cstdint>
#include <vector>

namespace marlwick {

class HandMatches {
public:
    bool contains(int32_t line) const {
        return line >= 0 && static_cast<std::size_t>(line) < m_bits.size() && m_bits[static_cast<std::size_t>(line)];
    }
    int32_t count() const { return m_count; }
    // Marks a line (at most 2^31 - 1) picked by hand, or no longer so.
    void set(int32_t line, bool byHand);
    void clear();

private:
    std::vector<bool> m_bits;
    int32_t m_count = 0;
};

}  // namespace marlwick
