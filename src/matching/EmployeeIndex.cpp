#include "matching/EmployeeIndex.h"

#include "support/Fault.h"

namespace marlwick {

EmployeeIndex::EmployeeIndex(std::shared_ptr<const EmployeeRecords> records, int32_t column)
    : m_records(std::move(records)) {
    require(m_records != nullptr && column >= 0 && column < 5, "bad employee index");
    m_first.reserve(m_records->size());
    int32_t k = 0;
    for (const EmployeeRecord& record : *m_records) {
        // try_emplace keeps the first holder of a text: later duplicates are
        // never found, as in the linear search.
        m_first.try_emplace(record[static_cast<std::size_t>(column)], k);
        ++k;
    }
}

int32_t EmployeeIndex::find(std::string_view key) const {
    const auto it = m_first.find(key);
    return it == m_first.end() ? -1 : it->second;
}

}  // namespace marlwick
