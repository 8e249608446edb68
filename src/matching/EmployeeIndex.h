#pragma once
// An index over one column of the employee table, built once per matching
// run so that matching is linear in lines plus employees. It answers exactly
// what the linear search answers: the lowest-indexed employee whose field
// equals the key exactly (case-sensitive), or -1.
//
// An open-addressing table of (hash, employee) slots, at most half full, so
// that a lookup, which runs for every line of a file, reads one or two
// adjacent slots (and, for a long text, the one field they point to). Lookups only read: any
// number of threads may look up at once.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "state/EmployeeTable.h"

namespace marlwick {

class EmployeeIndex {
public:
    // `records` must not be null; the index keeps them alive.
    EmployeeIndex(std::shared_ptr<const EmployeeRecords> records, int32_t column);

    // The records the index was built from.
    const std::shared_ptr<const EmployeeRecords>& records() const { return m_records; }

    int32_t find(std::string_view key) const;

private:
    // A text of up to kInline bytes is kept in its slot as well, so that
    // finding it reads nothing else.
    static constexpr std::size_t kInline = 16;
    struct Slot {
        uint64_t hash = 0;
        int32_t employee = -1;  // -1: empty
        uint32_t length = 0;
        char text[kInline] = {};
    };
    std::size_t slotOf(uint64_t hash) const { return static_cast<std::size_t>(hash) & m_mask; }
    bool holds(const Slot& slot, uint64_t hash, std::string_view text) const;

    std::shared_ptr<const EmployeeRecords> m_records;
    std::size_t m_column;
    std::size_t m_mask = 0;
    std::vector<Slot> m_slots;  // field text -> first employee holding it
};

}  // namespace marlwick
