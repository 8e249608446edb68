// Differential fuzzer of matching: an employee list (SetEmpList), a small
// file whose columns are mapped to the key fields, and MatchWith for every
// key. MatchUp finds each line's employee through an index over the key
// column; for every line that must be what the plain search gives,
// FindBy(the line's key cell, the key's employee column) + 1 (for the name
// key, FindBy of the cell's text by EmpNameKey). Independently of both, the
// list is also read here by its rules, and the employee each line reads back
// must be that record: so SetEmpList's table, FindBy and MatchUp are each
// checked against something that is not themselves.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzInputs.h"
#include "ScratchFolder.h"
#include "control/TabulonAccess.h"
#include "marlwick/HeadlessHost.h"
#include "marlwick/TextEncoding.h"
#include "state/GridState.h"

namespace {

using namespace marlwick;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "matching: %s\n", what.c_str());
    std::abort();
}

const std::string& scratchFile() {
    static const std::string path = marlwick::fuzz::scratchPath("matching.txt");
    return path;
}

std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    if (text.empty()) return parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + separator.size();
    }
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The employee list as its rules read it: text by the file's rule, quotes
// dropped, a record per CR LF line, its first four tab-separated fields with
// the spaces around them trimmed; nothing at all when nothing is left once
// the quotes are gone.
std::vector<std::vector<std::string>> readEmployees(const std::string& list) {
    std::string bytes = list;
    decodeText(bytes);
    std::string text;
    for (const char c : bytes)
        if (c != '"') text += c;
    std::vector<std::vector<std::string>> records;
    for (const std::string_view line : split(text, "\r\n")) {
        std::vector<std::string>& record = records.emplace_back(4);
        const auto fields = split(line, "\t");
        for (std::size_t f = 0; f < fields.size() && f < 4; ++f) record[f] = std::string(trimmed(fields[f]));
    }
    return records;
}

struct Key {
    int32_t matchWith;
    const char* field;  // the mapping name that marks the key column
    EmpArray column;    // the employee field the cells are compared with
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    // The light sibling paints next to nothing: its matches are what it is for.
    HeadlessHost host(fuzz::deepOrLight(300, 16), fuzz::deepOrLight(200, 16));
    Tabulon& grid = host.control();
    GridState& state = TabulonAccess::state(grid);

    const std::string list = fuzz::employeeList(in, fuzz::deepOrLight<std::size_t>(200, 20));
    grid.SetEmpList(list);
    const auto employees = readEmployees(list);

    // A small file whose cells are mostly some employee's value.
    const int columns = in.ConsumeIntegralInRange(1, 6);
    const std::size_t lines = in.ConsumeIntegralInRange<std::size_t>(0, fuzz::deepOrLight(40, 8));
    const std::string file = fuzz::delimitedFile(in, lines, columns, '\t', [&](int c) {
        const int field = in.ConsumeIntegralInRange(0, 4);
        if (!employees.empty() && field < 4 && in.ConsumeBool())
            return fuzz::cellFrom(in, employees[in.ConsumeIntegralInRange<std::size_t>(0, employees.size() - 1)][field]);
        return fuzz::cellFrom(in, fuzz::someEmployeeValue(in, c % 4));
    });
    {
        std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
        out.write(file.data(), static_cast<std::streamsize>(file.size()));
    }
    if (!grid.OpenFile(scratchFile(), eTabFormat)) fail("a small regular file did not load");
    grid.HasHeaders(in.ConsumeBool());

    // Each column mapped to a key field, another name or nothing; a key may
    // be mapped twice (the first column wins) or to a column past the last.
    static const char* const kNames[] = {"Works No", "Employee Name", "PPS No", "(Ignore)", "", "Amount", "works no"};
    std::string mappings;
    const int mapped = in.ConsumeIntegralInRange(1, columns + 2);
    for (int c = 0; c < mapped; ++c) mappings += (c ? "\t" : "") + std::string(kNames[in.ConsumeIntegralInRange(0, 6)]);
    grid.SetAllFieldMappings(mappings);
    const auto mappingNames = split(mappings, "\t");

    const Key keys[] = {{eWorksNo, "Works No", EMPWorks}, {eName, "Employee Name", EmpNameKey},
                        {ePPS, "PPS No", EmpPPS}, {7, "", EMPGUID}, {eNoMatch, nullptr, EMPGUID}};
    for (const Key& key : keys) {
        // A value MatchUp never writes, to see which rows it wrote.
        constexpr int32_t kUnset = -5;
        state.m_iEmpMatch.assign(state.m_iEmpMatch.size(), kUnset);
        grid.MatchWith(key.matchWith);
        if (grid.MatchWith() != key.matchWith) fail("MatchWith did not keep its value");

        int32_t keyCol = -1;
        if (key.field)
            for (std::size_t c = 0; c < mappingNames.size() && keyCol < 0; ++c)
                if (mappingNames[c] == key.field) keyCol = static_cast<int32_t>(c);
        for (int32_t r = 0; r <= grid.Rows(); ++r) {
            const int32_t match = state.m_iEmpMatch[static_cast<std::size_t>(r)];
            if (keyCol < 0 || keyCol >= grid.Cols()) {
                // No key column, or one the file does not have: no line is matched.
                if (match != kUnset) fail("a line matched without a key column, row " + std::to_string(r));
                continue;
            }
            const std::string cell = grid.GetCellText(r, keyCol);
            const int32_t found = grid.FindBy(cell, key.column);
            if (match != found + 1)
                fail("row " + std::to_string(r) + " matched " + std::to_string(match) + ", FindBy gives " +
                     std::to_string(found) + " + 1, key " + std::to_string(key.matchWith));
            if (found < -1 || found >= static_cast<int32_t>(employees.size())) fail("FindBy found no employee");
            if (found >= 0 && cell.empty()) fail("an empty cell found an employee");
            // Works number, PPS number and identifier by the list's own rules:
            // the first record whose field is the cell.
            if (key.column != EmpNameKey) {
                int32_t first = -1;
                for (std::size_t k = 0; k < employees.size() && first < 0 && !cell.empty(); ++k)
                    if (employees[k][static_cast<std::size_t>(key.column)] == cell) first = static_cast<int32_t>(k);
                if (first != found) fail("FindBy differs from the list's own reading, row " + std::to_string(r));
            }
            // The line reads back the fields of the employee it matched.
            for (const EmpArray f : {EMPGUID, EmpName, EMPWorks, EmpPPS}) {
                const Variant v = grid.GetEmployeeDataForLine(r, f);
                const std::string expected =
                    found >= 0 ? employees[static_cast<std::size_t>(found)][static_cast<std::size_t>(f)] : "";
                if (!v.asString() || *v.asString() != expected)
                    fail("row " + std::to_string(r) + " reads back another employee's field " + std::to_string(f));
            }
        }
    }
    std::remove(scratchFile().c_str());
    return 0;
}
