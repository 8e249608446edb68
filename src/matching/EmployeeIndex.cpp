#include "matching/EmployeeIndex.h"

#include "support/Fault.h"

namespace marlwick {

EmployeeIndex::EmployeeIndex(std::shared_ptr<const EmployeeRecords> records, int32_t column)
    : m_records(std::move(records)) {
    require(m_records != nullptr && column >= 0 && column < 5, "bad employee index");
    m_first.reserve(m_records->size());
    for (std::size_t k = 0; k < m_records->size(); ++k) {
        // try_emplace keeps the first holder of a text: later duplicates are
        // never found, as in the linear search. The views point into the
        // records, which the index keeps alive.
        m_first.try_emplace(m_records->field(k, static_cast<std::size_t>(column)), static_cast<int32_t>(k));
    }
}

int32_t EmployeeIndex::find(std::string_view key) const {
    const auto it = m_first.find(key);
    return it == m_first.end() ? -1 : it->second;
}

}  // namespace marlwick
