// The host's questions of the picture, answered from the geometry it is
// drawn with: the part under a point, in the host's terms, and whether the
// text drawn there is cut off; where a cell is drawn.
#include <algorithm>
#include <string>
#include <string_view>

#include "control/Control.h"
#include "mapping/FieldMapping.h"
#include "matching/Matching.h"
#include "platform/raster/Raster.h"
#include "render/GridPainter.h"
#include "render/Primitives.h"
#include "support/Fault.h"

namespace marlwick {
namespace {

// A text is cut off when it holds a line break (the grid shows one line) or
// is wider than the room up to its rectangle's right edge or the visible
// edge, whichever comes first.
bool cutOff(HDC dc, std::string_view text, const Rect& r, int32_t visibleRight) {
    if (text.find_first_of("\r\n") != std::string_view::npos) return true;
    const int64_t room = int64_t{std::min(r.right, visibleRight)} - r.left;
    return gridTextWidth(dc, text) > room;
}

}  // namespace

TabulonHit Control::publicHitTest(Point p) {
    TabulonHit out;
    step([&] {
        const GridGeometry geo = geometry();
        const GridHit hit = geo.hit(p);
        const int32_t visibleRight = g.m_bVScroll != 0 ? geo.verticalBar().left : geo.dataArea().right;
        HDC dc = m_surface.hDC();
        out.line = hit.row;
        out.column = hit.col;
        switch (hit.part) {
            case GridPart::None:
                if (g.m_bVScroll != 0 && geo.verticalBar().contains(p)) out.part = TabulonPart::VScrollBar;
                else if (g.m_bHScroll != 0 && geo.horizontalBar().contains(p)) out.part = TabulonPart::HScrollBar;
                break;
            case GridPart::ScrollCorner: break;
            case GridPart::Corner: out.part = TabulonPart::Corner; break;
            case GridPart::EmployeeHeader:
            case GridPart::CheckHeader: out.part = TabulonPart::Title; break;
            case GridPart::ColumnHeader:
                out.part = TabulonPart::Title;
                out.clipped = cutOff(dc, columnTitle(g, hit.col), geo.headerCell(hit.col), visibleRight);
                break;
            case GridPart::MappingBox:
            case GridPart::MappingArrow:
                out.part = TabulonPart::MappingBox;
                out.clipped = cutOff(dc, mapping::columnMapping(g, hit.col), geo.mappingText(hit.col), visibleRight);
                break;
            case GridPart::LineNumber: out.part = TabulonPart::LineNumber; break;
            case GridPart::EmployeeCell:
            case GridPart::EmployeeArrow:
                out.part = TabulonPart::EmployeeCell;
                out.clipped = cutOff(dc, matching::employeeField(g, hit.row, EmpName), geo.employeeText(hit.row),
                                     visibleRight);
                break;
            case GridPart::CheckBox: out.part = TabulonPart::CheckBox; break;
            case GridPart::Cell:
                out.part = TabulonPart::Cell;
                out.clipped = cutOff(dc, g.m_strCells.cell(hit.row, hit.col), geo.cellText(hit.row, hit.col), visibleRight);
                break;
        }
    });
    return out;
}

PixelRect Control::cellRect(int32_t row, int32_t col) {
    PixelRect out;
    step([&] {
        const GridGeometry geo = geometry();
        if (!geo.rows().contains(row) || !geo.cols().contains(col)) return;
        // The cut-off row and column show up to the data area's edges.
        const Rect shown = intersect(geo.cellFrame(row, col), geo.dataArea());
        if (shown.isEmpty()) return;
        out = {shown.left, shown.top, checkedSub(shown.right, shown.left), checkedSub(shown.bottom, shown.top)};
    });
    return out;
}

}  // namespace marlwick
