#pragma once
// An index over one column of the employee table, built once per matching
// run so that matching is linear in lines plus employees. It answers exactly
// what the linear search answers: the lowest-indexed employee whose field
// equals the key exactly (case-sensitive), or -1.
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>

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
    std::shared_ptr<const EmployeeRecords> m_records;
    std::unordered_map<std::string_view, int32_t> m_first;  // field text -> first employee holding it
};

}  // namespace marlwick
