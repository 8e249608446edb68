#include "marlwick/MappingHelp.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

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
std::string comparable(std::string_view text) {
    std::string s = flattened(std::string(text));
    std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    s = s.substr(a, s.find_last_not_of(' ') - a + 1);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The saved columns by header: a file's column takes the first saved column
// of its header that no column took before it. Each header's saved columns
// lie together in position order, taken from the front, so a column finds
// its saved one in one search however many share its header.
class SavedByHeader {
public:
    SavedByHeader(const std::vector<std::string>& headers, std::size_t count) : m_taken(count, 0) {
        m_keys.reserve(count);
        for (std::size_t j = 0; j < count; ++j) m_keys.push_back(comparable(headers[j]));
        m_order.resize(count);
        for (std::size_t j = 0; j < count; ++j) m_order[j] = j;
        std::stable_sort(m_order.begin(), m_order.end(),
                         [&](std::size_t a, std::size_t b) { return m_keys[a] < m_keys[b]; });
    }

    std::optional<std::size_t> take(const std::string& key) {
        const auto first = std::lower_bound(m_order.begin(), m_order.end(), key,
                                            [&](std::size_t j, const std::string& k) { return m_keys[j] < k; });
        if (first == m_order.end() || m_keys[*first] != key) return std::nullopt;
        const auto run = static_cast<std::size_t>(first - m_order.begin());
        const std::size_t at = run + m_taken[run];
        if (at >= m_order.size() || m_keys[m_order[at]] != key) return std::nullopt;
        ++m_taken[run];
        return m_order[at];
    }

private:
    std::vector<std::string> m_keys;    // by saved column: its header as compared
    std::vector<std::size_t> m_order;   // saved columns by key, then position
    std::vector<std::size_t> m_taken;   // at the first of a key's run: how many are taken
};

// Whether the mapping string is the columns' mappings joined with tabs, read
// along the string without making the joined one.
bool isJoinOfColumns(const Tabulon& grid, int32_t cols, std::string_view all) {
    std::size_t at = 0;
    for (int32_t c = 0; c < cols; ++c) {
        if (c > 0 && (at >= all.size() || all[at++] != '\t')) return false;
        const std::string mapping = grid.GetFieldMappingForCol(Variant(c));
        if (all.compare(at, mapping.size(), mapping) != 0) return false;
        at += mapping.size();
    }
    return at == all.size();
}

constexpr std::string_view kHeaderLineMark = "header line";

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
    // An empty second line reads as no header line: said on a line of its own.
    const bool marked = grid.HasHeaders() && headers.empty();
    if (grid.HasHeaders() || !widths.empty()) text += headers + "\n";
    if (!widths.empty() || marked) text += widths + "\n";
    if (marked) text += std::string(kHeaderLineMark) + "\n";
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
            const std::size_t lf3 = after.find('\n');
            std::string_view third = withoutLineEnd(after.substr(0, lf3));
            if (!third.empty()) saved.widths = parseWidths(third);
            if (lf3 != std::string_view::npos) {
                std::string_view fourth = after.substr(lf3 + 1);
                saved.headerLine = withoutLineEnd(fourth.substr(0, fourth.find('\n'))) == kHeaderLineMark;
            }
        }
    }
    saved.headerLine = saved.headerLine || saved.headers.has_value();
    return saved;
}

