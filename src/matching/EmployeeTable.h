#pragma once
// The employee table: one record per line of the employee-list string, five
// fields each, indexed by EmpArray. An empty table means no table.
#include <array>
#include <string>
#include <vector>

namespace marlwick {

using EmployeeRecord = std::array<std::string, 5>;
using EmployeeTable = std::vector<EmployeeRecord>;

}  // namespace marlwick
