// SetEmpList: the employee table and the employees the list box offers,
// built from the host's employee-list string.
//
// The new table and the list's items are built aside and installed together
// at the end. Building runs the message pass (the name keys' sort), and what
// runs there may call the control again, even SetEmpList or OpenFile; since
// nothing of the control is touched before the end, every call installs a
// complete table with exactly its own list items, and the table and List2
// always describe the same employees.
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "matching/Matching.h"
#include "matching/modSortingFunctions.h"
#include "platform/container/ControlSurface.h"
#include "support/Fault.h"
#include "support/TextSplit.h"
#include "textengine/TextDecoding.h"

namespace marlwick::matching {
namespace {

struct EmployeeList {
    EmployeeRecords records;
    std::vector<int32_t> named;  // the employees with a name field, List2's items, in line order
};

std::string withoutQuotes(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (const char c : text)
        if (c != '"') s += c;
    return s;
}

// Lines of a non-empty string: one more than its CR LF pairs. Counted first so
// that the table's offsets are reserved once, without slack.
std::size_t lineCount(std::string_view s) {
    std::size_t lines = 1;
    for (std::size_t at = s.find("\r\n"); at != std::string_view::npos; at = s.find("\r\n", at + 2)) ++lines;
    return lines;
}

// One record per line; lines end at CR LF only, so a lone CR or LF stays in
// its field. Fields after the fourth are not even cut out. Each record goes
// straight into the packed table: its fields are views of `s` and its name
// key the only text made for it.
EmployeeList parseEmployeeList(std::string_view s, const modSortingFunctions::MessagePass& pass) {
    EmployeeList list;
    if (s.empty()) return list;  // no line at all, not one empty line
    const std::size_t lines = lineCount(s);
    require(lines <= static_cast<std::size_t>(std::numeric_limits<int32_t>::max()), "too many employees");
    EmployeeRecordsBuilder builder(lines);
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = s.find("\r\n", start);
        const std::string_view line = s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        std::array<std::string_view, EmployeeRecords::kFields> fields{};
        std::size_t count = 0;
        // As splitText(line, "\t", 4): an empty line has no field at all.
        for (std::size_t from = 0; !line.empty() && count < 4;) {
            const std::size_t tab = line.find('\t', from);
            fields[count++] = trimSpaces(line.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from));
            if (tab == std::string_view::npos) break;
            from = tab + 1;
        }
        std::string key;
        if (count >= 2) {
            list.named.push_back(static_cast<int32_t>(builder.size()));
            key = modSortingFunctions::MakeNameKey(fields[EmpName], pass);
            fields[EmpNameKey] = key;
        }
        builder.push_back(fields);
        if (end == std::string_view::npos) break;
        start = end + 2;
    }
    list.records = builder.finish();
    return list;
}

}  // namespace

bool SetEmpList(GridState& g, ControlSurface& surface, std::string_view strIn) {
    EmployeeList list;
    const bool built = step([&] {
        // Text by the file's rule, read from the bytes as the file's are,
        // so a record never holds a name from the file and one from the
        // list in two encodings.
        std::string decoded;
        const std::string s = withoutQuotes(asUtf8(strIn, decoded));
        list = parseEmployeeList(s, [&surface] { surface.DoEvents(); });
    });
    if (!built) return false;

    // A string that is empty once its quotes are gone leaves no table at all
    // (rather than the previous one), because it also empties List2: the
    // table and the list must never disagree. Matching then finds nothing,
    // and stored matches read as no employee.
    return step([&] {
        EmployeeTable table(std::move(list.records), std::move(list.named));
        if (!table.sameAs(g.m_strEmployees)) g.m_changes.employeeList = true;
        g.m_strEmployees = std::move(table);
    });
}

}  // namespace marlwick::matching
