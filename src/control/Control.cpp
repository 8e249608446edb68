#include "control/Control.h"

#include "control/Properties.h"
#include "document/DataAccess.h"
#include "document/LoadFile.h"
#include "interaction/ColumnResize.h"
#include "interaction/KeyboardNavigation.h"
#include "interaction/MouseHandling.h"
#include "interaction/ScrollBars.h"
#include "interaction/SurfaceGeometry.h"
#include "mapping/FieldMapping.h"
#include "mapping/FieldNames.h"
#include "matching/Matching.h"
#include "render/GridPainter.h"
#include "support/Checked.h"
#include "support/Fault.h"

namespace marlwick {

Control::Control(ControlSurface& surface) : m_surface(surface) {
    // Initialisation: every other member starts at zero, false or empty.
    g.m_iCols = 0;
    g.m_iRows = 0;
    g.m_iTopRow = 0;
    g.m_iLeftCol = 0;
    g.m_iTextMarginX = 2;
    g.m_iTextMarginY = 1;
    m_surface.VScroll1().onChange = [this] {
        const MessageScope scope(g, m_surface);
        guarded([&] { OnVScrollChange(g, m_surface); });
    };
    m_surface.HScroll1().onChange = [this] {
        const MessageScope scope(g, m_surface);
        guarded([&] { OnHScrollChange(g, m_surface); });
    };
}

Control::~Control() {
    // The surface is held by reference and can outlive this object, so handlers that captured this
    // must not stay behind on its bars.
    m_surface.VScroll1().onChange = nullptr;
    m_surface.HScroll1().onChange = nullptr;
}

// The only way data enters the grid: the file's cells, then the mappings
// fitted to its columns, the layout, and every data line checked, which
// repaints.
bool Control::OpenFile(std::string_view strFilename, ImportFormats eFormat) {
    if (!document::loadFile(g, strFilename, eFormat)) return false;
    // Every line and column may be new: their checks, matches and widths
    // are all announced with the load (the mappings when they are reset).
    g.m_changes.loaded = true;
    g.m_changes.checks.addAll();
    g.m_changes.matches.addAll();
    g.m_changes.widths.addAll();
    // Column widths belong to the document they were set for.
    g.m_colWidths.clear();
    g.m_iSizingCol = -1;
    g.m_handMatches.clear();
    step([&] { mapping::fitToColumns(g); });
    step([&] { LayoutRectangles(); });
    step([&] { document::SelectAll(g, m_surface); });
    // A file without any line has no flag, so SelectAll repaints nothing;
    // the old picture must not stay on screen.
    if (g.m_bChecked.empty()) step([&] { m_surface.Refresh(); });
    step([&] { resetCurrentCell(g); });
    return true;
}

void Control::LayoutRectangles() { layOut(g, m_surface); }

void Control::Refresh() { m_surface.Refresh(); }

// As a choice in the column's field list: the header band shows it at once,
// and a key field matches every line again.
bool Control::SetFieldMappingForCol(int32_t col, std::string_view field) {
    if (!mapping::SetFieldMappingForCol(g, col, field)) return false;
    step([&] { GridPainter(m_surface.hDC(), g, geometry()).DrawColumnHeaders(); });
    if (isKeyField(mapping::columnMapping(g, col))) step([&] { matching::MatchUp(g, m_surface); });
    return true;
}

void Control::HasHeaders(bool value) {
    if (!document::HasHeaders(g, value)) return;
    step([&] { ConfigureScrollBars(g, m_surface); });
    m_surface.Refresh();
}

void Control::SetMapList(std::string_view strIn) {
    if (mapping::SetMapList(g, strIn)) m_lists.fillFieldList();
}

void Control::SetEmpList(std::string_view strIn) {
    if (matching::SetEmpList(g, m_surface, strIn)) m_lists.fillEmployeeList();
}

GridGeometry Control::geometry() { return geometryOf(g, m_surface); }

GridHit Control::hitTest(Point client) {
    GridHit found;
    step([&] { found = geometry().hit(client); });
    return found;
}

void Control::PaintGrid() {
    const GridGeometry geo = geometry();
    const GridPainter painter(m_surface.hDC(), g, geo);
    step([&] { painter.DrawCorner(); });
    step([&] { painter.DrawEmployeeColumn(); });
    step([&] { painter.DrawLineNumbers(); });
    step([&] { painter.DrawColumnHeaders(); });
    step([&] { painter.DrawGridLines(); });
    step([&] { painter.DrawCells(); });
    if (g.m_bKeyboardNavigation && m_surface.hasFocus()) step([&] { painter.DrawFocus(); });
    if (g.m_bHScroll != 0 && g.m_bVScroll != 0) step([&] { painter.FillScrollCorner(geo.scrollCorner()); });
}

void Control::OnInitProperties() {
    const MessageScope scope(g, m_surface);
    properties::InitProperties(m_surface);
    g.m_bAllowColumnResize = false;
    g.m_bKeyboardNavigation = false;
    setEmployeeListDetails(false);
    setFitLineNumbers(false);
}

void Control::OnReadProperties(const FormStorage& storage) {
    const MessageScope scope(g, m_surface);
    properties::ReadProperties(m_surface, storage);
    g.m_bAllowColumnResize = storage.readFlag(properties::kAllowColumnResize).value_or(false);
    g.m_bKeyboardNavigation = storage.readFlag(properties::kKeyboardNavigation).value_or(false);
    setEmployeeListDetails(storage.readFlag(properties::kEmployeeListDetails).value_or(false));
    setFitLineNumbers(storage.readFlag(properties::kFitLineNumbers).value_or(false));
}

void Control::OnWriteProperties(FormStorage& storage) {
    properties::WriteProperties(m_surface, storage);
    if (g.m_bAllowColumnResize) storage.writeFlag(properties::kAllowColumnResize, true);
    if (g.m_bKeyboardNavigation) storage.writeFlag(properties::kKeyboardNavigation, true);
    if (g.m_bEmployeeListDetails) storage.writeFlag(properties::kEmployeeListDetails, true);
    if (g.m_bFitLineNumbers) storage.writeFlag(properties::kFitLineNumbers, true);
}

void Control::AllowColumnResize(bool value) {
    marlwick::AllowColumnResize(g, m_surface, value);
    m_surface.PropertyChanged(properties::kAllowColumnResize);
}

void Control::KeyboardNavigation(bool value) {
    g.m_bKeyboardNavigation = value;
    m_surface.PropertyChanged(properties::kKeyboardNavigation);
}

// The employee list holds what it shows, so it is filled anew.
void Control::setEmployeeListDetails(bool value) {
    if (g.m_bEmployeeListDetails == value) return;
    g.m_bEmployeeListDetails = value;
    step([&] { m_lists.fillEmployeeList(); });
}

void Control::EmployeeListDetails(bool value) {
    setEmployeeListDetails(value);
    m_surface.PropertyChanged(properties::kEmployeeListDetails);
}

// The line-number column's width is the layout's: laid out and shown at once.
void Control::setFitLineNumbers(bool value) {
    if (g.m_bFitLineNumbers == value) return;
    g.m_bFitLineNumbers = value;
    step([&] { LayoutRectangles(); });
    step([&] { m_surface.Refresh(); });
}

void Control::FitLineNumbers(bool value) {
    setFitLineNumbers(value);
    m_surface.PropertyChanged(properties::kFitLineNumbers);
}

void Control::OnResize() {
    const MessageScope scope(g, m_surface);
    step([&] { LayoutRectangles(); });
    step([&] { m_surface.Refresh(); });
}

void Control::OnShow() {
    const MessageScope scope(g, m_surface);
    step([&] { LayoutRectangles(); });
    step([&] { PaintGrid(); });
    step([&] { m_surface.DoEvents(); });
}

void Control::OnPaint() {
    step([&] { PaintGrid(); });
}

void Control::OnMouseDown(MouseArgs& args) {
    const MessageScope scope(g, m_surface);
    MouseDown(g, m_surface, m_lists, args);
}

void Control::OnMouseMove(MouseArgs& args) {
    const MessageScope scope(g, m_surface);
    if (g.m_bAllowColumnResize)
        step([&] { columnSizingMove(g, m_surface, Point{roundToInt32(args.X), roundToInt32(args.Y)}); });
    m_surface.RaiseEvent(evMouseMove, {.mouse = &args});
}

void Control::OnMouseUp(MouseArgs& args) {
    const MessageScope scope(g, m_surface);
    if (g.m_iSizingCol >= 0)
        step([&] { endColumnSizing(g, m_surface, Point{roundToInt32(args.X), roundToInt32(args.Y)}); });
    m_surface.RaiseEvent(evMouseUp, {.mouse = &args});
}

void Control::OnClick() {
    const MessageScope scope(g, m_surface);
    m_surface.RaiseEvent(evClick, {});
}

void Control::OnDblClick() {
    const MessageScope scope(g, m_surface);
    if (g.m_bAllowColumnResize) step([&] { fitColumnAtLastPress(g, m_surface); });
    m_surface.RaiseEvent(evDblClick, {});
}

// The host hears the key first and may take it (a KeyCode set to 0).
void Control::OnKeyDown(KeyArgs& args) {
    const MessageScope scope(g, m_surface);
    m_surface.RaiseEvent(evKeyDown, {.key = &args});
    if (g.m_bKeyboardNavigation && args.KeyCode != 0)
        step([&] { NavigateKey(g, m_surface, m_lists, args.KeyCode, args.Shift); });
}
void Control::OnKeyPress(KeyArgs& args) {
    const MessageScope scope(g, m_surface);
    m_surface.RaiseEvent(evKeyPress, {.key = &args});
}
void Control::OnKeyUp(KeyArgs& args) {
    const MessageScope scope(g, m_surface);
    m_surface.RaiseEvent(evKeyUp, {.key = &args});
}
// The focus rectangle shows only while the surface has the focus.
void Control::OnFocusChanged() {
    if (g.m_bKeyboardNavigation) step([&] { m_surface.Refresh(); });
}

// The focus left the surface and its lists for another window.
void Control::OnLostFocus() {
    const MessageScope scope(g, m_surface);
    m_lists.closeVisible();
}

}  // namespace marlwick
