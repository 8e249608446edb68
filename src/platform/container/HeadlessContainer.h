#pragma once
// A container without a display: it gives the control its surface services
// and delivers the notifications a windowed container would, in the same
// order, so that every behaviour can be driven and checked in-process.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "marlwick/Events.h"
#include "platform/container/ControlSurface.h"
#include "platform/container/DrawingSurface.h"
#include "platform/container/FrameCompositor.h"
#include "platform/container/SurfaceWindow.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/WindowSystem.h"

namespace marlwick {

class HeadlessContainer final : public ControlSurface {
public:
    HeadlessContainer(int32_t width, int32_t height);

    // Where the host's window stands on the screen.
    static constexpr Point kScreenPosition{200, 150};
    // The host's own window behind the surface has a background of its own,
    // the application-workspace grey: it shows through a transparent surface.
    static constexpr OLE_COLOR kHostBackColor = 0x8000000C;

    // The control living on this surface; notifications go to it.
    void attach(SurfaceClient* client) {
        m_client = client;
        m_surface.attach(client);
    }
    void setEventSink(TabulonEvents* sink) { m_sink = sink; }
    // Hears each reported storage key as it is recorded; empty for none.
    void setPropertyChangeListener(std::function<void(std::string_view)> listener) {
        m_propertyListener = std::move(listener);
    }
    void setNumberFormat(NumberFormat format) { m_numberFormat = std::move(format); }
    // Hear the pointer shape the control asks for, when it changes, what
    // each message changed, and the end of each paint pass; empty for none.
    void setCursorListener(std::function<void(Cursor)> listener) { m_cursorListener = std::move(listener); }
    void setChangeListener(std::function<void(const GridChanges&)> listener) { m_changeListener = std::move(listener); }
    void setPaintListener(std::function<void()> listener) { m_paintListener = std::move(listener); }
    Cursor cursor() const { return m_cursor; }

    // Changes the client size and delivers the resize notification.
    void resize(int32_t width, int32_t height);
    // Delivers the show notification.
    void show();
    // Queues a repaint, as a window system does when the surface is uncovered.
    void invalidate();
    MessageQueue& queue() { return m_queue; }
    WindowSystem& windows() { return m_windows; }
    SurfaceWindow& surfaceWindow() { return m_surface; }

    // The surface's window as shown: its border, and inside it the surface
    // with its visible child windows over it.
    Size windowSize() const { return {m_surface.Width(), m_surface.Height()}; }
    std::vector<uint32_t> snapshot() const;
    // Brings a kept frame (windowSize() in size) up to the picture by what
    // changed since the last present; `whole` for a frame that does not hold
    // the last present's picture. The rectangles that changed, none touching.
    std::vector<Rect> present(uint32_t* frame, bool whole);
    DrawingSurface& drawing() { return m_drawing; }

    int paintCount() const { return m_paints; }
    const std::vector<std::string>& changedProperties() const { return m_changed; }

    // ControlSurface
    HDC hDC() override { return m_drawing.dc(); }
    double ScaleWidth() const override { return m_drawing.width(); }
    double ScaleHeight() const override { return m_drawing.height(); }
    void Refresh() override;
    void PropertyChanged(std::string_view key) override;
    void RaiseEvent(TabulonEvent id, const EventArgs& args) override;
    void addEventListener(TabulonEvents* listener) override;
    void removeEventListener(TabulonEvents* listener) override;
    void DoEvents() override { m_windows.pump(); }
    ListBox& List1() override { return m_list1; }
    ListBox& List2() override { return m_list2; }
    ScrollBar& HScroll1() override { return m_hscroll; }
    ScrollBar& VScroll1() override { return m_vscroll; }
    std::span<Window* const> Controls() override { return m_controls; }
    const NumberFormat& numberFormat() const override { return m_numberFormat; }
    OLE_COLOR BackColor() const override { return m_drawing.backColor(); }
    bool BackColor(OLE_COLOR color) override { return m_drawing.setBackColor(color); }
    OLE_COLOR ForeColor() const override { return m_drawing.foreColor(); }
    bool ForeColor(OLE_COLOR color) override { return m_drawing.setForeColor(color); }
    bool Enabled() const override { return m_surface.Enabled(); }
    void Enabled(bool value) override { m_surface.Enabled(value); }
    const FontDesc& Font() const override { return m_drawing.font(); }
    bool Font(const FontDesc& font) override { return m_drawing.setFont(font); }
    int16_t BackStyle() const override { return m_drawing.backStyle(); }
    bool BackStyle(int16_t style) override { return m_drawing.setBackStyle(style); }
    int16_t BorderStyle() const override { return m_surface.borderStyle(); }
    bool BorderStyle(int16_t style) override;
    FontDesc AmbientFont() const override { return m_ambientFont; }
    // The host's own font as the ambient font, for a host that has one (a
    // toolkit's widget). A surface showing the ambient font it had takes the
    // new one, and the control lays out and repaints as for a resize; one
    // whose font was set to another keeps it. False, changing nothing, for a
    // font the surface would not take.
    bool setAmbientFont(const FontDesc& font);
    bool hasFocus() const override { return m_surface.hasFocus(); }
    void RequestCursor(Cursor shape) override;
    void GridChanged(const GridChanges& changes) override;

private:
    // The drawing takes the client area inside the surface window's border.
    void fitDrawingToClient();
    // What the host's window paints beneath a transparent surface.
    void paintBeneath();
    void paintNow();
    // What a frame is made of now; `written` is the drawing's damage.
    FrameCompositor::Scene scene(Rect written) const;
    // The lists' rows follow the surface's font, which draws them.
    void fitListsToFont();

    DrawingSurface m_drawing;
    SurfaceClient* m_client = nullptr;
    TabulonEvents* m_sink = nullptr;
    std::vector<TabulonEvents*> m_listeners;
    MessageQueue m_queue;
    WindowSystem m_windows{m_queue};
    Window m_topLevel;
    SurfaceWindow m_surface;
    ListBox m_list2;
    ListBox m_list1;
    ScrollBar m_hscroll{ScrollOrientation::Horizontal, "HScroll1"};
    ScrollBar m_vscroll{ScrollOrientation::Vertical, "VScroll1"};
    Window* m_controls[4] = {&m_list2, &m_list1, &m_hscroll, &m_vscroll};
    // As shown, bottom first: the lists lie over the scroll bars.
    const ScrollBar* const m_shownBars[2] = {&m_hscroll, &m_vscroll};
    const ListBox* const m_shownLists[2] = {&m_list1, &m_list2};
    NumberFormat m_numberFormat;
    FontDesc m_ambientFont = ambientFont();
    bool m_painting = false;
    bool m_repaintPending = false;
    bool m_invalidPosted = false;
    int m_paints = 0;
    std::vector<std::string> m_changed;
    std::function<void(std::string_view)> m_propertyListener;
    Cursor m_cursor = Cursor::Arrow;
    std::function<void(Cursor)> m_cursorListener;
    std::function<void(const GridChanges&)> m_changeListener;
    std::function<void()> m_paintListener;
    FrameCompositor m_compositor;
};

}  // namespace marlwick