MappingHelpResult applyMappingHelp(Tabulon& grid, const std::vector<std::string>& targetFields,
                                   const SavedMappings* saved) {
    MappingHelpResult result;
    const int32_t cols = grid.Cols();
    if (cols < 1) return result;
    const bool headers = grid.HasHeaders();
    const bool restoring = saved && !saved->mappings.empty();
    const bool byHeader = restoring && headers && saved->headers.has_value();
    result.byPosition = restoring && !byHeader;
    std::optional<SavedByHeader> savedByHeader;
    if (byHeader) savedByHeader.emplace(*saved->headers, std::min(saved->headers->size(), saved->mappings.size()));
    // Each field once, by the form headers are compared in; the first of
    // the list wins.
    std::unordered_map<std::string, const std::string*> fieldByHeader;
    if (headers)
        for (const std::string& field : targetFields)
            if (field != "(Ignore)") fieldByHeader.try_emplace(comparable(field), &field);
    const std::unordered_set<std::string_view> listed(targetFields.begin(), targetFields.end());
    std::unordered_set<std::string> unknown;

    // One pass over the columns: a column's saved mapping decides it, else
    // a header naming a field. The new mapping string is begun only at the
    // first column that changes, so a wide file nothing maps costs no copy
    // of its mappings.
    static const std::string kIgnore = "(Ignore)";
    std::string joined;
    bool changed = false;
    auto append = [&](int32_t c, std::string_view mapping) {
        if (c > 0) joined += '\t';
        joined += mapping;
    };
    for (int32_t c = 0; c < cols; ++c) {
        const std::string current = grid.GetFieldMappingForCol(Variant(c));
        const std::string header = headers ? comparable(grid.cellText(0, c)) : std::string();
        std::optional<std::size_t> from;
        if (byHeader) from = savedByHeader->take(header);
        else if (restoring && static_cast<std::size_t>(c) < saved->mappings.size()) from = c;
        const std::string* mapping = &current;
        if (from) {
            if (*from < saved->widths.size() && saved->widths[*from] > 0) {
                grid.ColumnWidth(c, saved->widths[*from]);
                ++result.widths;
            }
            const std::string& field = saved->mappings[*from];
            if (field != kIgnore && !targetFields.empty() && !listed.contains(field)) {
                // A field the list does not have would be imported under a
                // name nobody chose this time: the column is left unmapped.
                if (unknown.insert(field).second) result.unknown.push_back(field);
                mapping = &kIgnore;
            } else {
                mapping = &field;
                if (field != kIgnore) ++result.restored;
            }
        } else if (!header.empty()) {
            if (const auto named = fieldByHeader.find(header); named != fieldByHeader.end()) {
                mapping = named->second;
                ++result.byHeader;
            }
        }
        if (!changed && *mapping != current) {
            changed = true;
            for (int32_t k = 0; k < c; ++k) append(k, grid.GetFieldMappingForCol(Variant(k)));
        }
        if (changed) append(c, *mapping);
    }
    // Setting the mappings repaints; widths alone ask for the paint here.
    // Unchanged columns still set the mappings when the control holds
    // another number of them than the file has columns.
    const bool setting = [&] {
        const std::string before = grid.GetAllFieldMappings();
        return changed ? joined != before : !isJoinOfColumns(grid, cols, before);
    }();
    if (setting && !changed)
        for (int32_t c = 0; c < cols; ++c) append(c, grid.GetFieldMappingForCol(Variant(c)));
    if (setting) grid.SetAllFieldMappings(joined);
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

namespace {

std::string_view spaceTrimmed(std::string_view s) {
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// "Name", "Name<TAB>kind" or "Name<TAB>kind<TAB>required"; `error` says
// what is wrong without the line.
std::optional<TargetField> targetFieldOf(std::string_view line, std::string& error) {
    const std::size_t tab = line.find('\t');
    const std::string_view name = spaceTrimmed(line.substr(0, tab));
    TargetField target{std::string(name), TargetKind::Text, false};
    if (name.find(',') != std::string_view::npos) {
        error = "a field name cannot hold a comma";
        return std::nullopt;
    }
    if (const std::string_view fault = fieldNameFault(name); !fault.empty()) {
        error = "a field name cannot hold " + std::string(fault);
        return std::nullopt;
    }
    if (tab == std::string_view::npos) return target;
    std::string_view rest = line.substr(tab + 1);
    const std::size_t second = rest.find('\t');
    const std::string_view word = spaceTrimmed(rest.substr(0, second));
    const std::optional<TargetKind> kind = targetKindOf(word);
    if (!kind) {
        error = "unknown field kind \"" + std::string(word.substr(0, 40)) + "\" (" + targetKindWords() + ")";
        return std::nullopt;
    }
    target.kind = *kind;
    if (second == std::string_view::npos) return target;
    const std::string_view flag = spaceTrimmed(rest.substr(second + 1));
    if (flag != "required") {
        error = "unknown flag \"" + std::string(flag.substr(0, 40)) + "\" after the kind (only \"required\")";
        return std::nullopt;
    }
    target.required = true;
    return target;
}

}  // namespace

std::optional<std::vector<TargetField>> parseFieldList(std::string_view text, std::string& error) {
    std::vector<TargetField> fields;
    std::unordered_map<std::string, std::size_t> seen;  // name to its place in `fields`
    std::size_t start = 0;
    std::size_t lineNo = 0;
    while (start < text.size()) {
        ++lineNo;
        std::size_t lf = text.find('\n', start);
        std::string_view line = withoutLineEnd(text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start));
        start = lf == std::string_view::npos ? text.size() : lf + 1;
        if (spaceTrimmed(line).empty()) continue;
        std::optional<TargetField> target = targetFieldOf(line, error);
        if (target && target->name.empty()) error = "a kind with no field name";
        if (!target || target->name.empty()) {
            error = "line " + std::to_string(lineNo) + ": " + error;
            return std::nullopt;
        }
        // A name listed again is the same field; with another kind it
        // would be two fields nobody could tell apart.
        const auto [at, added] = seen.try_emplace(target->name, fields.size());
        if (added) fields.push_back(std::move(*target));
        else if (!(fields[at->second] == *target)) {
            error = "line " + std::to_string(lineNo) + ": \"" + target->name.substr(0, 80) +
                    "\" is listed again with another kind";
            return std::nullopt;
        }
    }
    return fields;
}

std::string fieldListText(const std::vector<TargetField>& fields) {
    std::string text;
    for (const TargetField& f : fields) {
        text += f.name;
        if (f.kind != TargetKind::Text || f.required) {
            text += '\t';
            text += targetKindWord(f.kind);
        }
        if (f.required) text += "\trequired";
        text += '\n';
    }
    return text;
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
