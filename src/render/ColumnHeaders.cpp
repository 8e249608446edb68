// The header band: over every shown column its title (the header line's text
// or the column's letters) and its mapping box with the drop-down arrow.
#include <string>

#include "control/Control.h"
#include "render/GdiScope.h"
#include "render/Primitives.h"
#include "render/UserFunc.h"
#include "support/Checked.h"
#include "support/Fault.h"

namespace marlwick {

namespace {
constexpr const char* kIgnore = "(Ignore)";
}

void Control::DrawColumnHeaders() {
    const HDC hdc = m_surface.hDC();
    const ScopedSelect whiteBrush(hdc, GetStockObject(WHITE_BRUSH));

    step([&] { drawCellFrame(hdc, Rect{g.m_rcEmployees.left, g.m_rcHeader.top, g.m_rcEmployees.right, g.m_rcHeader.bottom}); });
    step([&] {
        drawCellFrame(hdc, Rect{g.m_rcHeader.left, g.m_rcHeader.top, checkedAdd(g.m_rcHeader.left, g.m_iCheckWidth),
                                g.m_rcHeader.bottom});
    });

    Rect cell{};
    Rect box{};
    auto deriveBox = [&] {
        box = Rect{checkedAdd(cell.left, 2), g.m_rcMapStrip.top, checkedSub(cell.right, 2), g.m_rcMapStrip.bottom};
    };
    step([&] {
        cell.left = checkedAdd(g.m_rcHeader.left, g.m_iCheckWidth);
        cell.top = g.m_rcHeader.top;
        cell.right = checkedAdd(cell.left, g.m_iColWidth);
        cell.bottom = g.m_rcHeader.bottom;
        deriveBox();
    });

    const ResourceImage arrow(hdc, "#103");
    const ShownRange cols = paintedCols(g, roundToInt32(m_surface.ScaleWidth()));
    for (int64_t c = cols.first; c <= cols.last; ++c) {
        const auto col = static_cast<int32_t>(c);
        step([&] { drawCellFrame(hdc, cell); });
        step([&] {
            const std::string title =
                g.m_bHasHeaders != 0 ? std::string(g.m_strCells.cell(0, col)) : UserFunc::ColumnLetters(checkedAdd(col, 1));
            RECT rc = cell;
            DrawTextA(hdc, title.data(), static_cast<int32_t>(title.size()), &rc, kGridText | DT_CENTER);
        });
        step([&] {
            UserFunc::DrawRect(hdc, box);
            RECT rc = box;
            FrameRect(hdc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        });
        // A column without an entry in a shorter mapping array is not mapped,
        // which is what GetFieldMappingForCol answers for it too.
        Rect narrowed = box;
        step([&] {
            narrowed.right = checkedSub(box.right, 11);
            const std::string mapping = static_cast<std::size_t>(col) < g.m_strMappings.size()
                                            ? g.m_strMappings[static_cast<std::size_t>(col)]
                                            : std::string(kIgnore);
            RECT rc = narrowed;
            DrawTextA(hdc, mapping.data(), static_cast<int32_t>(mapping.size()), &rc, kGridText | DT_CENTER);
        });
        step([&] { arrow.copyTo(narrowed.right, checkedAdd(box.top, 1), 10, 14); });
        if (!step([&] {
                cell.left = cell.right;
                cell.right = checkedAdd(cell.left, g.m_iColWidth);
                deriveBox();
            }))
            break;
    }
}

}  // namespace marlwick
