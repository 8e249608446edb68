#include "control/Control.h"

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
    m_surface.VScroll1().onChange = [this] { guarded([&] { OnVScrollChange(); }); };
    m_surface.HScroll1().onChange = [this] { guarded([&] { OnHScrollChange(); }); };
}

Control::~Control() {
    m_surface.VScroll1().onChange = nullptr;
    m_surface.HScroll1().onChange = nullptr;
}

void Control::Refresh() { m_surface.Refresh(); }

void Control::OnInitProperties() {}

void Control::OnResize() {
    step([&] { LayoutRectangles(); });
    step([&] { m_surface.Refresh(); });
}

void Control::OnShow() {
    step([&] { LayoutRectangles(); });
    step([&] { PaintGrid(); });
    step([&] { m_surface.DoEvents(); });
}

void Control::OnPaint() {
    step([&] { PaintGrid(); });
}

// Until hit-testing exists the surface's input is relayed as events.
void Control::OnMouseDown(MouseArgs& args) {
    if (g.m_iRows == 0 && g.m_iCols == 0) return;
    m_surface.RaiseEvent(evMouseDown, {.mouse = &args});
}
void Control::OnMouseMove(MouseArgs& args) { m_surface.RaiseEvent(evMouseMove, {.mouse = &args}); }
void Control::OnMouseUp(MouseArgs& args) { m_surface.RaiseEvent(evMouseUp, {.mouse = &args}); }
void Control::OnClick() { m_surface.RaiseEvent(evClick, {}); }
void Control::OnDblClick() { m_surface.RaiseEvent(evDblClick, {}); }
void Control::OnKeyDown(KeyArgs& args) { m_surface.RaiseEvent(evKeyDown, {.key = &args}); }
void Control::OnKeyPress(KeyArgs& args) { m_surface.RaiseEvent(evKeyPress, {.key = &args}); }
void Control::OnKeyUp(KeyArgs& args) { m_surface.RaiseEvent(evKeyUp, {.key = &args}); }
void Control::OnLostFocus() {}

}  // namespace marlwick
