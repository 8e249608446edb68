#pragma once
// The employee table: one record per line of the employee-list string, five
// fields each, indexed by EmpArray. A default-constructed table is no table:
// every read of it fails.
//
// The records are shared and never change once built: SetEmpList replaces the
// table as a whole. Whoever needs them to outlive a replacement (a matching
// run that lets messages run, which may load a new list) holds `records()`;
// comparing it with the current one tells whether the table was replaced.
//
// The records are packed as the cell table is: all field texts end to end in
// one block of bytes and one 8-byte end offset per field, so a record costs
// 40 bytes besides its text (a list of millions of empty lines stays small).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/ByteBuffer.h"

namespace marlwick {

// One record written out, field by field.
using EmployeeRecord = std::array<std::string, 5>;

// The packed records of a table. Built by EmployeeRecordsBuilder only.
class EmployeeRecords {
public:
    static constexpr std::size_t kFields = 5;

    EmployeeRecords() = default;

    std::size_t size() const { return m_fieldEnds.size() / kFields; }
    bool empty() const { return m_fieldEnds.empty(); }

    // Field `column` of record `record`, unchecked like a vector's element.
    std::string_view field(std::size_t record, std::size_t column) const {
        const std::size_t f = record * kFields + column;
        const uint64_t begin = f == 0 ? 0 : m_fieldEnds[f - 1];
        return {m_text.data() + begin, static_cast<std::size_t>(m_fieldEnds[f] - begin)};
    }

    // The records written out (a copy). Implicit, so the records read as
    // the plain records they stand for wherever those are expected.
    operator std::vector<EmployeeRecord>() const;

    // Bytes held, for memory accounting.
    std::size_t bytesHeld() const;

    // The same fields, record by record.
    friend bool operator==(const EmployeeRecords& a, const EmployeeRecords& b);

private:
    friend class EmployeeRecordsBuilder;

    ByteBuffer m_text;                 // every field's text, record by record
    std::vector<uint64_t> m_fieldEnds;  // end offset in m_text of each field, five per record
};

// Appends records to packed storage. Text grows geometrically and is cut to
// its size at the end; the offsets are reserved up front when the number of
// records is known, so the table holds no slack.
class EmployeeRecordsBuilder {
public:
    // `expectedRecords` reserves that many records' offsets.
    explicit EmployeeRecordsBuilder(std::size_t expectedRecords = 0);

    // Appends a record of these five fields.
    void push_back(const std::array<std::string_view, EmployeeRecords::kFields>& fields);
    std::size_t size() const { return m_records.size(); }

    // The records appended; the builder is empty afterwards.
    EmployeeRecords finish();

private:
    EmployeeRecords m_records;
    std::size_t m_textSize = 0;  // bytes of m_records.m_text in use
};

// The table and the employees the employee list offers (List2's items):
// those whose line has a name field, in line order. The two are installed
// together, so the list never names an employee the table does not hold.
class EmployeeTable {
public:
    EmployeeTable() = default;
    // A table of these records; no records gives no table (and no list).
    explicit EmployeeTable(EmployeeRecords records, std::vector<int32_t> listed = {});

    bool exists() const { return m_records != nullptr; }
    // Highest employee index, -1 without a table.
    int32_t lastIndex() const { return exists() ? static_cast<int32_t>(m_records->size()) - 1 : -1; }

    // Field `column` of employee `employee`; a fault without a table or for an
    // index outside it. `field` returns a copy; `fieldView` views the packed
    // text, which lives as long as `records()` does.
    std::string field(int32_t employee, int32_t column) const { return std::string(fieldView(employee, column)); }
    std::string_view fieldView(int32_t employee, int32_t column) const;

    const std::shared_ptr<const EmployeeRecords>& records() const { return m_records; }
    // The employees listed, by index, in the list's order.
    const std::vector<int32_t>& listed() const { return m_listed; }

    // The same records and list (a table is not the same as no table).
    bool sameAs(const EmployeeTable& other) const;

private:
    std::shared_ptr<const EmployeeRecords> m_records;
    std::vector<int32_t> m_listed;
};

}  // namespace marlwick
