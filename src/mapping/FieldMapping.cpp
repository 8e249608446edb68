#include "mapping/FieldMapping.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "mapping/FieldNames.h"
#include "platform/container/ControlSurface.h"
#include "support/Fault.h"
#include "support/TextSplit.h"
#include "textengine/TextDecoding.h"

namespace marlwick::mapping {

bool SetMapList(GridState& g, std::string_view strIn) {
    // The names are text by the file's rule, as the headers they are
    // compared with and written beside are.
    std::string decoded;
    const std::string_view s = trimSpaces(asUtf8(strIn, decoded));
    if (s.empty()) return false;  // the list keeps its items
    // There is no quoting: every comma cuts, and each name stays as it is
    // between the commas, spaces included.
    std::vector<std::string> fields;
    for (const std::string_view name : splitText(s, ",")) fields.emplace_back(name);
    if (fields != g.m_strFieldList) g.m_changes.fieldList = true;
    g.m_strFieldList = std::move(fields);
    return true;
}

std::string_view columnMapping(const GridState& g, int64_t col) {
    if (col < 0 || static_cast<uint64_t>(col) >= g.m_strMappings.size()) return kIgnoreField;
    return g.m_strMappings[static_cast<std::size_t>(col)];
}

std::string GetFieldMappingForCol(const GridState& g, const Variant& iCol) {
    // A null or a text that is no number cannot be compared, and a column
    // beyond the file's last one has no mapping to read.
    const auto position = iCol.toNumber();
    if (!position || *position > static_cast<double>(g.m_iCols) - 1) return std::string(kIgnoreField);
    const auto index = iCol.toInt32();
    return std::string(index ? columnMapping(g, *index) : kIgnoreField);
}

std::string GetAllFieldMappings(const GridState& g) {
    if (g.m_iCols < 1) return {};
    // Made at its size: a file of millions of columns would otherwise hold
    // the string twice over while it grows.
    std::size_t size = g.m_strMappings.empty() ? 0 : g.m_strMappings.size() - 1;
    for (std::size_t c = 0; c < g.m_strMappings.size(); ++c) size += g.m_strMappings[c].size();
    std::string joined;
    joined.reserve(size);
    for (std::size_t c = 0; c < g.m_strMappings.size(); ++c) {
        if (c > 0) joined += '\t';
        joined += g.m_strMappings[c];
    }
    return joined;
}

void SetAllFieldMappings(GridState& g, ControlSurface& surface, std::string_view strIn) {
    std::string decoded;
    strIn = asUtf8(strIn, decoded);
    if (strIn.empty()) return;
    // The array is replaced whole, whatever the file's column count: it may
    // end up longer or shorter than the file is wide.
    // Part by part: millions of columns need no list of the parts first.
    MappingArray mappings;
    const bool built = step([&] {
        mappings.reserve(static_cast<std::size_t>(std::count(strIn.begin(), strIn.end(), '\t')) + 1);
        for (std::size_t start = 0;;) {
            const std::size_t tab = strIn.find('\t', start);
            mappings.push_back(strIn.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
            if (tab == std::string_view::npos) break;
            start = tab + 1;
        }
    });
    if (built) {
        noteChangedColumns(g, g.m_strMappings, mappings);
        g.m_strMappings = std::move(mappings);
    }
    step([&] { surface.Refresh(); });
}

bool SetFieldMappingForCol(GridState& g, int32_t col, std::string_view field) {
    if (col < 0 || static_cast<std::size_t>(col) >= g.m_strMappings.size()) return false;
    // Text by the file's rule, as SetAllFieldMappings reads its string.
    std::string decoded;
    field = asUtf8(field, decoded);
    if (field.find('\t') != std::string_view::npos) return false;
    if (g.m_strMappings[static_cast<std::size_t>(col)] == field) return true;
    g.m_strMappings.set(static_cast<std::size_t>(col), field);
    g.m_changes.mappings.add(col);
    return true;
}

namespace {

// Every column of `count` mapped to "(Ignore)" from now: those that were not
// change, and so do the columns the array gains or loses.
void ignoreAll(GridState& g, std::size_t count) {
    const std::size_t kept = std::min(g.m_strMappings.size(), count);
    for (std::size_t c = 0; c < kept; ++c)
        if (g.m_strMappings[c] != kIgnoreField) g.m_changes.mappings.add(static_cast<int32_t>(c));
    const std::size_t longer = std::max(g.m_strMappings.size(), count);
    if (longer > kept) g.m_changes.mappings.add(static_cast<int32_t>(kept), static_cast<int32_t>(longer - 1));
    g.m_strMappings.assign(count, kIgnoreField);
}

}  // namespace

void ResetFieldMappings(GridState& g) { ignoreAll(g, g.m_strMappings.size()); }

void fitToColumns(GridState& g) {
    if (!g.m_strMappings.empty() && g.m_strMappings.size() == static_cast<std::size_t>(g.m_iCols)) return;
    ignoreAll(g, static_cast<std::size_t>(g.m_iCols));
}

void noteChangedColumns(GridState& g, const MappingArray& before, const MappingArray& after) {
    const std::size_t shared = std::min(before.size(), after.size());
    for (std::size_t c = 0; c < shared; ++c)
        if (before[c] != after[c]) g.m_changes.mappings.add(static_cast<int32_t>(c));
    const std::size_t longer = std::max(before.size(), after.size());
    if (longer > shared) g.m_changes.mappings.add(static_cast<int32_t>(shared), static_cast<int32_t>(longer - 1));
}

}  // namespace marlwick::mapping
