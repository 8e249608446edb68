#pragma once
// What an import writes: one record per checked line, in line order, with
// the five fixed fields (the line and its matched employee) and a field per
// mapped column, named by its mapping. Every output format writes these.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "marlwick/Tabulon.h"

namespace marlwick::importing {

enum class FieldKind {
    Line,      // the line's number as the grid shows it (lineShown), a number
    Employee,  // a field of the matched employee, text
    Text,      // a cell's text
    Amount,    // a cell's amount, a decimal number
};

struct ImportField {
    std::string name;
    FieldKind kind = FieldKind::Text;
    int32_t column = -1;        // Text and Amount: the column read
    EmpArray employee = EMPGUID;  // Employee: which field
    std::string mappedTo;       // Text and Amount: the column's mapping
};

// The fixed fields every record starts with.
inline constexpr std::size_t kFixedFieldCount = 5;

// The number the grid shows beside a row: the row index with a header line
// (which is row 0), the row index + 1 without.
int64_t lineShown(const Tabulon& grid, int32_t row);

// A field's value in a record: a text, the line's number or an amount. A
// text is viewed where the grid keeps it (Tabulon::cellText,
// Tabulon::employeeForLine): a record is read and written before the grid
// loads another file or employee list.
struct FieldValue {
    enum class Type { Text, Integer, Amount };
    Type type = Type::Text;
    std::string_view text; // Text
    int64_t integer = 0;   // Integer: the line
    Currency amount;       // Amount
    bool isNumber() const { return type != Type::Text; }
};

// A number's decimal text, appended: the integer, or the amount as
// Currency::toText writes it. Every format writes numbers in this form.
void appendNumber(std::string& out, const FieldValue& value);
// The same text written at `out`, which has room for kNumberRoom bytes;
// returns the end of what was written.
inline constexpr std::size_t kNumberRoom = 24;
char* writeNumber(char* out, const FieldValue& value);

// The text every format writes for a value: a text as it is, a number by
// appendNumber.
std::string valueText(const FieldValue& value);

using ImportRecord = std::vector<FieldValue>;

// "Line", "Employee ID", "Employee Name", "Works No", "PPS No", then every
// column not mapped to "(Ignore)" in column order. A name already taken (one
// of the five, or another column's) gets " (2)", " (3)", ... A column whose
// mapping is one of `amountFields` is read as an amount. Names are compared
// ignoring ASCII case ("gross" repeats "Gross").
std::vector<ImportField> importFields(const Tabulon& grid, const std::vector<std::string>& amountFields);

// How many rows are checked, the header line (row 0) included when it is.
std::size_t checkedLineCount(const Tabulon& grid);

ImportRecord importRecord(const Tabulon& grid, const std::vector<ImportField>& fields, int32_t row);

// The same record written over `record`: an import reads a million
// records through one, at no allocation. The line's employee is looked up
// once for all its fields.
void readRecord(const Tabulon& grid, const std::vector<ImportField>& fields, int32_t row, ImportRecord& record);

}  // namespace marlwick::importing
