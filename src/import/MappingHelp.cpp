#include "marlwick/MappingHelp.h"

#include <algorithm>

namespace marlwick::importing {
namespace {

std::vector<std::string> splitTabs(std::string_view s) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t tab = s.find('\t', start);
        parts.emplace_back(s.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return parts;
        start = tab + 1;
    }
}

std::string flattened(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return text;
}

// The form headers and field names are compared in.
std::string comparable(const std::string& text) {
    std::string s = flattened(text);
    std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    s = s.substr(a, s.find_last_not_of(' ') - a + 1);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string_view withoutLineEnd(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// The width more columns share than any other: the uniform width, unless a
// person widened most of them. None (0) for a tie, which cannot tell: then
// every width is written.
int32_t commonWidth(const std::vector<int32_t>& widths) {
    std::vector<int32_t> sorted = widths;
    std::sort(sorted.begin(), sorted.end());
    int32_t best = 0;
    std::size_t bestRun = 0;
    bool tie = false;
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t j = i;
        while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
        tie = j - i == bestRun || (tie && j - i < bestRun);
        if (j - i > bestRun) {
            bestRun = j - i;
            best = sorted[i];
            tie = false;
        }
        i = j;
    }
    return tie ? 0 : best;
}

std::string widthsLine(const Tabulon& grid) {
    std::vector<int32_t> widths;
    for (int32_t c = 0; c < grid.Cols(); ++c) widths.push_back(grid.ColumnWidth(c));
    const int32_t common = commonWidth(widths);
    if (std::all_of(widths.begin(), widths.end(), [&](int32_t w) { return w == common; })) return "";
    std::string line;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        if (c) line += '\t';
        if (widths[c] != common) line += std::to_string(widths[c]);
    }
    return line;
}

std::vector<int32_t> parseWidths(std::string_view line) {
    std::vector<int32_t> widths;
    for (const std::string& part : splitTabs(line)) {
        int32_t w = 0;
        // Up to five digits and nothing else; anything else is no width.
        if (!part.empty() && part.size() <= 5 && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
            w = std::stoi(part);
        widths.push_back(w);
    }
    return widths;
}

}  // namespace

std::string savedMappingsText(const Tabulon& grid) {
    std::string text = grid.GetAllFieldMappings() + "\n";
    std::string headers;
    if (grid.HasHeaders()) {
        for (int32_t c = 0; c < grid.Cols(); ++c) {
            if (c) headers += '\t';
            headers += flattened(grid.GetCellText(0, c));
        }
    }
    const std::string widths = widthsLine(grid);
    if (grid.HasHeaders() || !widths.empty()) text += headers + "\n";
    if (!widths.empty()) text += widths + "\n";
    return text;
}

SavedMappings parseSavedMappings(std::string_view text) {
    SavedMappings saved;
    std::size_t lf = text.find('\n');
    saved.mappings = splitTabs(withoutLineEnd(text.substr(0, lf)));
    if (lf != std::string_view::npos) {
        std::string_view rest = text.substr(lf + 1);
        const std::size_t lf2 = rest.find('\n');
        std::string_view second = withoutLineEnd(rest.substr(0, lf2));
        if (!second.empty()) saved.headers = splitTabs(second);
        if (lf2 != std::string_view::npos) {
            std::string_view after = rest.substr(lf2 + 1);
            std::string_view third = withoutLineEnd(after.substr(0, after.find('\n')));
            if (!third.empty()) saved.widths = parseWidths(third);
        }
    }
    return saved;
}

MappingHelpResult applyMappingHelp(Tabulon& grid, const std::vector<std::string>& targetFields,
                                   const SavedMappings* saved) {
    MappingHelpResult result;
    const int32_t cols = grid.Cols();
    if (cols < 1) return result;
    std::vector<std::string> mappings;
    std::vector<std::string> headers;
    for (int32_t c = 0; c < cols; ++c) {
        mappings.push_back(grid.GetFieldMappingForCol(Variant(c)));
        headers.push_back(grid.HasHeaders() ? comparable(grid.GetCellText(0, c)) : std::string());
    }
    std::vector<bool> decided(static_cast<std::size_t>(cols), false);

    if (saved && !saved->mappings.empty()) {
        const bool byHeader = grid.HasHeaders() && saved->headers.has_value();
        result.byPosition = !byHeader;
        std::vector<bool> used(saved->mappings.size(), false);
        for (std::size_t c = 0; c < mappings.size(); ++c) {
            std::optional<std::size_t> from;
            if (!byHeader) {
                if (c < saved->mappings.size()) from = c;
            } else {
                const std::vector<std::string>& savedHeaders = *saved->headers;
                for (std::size_t j = 0; j < savedHeaders.size() && j < saved->mappings.size(); ++j)
                    if (!used[j] && comparable(savedHeaders[j]) == headers[c]) {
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
                // A field the list does not have would be imported under a
                // name nobody chose this time: the column is left unmapped.
                if (std::find(result.unknown.begin(), result.unknown.end(), field) == result.unknown.end())
                    result.unknown.push_back(field);
                mappings[c] = "(Ignore)";
                continue;
            }
            mappings[c] = field;
            if (mappings[c] != "(Ignore)") ++result.restored;
        }
    }
    if (grid.HasHeaders()) {
        for (std::size_t c = 0; c < mappings.size(); ++c) {
            if (decided[c] || headers[c].empty()) continue;
            for (const std::string& field : targetFields)
                if (field != "(Ignore)" && comparable(field) == headers[c]) {
                    mappings[c] = field;
                    ++result.byHeader;
                    break;
                }
        }
    }
    std::string joined;
    for (std::size_t c = 0; c < mappings.size(); ++c) joined += (c ? "\t" : "") + mappings[c];
    // Setting the mappings repaints; widths alone ask for the paint here.
    if (joined != grid.GetAllFieldMappings()) grid.SetAllFieldMappings(joined);
    else if (result.widths > 0) grid.Refresh();
    return result;
}

std::string unknownMappingsText(const MappingHelpResult& result) {
    if (result.unknown.empty()) return "";
    std::string names;
    for (const std::string& name : result.unknown) {
        if (!names.empty()) names += ", ";
        names += name.size() <= 80 ? name : name.substr(0, 80) + "...";
    }
    return std::string(result.unknown.size() == 1 ? "a saved mapping names a field" : "saved mappings name fields") +
           " the field list lacks (" + names + "); " + (result.unknown.size() == 1 ? "its column is" : "their columns are") +
           " left unmapped";
}

std::optional<std::vector<std::string>> parseFieldList(std::string_view text, std::string& error) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    std::size_t lineNo = 0;
    while (start < text.size()) {
        ++lineNo;
        std::size_t lf = text.find('\n', start);
        std::string_view line = withoutLineEnd(text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start));
        start = lf == std::string_view::npos ? text.size() : lf + 1;
        std::size_t a = line.find_first_not_of(' ');
        if (a == std::string_view::npos) continue;
        line = line.substr(a, line.find_last_not_of(' ') - a + 1);
        if (line.find(',') != std::string_view::npos) {
            error = "line " + std::to_string(lineNo) + ": a field name cannot hold a comma";
            return std::nullopt;
        }
        if (const std::string_view fault = fieldNameFault(line); !fault.empty()) {
            error = "line " + std::to_string(lineNo) + ": a field name cannot hold " + std::string(fault);
            return std::nullopt;
        }
        if (std::find(fields.begin(), fields.end(), line) == fields.end()) fields.emplace_back(line);
    }
    return fields;
}

std::string_view fieldNameFault(std::string_view name) {
    for (char c : name) {
        if (c == '\t') return "a tab";
        if (c == '\0') return "a NUL";
        if (c == '\r' || c == '\n') return "a line break";
    }
    return {};
}

}  // namespace marlwick::importing
