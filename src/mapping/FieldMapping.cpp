// The target-field list (the items of List1) and the column mappings with
// their tab-separated string form.
#include <string>

#include "control/Control.h"
#include "mapping/FieldNames.h"
#include "support/Fault.h"
#include "support/TextSplit.h"

namespace marlwick {

void Control::SetMapList(std::string_view strIn) {
    const std::string_view s = trimSpaces(strIn);
    if (s.empty()) return;  // the list keeps its items
    // There is no quoting: every comma cuts, and each name stays as it is
    // between the commas, spaces included.
    const auto names = splitText(s, ",");
    ListBox& list = m_surface.List1();
    list.Clear();
    for (const std::string_view name : names) step([&] { list.AddItem(name); });
}

std::string Control::GetFieldMappingForCol(const Variant& iCol) const {
    std::string result(kIgnoreField);
    // A null or a text that is no number cannot be compared, and a column
    // beyond the file's last one has no mapping to read.
    const auto position = iCol.toNumber();
    if (!position || *position > static_cast<double>(g.m_iCols) - 1) return result;
    step([&] {
        const auto index = iCol.toInt32();
        require(index && *index >= 0 && static_cast<std::size_t>(*index) < g.m_strMappings.size(),
                "mapping index out of range");
        result = g.m_strMappings[static_cast<std::size_t>(*index)];
    });
    return result;
}

std::string Control::GetAllFieldMappings() const {
    if (g.m_iCols < 1) return {};
    std::string joined;
    for (std::size_t c = 0; c < g.m_strMappings.size(); ++c) {
        if (c > 0) joined += '\t';
        joined += g.m_strMappings[c];
    }
    return joined;
}

void Control::SetAllFieldMappings(std::string_view strIn) {
    if (strIn.empty()) return;
    // The array is replaced whole, whatever the file's column count: it may
    // end up longer or shorter than the file is wide.
    MappingArray mappings;
    const bool built = step([&] {
        for (const std::string_view part : splitText(strIn, "\t")) mappings.push_back(part);
    });
    if (built) g.m_strMappings = std::move(mappings);
    step([&] { Refresh(); });
}

}  // namespace marlwick
