#pragma once
// The control behind the public facade: its state, the container's services,
// and what crosses the subsystems (loading, laying out, painting, the
// surface's notifications). The members that belong to one subsystem live in
// that subsystem's folder as functions over the state (document/, mapping/,
// matching/), and the facade calls them directly.
#include <cstdint>
#include <string_view>

#include "marlwick/Enums.h"
#include "marlwick/Tabulon.h"
#include "interaction/DropDownLists.h"
#include "interaction/MessageScope.h"
#include "platform/container/ControlSurface.h"
#include "platform/container/SurfaceClient.h"
#include "state/GridState.h"

namespace marlwick {

class GridGeometry;
struct GridHit;

class Control : public SurfaceClient {
public:
    explicit Control(ControlSurface& surface);
    ~Control() override;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    GridState& state() { return g; }
    const GridState& state() const { return g; }
    ControlSurface& surface() { return m_surface; }

    // One message, for a host's call: what it changes is announced once,
    // when it is done (and the message it runs inside of, if any, is done).
    [[nodiscard]] MessageScope message() { return MessageScope(g, m_surface); }

    // True after a load; false when the file could not be read or does not
    // fit the 32-bit counts, and then the document is unchanged.
    bool OpenFile(std::string_view strFilename, ImportFormats eFormat);
    void LayoutRectangles();
    void Refresh();
    // The header-line switch: the first shown row and the vertical bar's
    // range follow, then the grid is repainted.
    void HasHeaders(bool value);
    // The lists' items are the state's; List1 and List2 show them.
    void SetMapList(std::string_view strIn);
    void SetEmpList(std::string_view strIn);

    // Where everything lies for the current state and client size.
    GridGeometry geometry();
    // The part of the grid under a client point, as it is drawn now; None
    // when the geometry cannot be had.
    GridHit hitTest(Point client);
    // What a host's HitTest answers: the part, its line and column, and
    // whether the text shown there is cut off.
    TabulonHit publicHitTest(Point client);
    // What a host's CellRect answers: the cell's frame inside the data area
    // as drawn now; empty when the cell is not shown.
    PixelRect cellRect(int32_t row, int32_t col);

    // One column's mapping set by the host, with what a choice in the
    // column's field list does; false when it is refused.
    bool SetFieldMappingForCol(int32_t col, std::string_view field);

    // The extensions' switches: the value, then the change notification.
    void AllowColumnResize(bool value);
    void KeyboardNavigation(bool value);
    void EmployeeListDetails(bool value);
    void FitLineNumbers(bool value);

    // --- Notifications from the surface ---
    void OnInitProperties() override;
    void OnReadProperties(const FormStorage& storage) override;
    void OnWriteProperties(FormStorage& storage) override;
    void OnResize() override;
    void OnShow() override;
    void OnPaint() override;
    void OnMouseDown(MouseArgs& args) override;
    void OnMouseMove(MouseArgs& args) override;
    void OnMouseUp(MouseArgs& args) override;
    void OnClick() override;
    void OnDblClick() override;
    void OnKeyDown(KeyArgs& args) override;
    void OnKeyPress(KeyArgs& args) override;
    void OnKeyUp(KeyArgs& args) override;
    void OnFocusChanged() override;
    void OnLostFocus() override;

private:
    // The whole picture: the painter's procedures in order, then the square
    // between the bars. It reads the state and the bars, and sets neither.
    void PaintGrid();
    // A switch's new value and what it changes, without the notification.
    void setEmployeeListDetails(bool value);
    void setFitLineNumbers(bool value);

    GridState g;
    ControlSurface& m_surface;
    DropDownLists m_lists{g, m_surface};
};

}  // namespace marlwick
