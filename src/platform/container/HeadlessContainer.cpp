#include "platform/container/HeadlessContainer.h"

#include "support/Fault.h"

#include <algorithm>

namespace marlwick {

// The windows take their size from `m_drawing`, not from the arguments, so it must stay declared
// before them.
HeadlessContainer::HeadlessContainer(int32_t width, int32_t height)
    : m_drawing(width, height),
      m_topLevel("Host", m_drawing.width(), m_drawing.height()),
      m_surface(m_drawing.width(), m_drawing.height()),
      m_list2(134, 93, "List2"),  // the sizes the lists were designed with
      m_list1(106, 93, "List1"),
      m_numberFormat(NumberFormat::fromLocale("")) {
    m_windows.setTopLevel(m_topLevel, kScreenPosition);
    m_topLevel.Visible(true);
    m_windows.attach(m_surface, m_topLevel);
    m_surface.Visible(true);
    // Stacking order: the lists lie over the scroll bars.
    m_windows.attach(m_hscroll, m_surface);
    m_windows.attach(m_vscroll, m_surface);
    m_windows.attach(m_list1, m_surface);
    m_windows.attach(m_list2, m_surface);
    // The callback holds `this`, so the container must stay at its address. The call after it fits
    // the lists to the font already in place.
    m_drawing.onFontChanged = [this] { fitListsToFont(); };
    fitListsToFont();
}

void HeadlessContainer::fitListsToFont() {
    TEXTMETRICA tm{};
    // Without usable metrics the lists keep the row height they had.
    if (!GetTextMetricsA(m_drawing.dc(), &tm) || tm.tmHeight < 1) return;
    m_list1.ItemHeight(tm.tmHeight);
    m_list2.ItemHeight(tm.tmHeight);
}

void HeadlessContainer::resize(int32_t width, int32_t height) {
    // The size is the surface window's, border included, so that its
    // snapshot fits a pixel buffer too; the client area is what lies inside.
    const Size window = DrawingSurface::fitSize(width, height);
    step([&] {
        m_surface.resize(window.width, window.height);
        m_topLevel.resize(window.width, window.height);
    });
    // Reads the surface's client area, so the windows must be resized first. The control is told
    // last, when ScaleWidth and ScaleHeight already give the new size.
    fitDrawingToClient();
    if (m_client) m_client->OnResize();
}

// A border takes a pixel off each side of the client area: for the control
// that is a resize, and it hears of it as of any other.
bool HeadlessContainer::BorderStyle(int16_t style) {
    const Rect before = m_surface.clientRect();
    if (!m_surface.setBorderStyle(style)) return false;
    if (m_surface.clientRect() == before) return true;
    fitDrawingToClient();
    if (m_client) m_client->OnResize();
    return true;
}

bool HeadlessContainer::setAmbientFont(const FontDesc& font) {
    if (!acceptsFont(font)) return false;
    const bool follows = m_drawing.font() == m_ambientFont;
    m_ambientFont = font;
    if (follows && m_drawing.setFont(font) && m_client) m_client->OnResize();
    return true;
}

// With a one-pixel border, a 100 by 80 window leaves a drawing of 98 by 78.
void HeadlessContainer::fitDrawingToClient() {
    const Rect client = m_surface.clientRect();
    m_drawing.resize(client.right, client.bottom);
    paintBeneath();
}

void HeadlessContainer::paintBeneath() {
    if (m_drawing.backStyle() == kBackTransparent) m_drawing.fill(kHostBackColor);
}

void HeadlessContainer::show() {
    if (m_client) m_client->OnShow();
}

void HeadlessContainer::invalidate() {
    if (m_invalidPosted) return;
    m_invalidPosted = true;
    m_queue.post([this] {
        // Until this runs, further calls post nothing, so three in a row give one repaint. Cleared
        // before painting, so that a call made from OnPaint queues a new one.
        m_invalidPosted = false;
        paintNow();
    });
}

void HeadlessContainer::Refresh() { paintNow(); }

void HeadlessContainer::paintNow() {
    if (m_painting) {
        // A repaint asked for during a paint runs once that paint is done.
        m_repaintPending = true;
        return;
    }
    m_painting = true;
    do {
        m_repaintPending = false;
        ++m_paints;
        paintBeneath();
        m_drawing.erase();
        if (m_client) m_client->OnPaint();
    } while (m_repaintPending);
    m_painting = false;
    if (m_paintListener) m_paintListener();
}

void HeadlessContainer::PropertyChanged(std::string_view key) {
    // Recorded before the listener is called, so it finds the key in the list. Repeated keys are
    // kept.
    m_changed.emplace_back(key);
    if (m_propertyListener) m_propertyListener(key);
}

void HeadlessContainer::RequestCursor(Cursor shape) {
    if (shape == m_cursor) return;
    m_cursor = shape;
    if (m_cursorListener) m_cursorListener(shape);
}

void HeadlessContainer::GridChanged(const GridChanges& changes) {
    if (m_changeListener) m_changeListener(changes);
}

namespace {

void deliver(TabulonEvents& to, TabulonEvent id, MouseArgs& m, KeyArgs& k) {
    switch (id) {
        case evClick: to.Click(); break;
        case evDblClick: to.DblClick(); break;
        case evKeyDown: to.KeyDown(k.KeyCode, k.Shift); break;
        case evKeyPress: to.KeyPress(k.KeyCode); break;
        case evKeyUp: to.KeyUp(k.KeyCode, k.Shift); break;
        case evMouseDown: to.MouseDown(m.Button, m.Shift, m.X, m.Y); break;
        case evMouseMove: to.MouseMove(m.Button, m.Shift, m.X, m.Y); break;
        case evMouseUp: to.MouseUp(m.Button, m.Shift, m.X, m.Y); break;
    }
}

}  // namespace

void HeadlessContainer::RaiseEvent(TabulonEvent id, const EventArgs& args) {
    if (!m_sink && m_listeners.empty()) return;
    // Stand in when the event carries no such arguments, as `deliver` needs something to refer to;
    // changes made to them are dropped.
    MouseArgs noMouse;
    KeyArgs noKey;
    MouseArgs& m = args.mouse ? *args.mouse : noMouse;
    KeyArgs& k = args.key ? *args.key : noKey;
    if (m_sink) deliver(*m_sink, id, m, k);
    // A listener may remove itself or another one (or add one) while it
    // hears the event: each is looked up again before it is called.
    const std::vector<TabulonEvents*> listeners = m_listeners;
    // Walks a copy, so a listener added meanwhile does not hear this event. The lookup compares
    // pointers only, so one that was removed is not touched.
    for (TabulonEvents* listener : listeners)
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
            deliver(*listener, id, m, k);
}

void HeadlessContainer::addEventListener(TabulonEvents* listener) {
    // Null and repeated listeners are ignored, so each hears an event once.
    if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void HeadlessContainer::removeEventListener(TabulonEvents* listener) {
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

// The scene refers to the container's own drawing, font and arrays; use it before any of them
// changes.
FrameCompositor::Scene HeadlessContainer::scene(Rect written) const {
    return {m_drawing.pixels(), written, m_shownBars, m_shownLists, m_drawing.font(), windowSize(),
            m_surface.border()};
}

// Leaves the drawing's damage for the next `present`, as composing from nothing does not need it.
std::vector<uint32_t> HeadlessContainer::snapshot() const { return FrameCompositor::compose(scene({})); }

std::vector<Rect> HeadlessContainer::present(uint32_t* frame, bool whole) {
    // Damage and layers are tracked for one frame only, so a caller switching between two frames
    // must ask for `whole` at each switch.
    return m_compositor.update(scene(m_drawing.takeDamage()), frame, whole);
}

}  // namespace marlwick
