#include "host/ToolTipText.h"

namespace marlwick::host {

std::string wholeTextAt(const Tabulon& grid, const TabulonHit& hit) {
    if (!hit.clipped) return "";
    switch (hit.part) {
    case TabulonPart::Cell: return std::string(grid.cellText(hit.line, hit.column));
    // A title is cut off only when it is a header line's text: column letters fit.
    case TabulonPart::Title: return hit.column >= 0 ? std::string(grid.cellText(0, hit.column)) : "";
    case TabulonPart::MappingBox: return grid.GetFieldMappingForCol(Variant(hit.column));
    case TabulonPart::EmployeeCell: return std::string(grid.employeeForLine(hit.line)[EmpName]);
    default: return "";
    }
}

}  // namespace marlwick::host
