#include "mapping/FieldMapping.h"

#include "mapping/FieldNames.h"
#include "platform/container/ControlSurface.h"
#include "support/Fault.h"
#include "support/TextSplit.h"

namespace marlwick::mapping {

void SetMapList(ListBox& list1, std::string_view strIn) {
    const std::string_view s = trimSpaces(strIn);
    if (s.empty()) return;  // the list keeps its items
    // There is no quoting: every comma cuts, and each name stays as it is
    // between the commas, spaces included.
    const auto names = splitText(s, ",");
    list1.Clear();
    for (const std::string_view name : names) step([&] { list1.AddItem(name); });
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
    std::string joined;
    for (std::size_t c = 0; c < g.m_strMappings.size(); ++c) {
        if (c > 0) joined += '\t';
        joined += g.m_strMappings[c];
    }
    return joined;
}

void SetAllFieldMappings(GridState& g, ControlSurface& surface, std::string_view strIn) {
    if (strIn.empty()) return;
    // The array is replaced whole, whatever the file's column count: it may
    // end up longer or shorter than the file is wide.
    MappingArray mappings;
    const bool built = step([&] {
        for (const std::string_view part : splitText(strIn, "\t")) mappings.push_back(part);
    });
    if (built) g.m_strMappings = std::move(mappings);
    step([&] { surface.Refresh(); });
}

bool SetFieldMappingForCol(GridState& g, int32_t col, std::string_view field) {
    if (col < 0 || static_cast<std::size_t>(col) >= g.m_strMappings.size()) return false;
    if (field.find('\t') != std::string_view::npos) return false;
    g.m_strMappings.set(static_cast<std::size_t>(col), field);
    return true;
}

void ResetFieldMappings(GridState& g) { g.m_strMappings.assign(g.m_strMappings.size(), kIgnoreField); }

void fitToColumns(GridState& g) {
    if (!g.m_strMappings.empty() && g.m_strMappings.size() == static_cast<std::size_t>(g.m_iCols)) return;
    g.m_strMappings.assign(static_cast<std::size_t>(g.m_iCols), std::string_view());
    ResetFieldMappings(g);
}

}  // namespace marlwick::mapping
