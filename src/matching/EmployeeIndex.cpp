#include "matching/EmployeeIndex.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <vector>

#include "support/Fault.h"

namespace marlwick {

EmployeeIndex::EmployeeIndex(std::shared_ptr<const EmployeeRecords> records, int32_t column)
    : m_records(std::move(records)), m_column(static_cast<std::size_t>(column)) {
    require(m_records != nullptr && column >= 0 && column < 5, "bad employee index");
    const std::size_t slots = std::bit_ceil(std::max<std::size_t>(16, 2 * m_records->size()));
    m_slots.resize(slots);
    m_mask = slots - 1;
    // The hashes first, so that each slot can be fetched from memory a few
    // records before it is written.
    constexpr std::size_t kAhead = 16;
    std::vector<uint64_t> hashes(m_records->size());
    for (std::size_t k = 0; k < hashes.size(); ++k)
        hashes[k] = std::hash<std::string_view>{}(m_records->field(k, m_column));
    for (std::size_t k = 0; k < m_records->size(); ++k) {
        if (k + kAhead < hashes.size()) __builtin_prefetch(&m_slots[slotOf(hashes[k + kAhead])], 1);
        // Only the first holder of a text goes in: later duplicates are
        // never found, as in the linear search. The texts are read from the
        // records, which the index keeps alive.
        const std::string_view text = m_records->field(k, m_column);
        const uint64_t hash = hashes[k];
        for (std::size_t s = slotOf(hash);; s = (s + 1) & m_mask) {
            Slot& slot = m_slots[s];
            if (slot.employee < 0) {
                slot.hash = hash;
                slot.employee = static_cast<int32_t>(k);
                slot.length = static_cast<uint32_t>(std::min(text.size(), std::size_t{UINT32_MAX}));
                // An empty field's view may have a null data(), which memcpy
                // and memcmp may not be given even for no bytes; the view's
                // own copy and comparison take it.
                if (text.size() <= kInline) text.copy(slot.text, text.size());
                break;
            }
            if (holds(slot, hash, text)) break;
        }
    }
}

int32_t EmployeeIndex::find(std::string_view key) const {
    const uint64_t hash = std::hash<std::string_view>{}(key);
    for (std::size_t s = slotOf(hash);; s = (s + 1) & m_mask) {
        const Slot& slot = m_slots[s];
        if (slot.employee < 0) return -1;
        if (holds(slot, hash, key)) return slot.employee;
    }
}

bool EmployeeIndex::holds(const Slot& slot, uint64_t hash, std::string_view text) const {
    if (slot.hash != hash) return false;
    if (text.size() <= kInline)
        return slot.length == text.size() && std::string_view(slot.text, text.size()) == text;
    return m_records->field(static_cast<std::size_t>(slot.employee), m_column) == text;
}

}  // namespace marlwick
