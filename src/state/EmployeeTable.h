#pragma once
// The employee table: one record per line of the employee-list string, five
// fields each, indexed by EmpArray. A default-constructed table is no table:
// every read of it fails.
//
// The records are shared and never change once built: SetEmpList replaces the
// table as a whole. Whoever needs them to outlive a replacement (a matching
// run that lets messages run, which may load a new list) holds `records()`;
// comparing it with the current one tells whether the table was replaced.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace marlwick {

using EmployeeRecord = std::array<std::string, 5>;
using EmployeeRecords = std::vector<EmployeeRecord>;

class EmployeeTable {
public:
    EmployeeTable() = default;
    // A table of these records; no records gives no table.
    explicit EmployeeTable(EmployeeRecords records);

    bool exists() const { return m_records != nullptr; }
    // Highest employee index, -1 without a table.
    int32_t lastIndex() const { return exists() ? static_cast<int32_t>(m_records->size()) - 1 : -1; }

    // Field `column` of employee `employee`; a fault without a table or for an
    // index outside it.
    const std::string& field(int32_t employee, int32_t column) const;

    const std::shared_ptr<const EmployeeRecords>& records() const { return m_records; }

private:
    std::shared_ptr<const EmployeeRecords> m_records;
};

}  // namespace marlwick
