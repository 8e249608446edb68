#pragma once
// What an import writes: one record per checked line, in line order, with
// the five fixed fields (the line and its matched employee) and a field per
// mapped column, named by its mapping. Every output format writes these.
#include <cstdint>
#include <string>
#include <vector>

#include "marlwick/Tabulon.h"

namespace marlwick::importing {

enum class FieldKind {
    Line,      // the row index, a number
    Employee,  // a field of the matched employee, text
    Text,      // a cell's text
    Amount,    // a cell's amount, a decimal number
};

struct ImportField {
    std::string name;
    FieldKind kind = FieldKind::Text;
    int32_t column = -1;        // Text and Amount: the column read
    EmpArray employee = EMPGUID;  // Employee: which field
};

struct FieldValue {
    std::string text;  // numbers already as decimals
    bool number = false;
};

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

}  // namespace marlwick::importing
