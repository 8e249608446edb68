#include "marlwick/EmployeeFile.h"

#include <array>
#include <vector>

namespace marlwick::importing {
namespace {

struct Column {
    const char* what;                      // for the message
    std::vector<std::string_view> titles;  // as a file's title line spells them
};

// In the control's order: identifier, name, works number, PPS number.
const std::array<Column, 4>& columns() {
    static const std::array<Column, 4> kColumns = {{
        {"identifier", {"ID", "Employee ID", "Identifier"}},
        {"name", {"Name", "Employee Name", "Full Name"}},
        {"works number", {"Works No", "Works No.", "Works Number"}},
        {"PPS number", {"PPS", "PPS No", "PPS No.", "PPS Number"}},
    }};
    return kColumns;
}
constexpr std::size_t kName = 1;

std::string comparable(std::string_view cell) {
    const std::size_t a = cell.find_first_not_of(" \t");
    if (a == std::string_view::npos) return {};
    cell = cell.substr(a, cell.find_last_not_of(" \t") - a + 1);
    std::string s(cell);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The records of a CSV (or tab) text: cells split at `separator`, a
// quoted cell holding separators, line ends and doubled quotes.
class Records {
public:
    Records(std::string_view text, char separator) : m_text(text), m_separator(separator) {}

    bool next(std::vector<std::string>& cells) {
        cells.clear();
        if (m_at >= m_text.size()) return false;
        std::string cell;
        bool quoted = false;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at++];
            if (quoted) {
                if (c != '"') cell += c;
                else if (m_at < m_text.size() && m_text[m_at] == '"') cell += m_text[m_at++];
                else quoted = false;
            } else if (c == '"' && cell.empty()) {
                quoted = true;
            } else if (c == m_separator) {
                cells.push_back(std::move(cell));
                cell.clear();
            } else if (c == '\n') {
                break;
            } else if (c != '\r' || (m_at < m_text.size() && m_text[m_at] != '\n')) {
                cell += c;
            }
        }
        cells.push_back(std::move(cell));
        return true;
    }

private:
    std::string_view m_text;
    char m_separator;
    std::size_t m_at = 0;
};

std::optional<std::size_t> columnOf(const std::vector<std::string>& titles, const Column& column) {
    for (std::size_t i = 0; i < titles.size(); ++i)
        for (std::string_view t : column.titles)
            if (titles[i] == comparable(t)) return i;
    return std::nullopt;
}

std::string lookedFor(std::size_t column) {
    std::string s;
    const std::vector<std::string_view>& shown = columns()[column].titles;
    for (std::size_t i = 0; i < shown.size(); ++i)
        s += std::string(i == 0 ? "" : i + 1 == shown.size() ? " or " : ", ") + "\"" + std::string(shown[i]) + "\"";
    return s;
}

void appendCell(std::string& out, const std::string& cell) {
    for (char c : cell) out += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
}

}  // namespace

std::optional<std::string> titledEmployees(std::string_view text, std::string& error) {
    error.clear();
    const std::string_view first = text.substr(0, text.find('\n'));
    const char separator = first.find('\t') != std::string_view::npos ? '\t' : ',';
    Records records(text, separator);
    std::vector<std::string> cells;
    if (!records.next(cells)) return std::nullopt;
    std::vector<std::string> titles;
    for (const std::string& cell : cells) titles.push_back(comparable(cell));
    std::array<std::optional<std::size_t>, 4> at;
    for (std::size_t k = 0; k < at.size(); ++k) at[k] = columnOf(titles, columns()[k]);
    const bool aKey = at[0] || at[2] || at[3];
    if (!at[kName] || !aKey) return std::nullopt;
    std::string missing;
    for (std::size_t k = 0; k < at.size(); ++k)
        if (!at[k])
            missing += std::string(missing.empty() ? "" : "; ") + "no " + columns()[k].what + " column (looked for " +
                       lookedFor(k) + ")";
    if (!missing.empty()) {
        error = "line 1 has titles, but not every employee column: " + missing;
        return std::nullopt;
    }
    std::string list;
    while (records.next(cells)) {
        bool any = false;
        for (const std::string& cell : cells) any = any || !comparable(cell).empty();
        if (!any) continue;
        for (std::size_t k = 0; k < at.size(); ++k) {
            if (k) list += '\t';
            if (*at[k] < cells.size()) appendCell(list, cells[*at[k]]);
        }
        list += '\n';
    }
    return list;
}

}  // namespace marlwick::importing
