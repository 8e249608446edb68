#pragma once
// The import's naming of repeated fields, the mapping help and the field
// list's reading written out the obvious way, each step a search from the
// start, as the reference the fast versions are compared against. Quadratic
// on purpose: only small inputs go through them.
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "marlwick/MappingHelp.h"
#include "marlwick/Tabulon.h"

namespace marlwick::test {

inline std::string plainFolded(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The names of the fields an import writes: the five fixed ones, then each
// mapped column's, a name already taken (ASCII case ignored) trying " (2)",
// " (3)", ... from 2 every time.
inline std::vector<std::string> plainFieldNames(const Tabulon& grid) {
    std::vector<std::string> names = {"Line", "Employee ID", "Employee Name", "Works No", "PPS No"};
    std::set<std::string> taken;
    for (const std::string& name : names) taken.insert(plainFolded(name));
    for (int32_t c = 0; c < grid.Cols(); ++c) {
        const std::string mapping = grid.GetFieldMappingForCol(Variant(c));
        if (mapping == "(Ignore)" || mapping.empty()) continue;
        std::string name = mapping;
        for (int n = 2; taken.contains(plainFolded(name)); ++n) name = mapping + " (" + std::to_string(n) + ")";
        taken.insert(plainFolded(name));
        names.push_back(name);
    }
    return names;
}

inline std::string plainComparable(const std::string& text) {
    std::string s = text;
    for (char& c : s)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return plainFolded(s.substr(a, s.find_last_not_of(' ') - a + 1));
}

// The mapping help: every column's mapping read, the saved ones applied
// column by column (by header: the first saved column of the same header not
// used yet), then headers naming a field, and the joined string set when it
// differs from the control's.
inline importing::MappingHelpResult plainMappingHelp(Tabulon& grid, const std::vector<std::string>& targetFields,
                                                     const importing::SavedMappings* saved) {
    importing::MappingHelpResult result;
    const int32_t cols = grid.Cols();
    if (cols < 1) return result;
    std::vector<std::string> mappings;
    std::vector<std::string> headers;
    for (int32_t c = 0; c < cols; ++c) {
        mappings.push_back(grid.GetFieldMappingForCol(Variant(c)));
        headers.push_back(grid.HasHeaders() ? plainComparable(grid.GetCellText(0, c)) : std::string());
    }
    std::vector<bool> decided(mappings.size(), false);
    if (saved && !saved->mappings.empty()) {
        const bool byHeader = grid.HasHeaders() && saved->headers.has_value();
        result.byPosition = !byHeader;
        std::vector<bool> used(saved->mappings.size(), false);
        for (std::size_t c = 0; c < mappings.size(); ++c) {
            std::optional<std::size_t> from;
            if (!byHeader) {
                if (c < saved->mappings.size()) from = c;
            } else {
                for (std::size_t j = 0; j < saved->headers->size() && j < saved->mappings.size(); ++j)
                    if (!used[j] && plainComparable((*saved->headers)[j]) == headers[c]) {
                        from = j;
                        break;
                    }
            }
            if (!from) continue;
            used[*from] = true;
            decided[c] = true;
            if (*from < saved->widths.size() && saved->widths[*from] > 0) {
                grid.ColumnWidth(static_cast<int32_t>(c), saved->widths[*from]);
                ++result.widths;
            }
            const std::string& field = saved->mappings[*from];
            if (field != "(Ignore)" && !targetFields.empty() &&
                std::find(targetFields.begin(), targetFields.end(), field) == targetFields.end()) {
                if (std::find(result.unknown.begin(), result.unknown.end(), field) == result.unknown.end())
                    result.unknown.push_back(field);
                mappings[c] = "(Ignore)";
                continue;
            }
            mappings[c] = field;
            if (field != "(Ignore)") ++result.restored;
        }
    }
    if (grid.HasHeaders()) {
        for (std::size_t c = 0; c < mappings.size(); ++c) {
            if (decided[c] || headers[c].empty()) continue;
            for (const std::string& field : targetFields)
                if (field != "(Ignore)" && plainComparable(field) == headers[c]) {
                    mappings[c] = field;
                    ++result.byHeader;
                    break;
                }
        }
    }
    std::string joined;
    for (std::size_t c = 0; c < mappings.size(); ++c) joined += (c ? "\t" : "") + mappings[c];
    if (joined != grid.GetAllFieldMappings()) grid.SetAllFieldMappings(joined);
    else if (result.widths > 0) grid.Refresh();
    return result;
}

// The names of a field list, one a line, trimmed, empty lines skipped, each
// kept the first time it appears; nothing for a name holding a comma.
inline std::optional<std::vector<std::string>> plainFieldList(std::string_view text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t lf = std::min(text.find('\n', start), text.size());
        std::string line(text.substr(start, lf - start));
        start = lf + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t a = line.find_first_not_of(' ');
        if (a == std::string::npos) continue;
        line = line.substr(a, line.find_last_not_of(' ') - a + 1);
        if (line.find(',') != std::string::npos) return std::nullopt;
        if (std::find(fields.begin(), fields.end(), line) == fields.end()) fields.push_back(line);
    }
    return fields;
}

}  // namespace marlwick::test
