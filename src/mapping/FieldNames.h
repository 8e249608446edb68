#pragma once
// Mapping names with a meaning of their own. Mapping names are compared
// exactly, case-sensitive, wherever they are compared.
#include <string_view>

namespace marlwick {

// The column is not imported.
inline constexpr std::string_view kIgnoreField = "(Ignore)";

// The key columns lines are matched to employees by.
inline constexpr std::string_view kWorksNoField = "Works No";
inline constexpr std::string_view kEmployeeNameField = "Employee Name";
inline constexpr std::string_view kPpsNoField = "PPS No";

// A key field's name: choosing it for a column matches the lines again.
inline bool isKeyField(std::string_view name) {
    return name == kEmployeeNameField || name == kPpsNoField || name == kWorksNoField;
}

}  // namespace marlwick
