#include "state/EmployeeTable.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "support/Fault.h"

namespace marlwick {

EmployeeRecords::operator std::vector<EmployeeRecord>() const {
    std::vector<EmployeeRecord> records(size());
    for (std::size_t k = 0; k < records.size(); ++k)
        for (std::size_t c = 0; c < kFields; ++c) records[k][c] = std::string(field(k, c));
    return records;
}

std::size_t EmployeeRecords::bytesHeld() const {
    return m_text.size() + m_fieldEnds.capacity() * sizeof(uint64_t);
}

EmployeeRecordsBuilder::EmployeeRecordsBuilder(std::size_t expectedRecords) {
    m_records.m_fieldEnds.reserve(expectedRecords * EmployeeRecords::kFields);
}

void EmployeeRecordsBuilder::push_back(const std::array<std::string_view, EmployeeRecords::kFields>& fields) {
    std::size_t length = 0;
    for (const std::string_view f : fields) length += f.size();
    ByteBuffer& text = m_records.m_text;
    // Compares with the room left, which cannot go below zero because m_textSize never exceeds the
    // block. A full 4096-byte block that needs 10 more grows to 8192.
    if (length > text.size() - m_textSize) {
        // Doubling keeps appending linear; finish() gives the slack back.
        text.resize(std::max({m_textSize + length, 2 * text.size(), std::size_t{4096}}));
    }
    std::vector<uint64_t>& ends = m_records.m_fieldEnds;
    for (const std::string_view f : fields) {
        // An empty view may hold a null pointer, which memcpy must not be given even for 0 bytes.
        if (!f.empty()) std::memcpy(text.data() + m_textSize, f.data(), f.size());
        m_textSize += f.size();
        ends.push_back(m_textSize);
    }
}

EmployeeRecords EmployeeRecordsBuilder::finish() {
    m_records.m_text.resize(m_textSize);
    // Together with the exchange below, this leaves the builder empty and ready for another set.
    m_textSize = 0;
    return std::exchange(m_records, EmployeeRecords());
}

bool operator==(const EmployeeRecords& a, const EmployeeRecords& b) {
    return a.m_fieldEnds == b.m_fieldEnds && a.m_text.size() == b.m_text.size() &&
           (a.m_text.empty() || std::memcmp(a.m_text.data(), b.m_text.data(), a.m_text.size()) == 0);
}

EmployeeTable::EmployeeTable(EmployeeRecords records, std::vector<int32_t> listed) {
    require(records.size() <= static_cast<std::size_t>(std::numeric_limits<int32_t>::max()), "too many employees");
    if (records.empty()) return;
    for (const int32_t k : listed)
        require(k >= 0 && static_cast<std::size_t>(k) < records.size(), "listed employee out of range");
    m_records = std::make_shared<const EmployeeRecords>(std::move(records));
    m_listed = std::move(listed);
}

bool EmployeeTable::sameAs(const EmployeeTable& other) const {
    if (exists() != other.exists()) return false;
    if (!exists()) return true;
    return m_listed == other.m_listed && (m_records == other.m_records || *m_records == *other.m_records);
}

std::string_view EmployeeTable::fieldView(int32_t employee, int32_t column) const {
    require(exists(), "no employee table");
    require(employee >= 0 && static_cast<std::size_t>(employee) < m_records->size(), "employee out of range");
    require(column >= 0 && column < static_cast<int32_t>(EmployeeRecords::kFields), "employee field out of range");
    return m_records->field(static_cast<std::size_t>(employee), static_cast<std::size_t>(column));
}

}  // namespace marlwick
