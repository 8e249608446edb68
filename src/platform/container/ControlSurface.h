#pragma once
// The services the control's logic uses from its container: the drawing
// surface, repaint requests, the change notification, events to the host, the
// message pass and the locale's number format. The control is written against
// this interface only, so it runs the same on a window and headless.
#include <span>
#include <string_view>

#include "marlwick/Events.h"
#include "platform/container/SurfaceClient.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ScrollBar.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/locale/NumberFormat.h"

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

    // Raises an event to the host, synchronously.
    virtual void RaiseEvent(TabulonEvent id, const EventArgs& args) = 0;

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
};

}  // namespace marlwick
