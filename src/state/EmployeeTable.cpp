#include "state/EmployeeTable.h"

#include <limits>

#include "support/Fault.h"

namespace marlwick {

EmployeeTable::EmployeeTable(EmployeeRecords records) {
    require(records.size() <= static_cast<std::size_t>(std::numeric_limits<int32_t>::max()), "too many employees");
    if (!records.empty()) m_records = std::make_shared<const EmployeeRecords>(std::move(records));
}

const std::string& EmployeeTable::field(int32_t employee, int32_t column) const {
    require(exists(), "no employee table");
    require(employee >= 0 && static_cast<std::size_t>(employee) < m_records->size(), "employee out of range");
    require(column >= 0 && column < 5, "employee field out of range");
    return (*m_records)[static_cast<std::size_t>(employee)][static_cast<std::size_t>(column)];
}

}  // namespace marlwick
