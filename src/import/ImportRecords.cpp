#include "marlwick/ImportRecords.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <unordered_map>
#include <unordered_set>

namespace marlwick::importing {
namespace {

std::string folded(std::string name) {
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}

}  // namespace

std::vector<ImportField> importFields(const Tabulon& grid, const std::vector<std::string>& amountFields) {
    std::vector<ImportField> fields = {
        {"Line", FieldKind::Line, -1, EMPGUID, {}},
        {"Employee ID", FieldKind::Employee, -1, EMPGUID, {}},
        {"Employee Name", FieldKind::Employee, -1, EmpName, {}},
        {"Works No", FieldKind::Employee, -1, EMPWorks, {}},
        {"PPS No", FieldKind::Employee, -1, EmpPPS, {}},
    };
    // Names are told apart ignoring ASCII case, as SQLite tells its column
    // names apart, so every format gets the same names.
    std::unordered_set<std::string> taken;
    for (const ImportField& f : fields) taken.insert(folded(f.name));
    // The number each repeated name tries next: names are only ever added,
    // so every lower number was taken when this name last had one, and is
    // still. Without it, column k of one name would try k numbers.
    std::unordered_map<std::string, int> nextNumber;
    const std::unordered_set<std::string_view> amounts(amountFields.begin(), amountFields.end());
    for (int32_t c = 0; c < grid.Cols(); ++c) {
        const std::string mapping = grid.GetFieldMappingForCol(Variant(c));
        if (mapping == "(Ignore)" || mapping.empty()) continue;
        std::string name = mapping;
        if (taken.contains(folded(name))) {
            int& n = nextNumber.try_emplace(folded(mapping), 2).first->second;
            do name = mapping + " (" + std::to_string(n++) + ")";
            while (taken.contains(folded(name)));
        }
        taken.insert(folded(name));
        const bool amount = amounts.contains(mapping);
        fields.push_back({name, amount ? FieldKind::Amount : FieldKind::Text, c, EMPGUID, mapping});
    }
    return fields;
}

int64_t lineShown(const Tabulon& grid, int32_t row) { return grid.HasHeaders() ? row : int64_t{row} + 1; }

std::size_t checkedLineCount(const Tabulon& grid) {
    std::size_t count = 0;
    for (int32_t r = 0; r <= grid.Rows(); ++r) count += grid.GetChecked(r) ? 1 : 0;
    return count;
}

ImportRecord importRecord(const Tabulon& grid, const std::vector<ImportField>& fields, int32_t row) {
    ImportRecord record;
    readRecord(grid, fields, row, record);
    return record;
}

char* writeNumber(char* out, const FieldValue& value) {
    // At most 20 bytes: a minus, 19 digits; or a minus, 15 digits, a point
    // and 4 decimals.
    char* const limit = out + kNumberRoom;
    if (value.type == FieldValue::Type::Integer) return std::to_chars(out, limit, value.integer).ptr;
    // Whole part, then the fewest of the four decimals that give the
    // amount; unsigned, so the most negative amount has a magnitude.
    const int64_t units = value.amount.units;
    const uint64_t magnitude = units < 0 ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
    if (units < 0) *out++ = '-';
    out = std::to_chars(out, limit, magnitude / 10000).ptr;
    if (uint64_t fraction = magnitude % 10000; fraction != 0) {
        *out++ = '.';
        for (uint64_t scale = 1000; fraction != 0; scale /= 10) {
            *out++ = static_cast<char>('0' + fraction / scale);
            fraction %= scale;
        }
    }
    return out;
}

void appendNumber(std::string& out, const FieldValue& value) {
    char digits[kNumberRoom];
    out.append(digits, writeNumber(digits, value));
}

std::string valueText(const FieldValue& value) {
    if (!value.isNumber()) return std::string(value.text);
    std::string text;
    appendNumber(text, value);
    return text;
}

void readRecord(const Tabulon& grid, const std::vector<ImportField>& fields, int32_t row, ImportRecord& record) {
    record.resize(fields.size());
    std::array<std::string_view, 5> employee{};
    if (std::any_of(fields.begin(), fields.end(), [](const ImportField& f) { return f.kind == FieldKind::Employee; }))
        employee = grid.employeeForLine(row);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const ImportField& f = fields[i];
        FieldValue& out = record[i];
        switch (f.kind) {
        case FieldKind::Line:
            out.type = FieldValue::Type::Integer;
            out.integer = lineShown(grid, row);
            break;
        case FieldKind::Employee:
            out.type = FieldValue::Type::Text;
            out.text = f.employee >= 0 && static_cast<std::size_t>(f.employee) < employee.size()
                           ? employee[static_cast<std::size_t>(f.employee)]
                           : std::string_view();
            break;
        case FieldKind::Text:
            out.type = FieldValue::Type::Text;
            out.text = grid.cellText(row, f.column);
            break;
        case FieldKind::Amount:
            out.type = FieldValue::Type::Amount;
            out.amount = grid.GetCellValue(row, f.column);
            break;
        }
    }
}

}  // namespace marlwick::importing
