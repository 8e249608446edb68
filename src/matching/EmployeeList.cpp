// SetEmpList: the employee table and the employee list box, built from the
// host's employee-list string.
//
// The new table and the list's items are built aside and installed together
// at the end. Building runs the message pass (the name keys' sort), and what
// runs there may call the control again, even SetEmpList or OpenFile; since
// nothing of the control is touched before the end, every call installs a
// complete table with exactly its own list items, and the table and List2
// always describe the same employees.
#include <string>
#include <vector>

#include "matching/Matching.h"
#include "matching/modSortingFunctions.h"
#include "platform/container/ControlSurface.h"
#include "support/Checked.h"
#include "support/Fault.h"
#include "support/TextSplit.h"

namespace marlwick::matching {
namespace {

struct ListEntry {
    std::string name;
    int32_t employee = 0;
};

struct EmployeeList {
    EmployeeRecords records;
    std::vector<ListEntry> entries;  // List2's items, in line order
};

std::string withoutQuotes(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (const char c : text)
        if (c != '"') s += c;
    return s;
}

// One record per line; lines end at CR LF only, so a lone CR or LF stays in
// its field. Fields after the fourth are not even cut out.
EmployeeList parseEmployeeList(std::string_view s, const modSortingFunctions::MessagePass& pass) {
    EmployeeList list;
    if (s.empty()) return list;  // no line at all, not one empty line
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = s.find("\r\n", start);
        const std::string_view line = s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const int32_t k = checkedNarrow(static_cast<int64_t>(list.records.size()));
        EmployeeRecord& record = list.records.emplace_back();
        const auto fields = splitText(line, "\t", 4);
        for (std::size_t f = 0; f < fields.size(); ++f) record[f] = trimSpaces(fields[f]);
        if (fields.size() >= 2) {
            list.entries.push_back({record[EmpName], k});
            record[EmpNameKey] = modSortingFunctions::MakeNameKey(record[EmpName], pass);
        }
        if (end == std::string_view::npos) break;
        start = end + 2;
    }
    return list;
}

}  // namespace

void SetEmpList(GridState& g, ControlSurface& surface, std::string_view strIn) {
    EmployeeList list;
    const bool built = step([&] {
        const std::string s = withoutQuotes(strIn);
        list = parseEmployeeList(s, [&surface] { surface.DoEvents(); });
    });
    if (!built) return;

    // A string that is empty once its quotes are gone leaves no table at all
    // (rather than the previous one), because it also empties List2: the
    // table and the list must never disagree. Matching then finds nothing,
    // and stored matches read as no employee.
    if (!step([&] { g.m_strEmployees = EmployeeTable(std::move(list.records)); })) return;
    ListBox& list2 = surface.List2();
    list2.Clear();
    for (const ListEntry& entry : list.entries) {
        step([&] {
            list2.AddItem(entry.name);
            list2.ItemData(list2.NewIndex(), entry.employee);
        });
    }
}

}  // namespace marlwick::matching
