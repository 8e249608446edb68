#include "state/HandMatches.h"

namespace marlwick {

void HandMatches::set(int32_t line, bool byHand) {
    if (line < 0 || contains(line) == byHand) return;
    const auto at = static_cast<std::size_t>(line);
    if (at >= m_bits.size()) m_bits.resize(at + 1, false);
    m_bits[at] = byHand;
    m_count += byHand ? 1 : -1;
}

void HandMatches::clear() {
    m_bits.clear();
    m_bits.shrink_to_fit();
    m_count = 0;
}

}  // namespace marlwick
