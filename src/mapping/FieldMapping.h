#pragma once
// The mapping members: the target-field list (the state's, which List1
// shows) and the per-column mappings with their tab-separated string form.
#include <cstdint>
#include <string>
#include <string_view>

#include "marlwick/Variant.h"
#include "state/GridState.h"

namespace marlwick {

class ControlSurface;

namespace mapping {

// Takes the comma-separated target fields as the field list; true when it
// took them (List1 then shows them anew). A list of only spaces changes
// nothing.
bool SetMapList(GridState& g, std::string_view strIn);
std::string GetFieldMappingForCol(const GridState& g, const Variant& iCol);
std::string GetAllFieldMappings(const GridState& g);
// Replaces the mappings from a tab-separated string, then repaints.
void SetAllFieldMappings(GridState& g, ControlSurface& surface, std::string_view strIn);
// One column's entry; false, with nothing changed, for a column without
// one or a name holding a tab (the mapping string would read it as two).
bool SetFieldMappingForCol(GridState& g, int32_t col, std::string_view field);
// Every existing entry becomes "(Ignore)".
void ResetFieldMappings(GridState& g);

// After a load: the mappings survive when the column count is unchanged
// (also when the new columns mean something else); otherwise there is one
// "(Ignore)" per column.
void fitToColumns(GridState& g);

// Records as changed each column whose mapping differs between the two
// arrays, a column one of them lacks included.
void noteChangedColumns(GridState& g, const MappingArray& before, const MappingArray& after);

// What a column is mapped to: its entry, or "(Ignore)" for a column without
// one (a shorter array set by the host, or an index outside the file).
std::string_view columnMapping(const GridState& g, int64_t col);

}  // namespace mapping
}  // namespace marlwick
