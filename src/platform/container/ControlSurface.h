#pragma once
// The services the control's logic uses from its container: the drawing
// surface, repaint requests, the change notification, events to the host, the
// message pass and the locale's number format. The control is written against
// this interface only, so it runs the same on a window and headless.
#include <cstdint>
#include <span>
#include <string_view>

#include "marlwick/Events.h"
#include "marlwick/GridChanges.h"
#include "marlwick/Input.h"
#include "platform/container/SurfaceClient.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ScrollBar.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/locale/NumberFormat.h"
#include "platform/text/FontDesc.h"

namespace marlwick {

// Arguments of a raised event, by reference; which fields an event uses
// follows its signature (KeyPress passes KeyCode as KeyAscii).
struct EventArgs {
    MouseArgs* mouse = nullptr;
    KeyArgs* key = nullptr;
};

class ControlSurface {
public:
    virtual ~ControlSurface() = default;

    // The surface's device context. What is drawn there shows at once; the
    // text colour and font selected in it are the surface's ForeColor and Font.
    virtual HDC hDC() = 0;

    // Client width and height in pixels.
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;

    // A complete repaint: the surface is erased and the paint notification is
    // delivered before Refresh returns. A Refresh from inside a paint repaints
    // once more after that paint instead of nesting.
    virtual void Refresh() = 0;

    // Tells the host that a stored property changed.
    virtual void PropertyChanged(std::string_view key) = 0;

    // Raises an event to the host, synchronously: to the host's sink, then
    // to each listener in the order added, all with the same arguments, so a
    // change one makes is what the next one sees.
    virtual void RaiseEvent(TabulonEvent id, const EventArgs& args) = 0;
    // Further receivers of the events (the automation boundary's relay). A
    // listener removed while an event is raised hears no more of it.
    virtual void addEventListener(TabulonEvents* listener) = 0;
    virtual void removeEventListener(TabulonEvents* listener) = 0;

    // The message pass: runs pending window messages, then returns. Costs
    // next to nothing when nothing is pending; whatever runs inside it may
    // call back into the control.
    virtual void DoEvents() = 0;

    // The two list boxes: List1 for the target fields, List2 for the
    // employees. Both live as long as the surface.
    virtual ListBox& List1() = 0;
    virtual ListBox& List2() = 0;

    // The two scroll bars, 18 pixels thick; both start hidden.
    virtual ScrollBar& HScroll1() = 0;
    virtual ScrollBar& VScroll1() = 0;

    // The child windows in the order List2, List1, HScroll1, VScroll1.
    virtual std::span<Window* const> Controls() = 0;

    // Decimal and grouping separators for reading amounts.
    virtual const NumberFormat& numberFormat() const = 0;

    // --- Appearance: the control's stored properties live here ---
    // A setter returns false, changing nothing, for a value the surface does
    // not take (platform/container/Appearance.h). None of them lays out or
    // repaints: what changes shows at the next paint. A border is the
    // exception in effect: it changes the client area, and the container
    // tells the control so with the resize notification.
    virtual OLE_COLOR BackColor() const = 0;
    virtual bool BackColor(OLE_COLOR color) = 0;
    // Also the DC's text colour.
    virtual OLE_COLOR ForeColor() const = 0;
    virtual bool ForeColor(OLE_COLOR color) = 0;
    // The surface's window: disabled, it and its child windows get no input.
    virtual bool Enabled() const = 0;
    virtual void Enabled(bool value) = 0;
    // Also the DC's font; its metrics reach the layout at the next layout.
    virtual const FontDesc& Font() const = 0;
    virtual bool Font(const FontDesc& font) = 0;
    // Transparent (0): the surface is not erased, so where the control does
    // not paint, what lies beneath shows.
    virtual int16_t BackStyle() const = 0;
    virtual bool BackStyle(int16_t style) = 0;
    // Fixed single (1): a one-pixel border inside the surface's window; the
    // client size (ScaleWidth, ScaleHeight) is what lies inside it. A change
    // of the client area is followed by OnResize, as a new size is.
    virtual int16_t BorderStyle() const = 0;
    virtual bool BorderStyle(int16_t style) = 0;
    // The container's ambient font, which a new placement takes.
    virtual FontDesc AmbientFont() const = 0;

    // --- What the grid's extensions tell the host window ---
    // The surface itself, not one of its lists, has the keyboard focus.
    virtual bool hasFocus() const = 0;
    // The pointer's shape over the surface, as the control asks for it.
    virtual void RequestCursor(Cursor shape) = 0;
    // What one message changed, once the control has handled it; never
    // empty.
    virtual void GridChanged(const GridChanges& changes) = 0;
};

}  // namespace marlwick
