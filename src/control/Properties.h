#pragma once
// The control's stored properties: BackColor, ForeColor, Enabled, Font,
// BackStyle and BorderStyle. The control keeps no copy of them: each is the
// surface's, and a host's write goes to the surface, then tells the container
// (PropertyChanged with the storage key). The container's notifications for
// a placement read them from its form storage, initialise them, or write
// them, values equal to their defaults left out.
#include <cstdint>
#include <string_view>

#include "marlwick/StdFont.h"
#include "platform/container/Appearance.h"
#include "platform/container/ControlSurface.h"
#include "platform/container/FormStorage.h"
#include "platform/text/FontDesc.h"

namespace marlwick::properties {

inline constexpr std::string_view kBackColor = "BackColor";
inline constexpr std::string_view kForeColor = "ForeColor";
inline constexpr std::string_view kEnabled = "Enabled";
inline constexpr std::string_view kFont = "Font";
inline constexpr std::string_view kBackStyle = "BackStyle";
inline constexpr std::string_view kBorderStyle = "BorderStyle";
// The grid's extensions, stored only when on (off is the default).
inline constexpr std::string_view kAllowColumnResize = "AllowColumnResize";
inline constexpr std::string_view kKeyboardNavigation = "KeyboardNavigation";
inline constexpr std::string_view kEmployeeListDetails = "EmployeeListDetails";
inline constexpr std::string_view kFitLineNumbers = "FitLineNumbers";

// The six as a placement stores them; the font's default is the container's.
struct Stored {
    OLE_COLOR backColor = kDefaultBackColor;
    OLE_COLOR foreColor = kDefaultForeColor;
    bool enabled = true;
    FontDesc font;
    int16_t backStyle = kBackOpaque;
    int16_t borderStyle = kBorderNone;
    // A font's stored parts: the metrics a test may fix are not stored.
    friend bool operator==(const Stored& a, const Stored& b);
};

// Every property at its default; the font is the container's ambient font.
Stored defaults(const FontDesc& ambient);
// The six from a storage, in the order BackColor, ForeColor, Enabled, Font,
// BackStyle, BorderStyle, each its default where the key is missing, its
// value is of the wrong kind or one the surface does not take. The font's
// parts are read one by one the same way, each defaulting to the ambient
// font's.
Stored read(const FormStorage& storage, const FontDesc& ambient);
// Writes each property whose value differs from its default (the font's parts
// that differ from the ambient font's), in the same order.
void write(FormStorage& storage, const Stored& values, const FontDesc& ambient);
// What the surface holds now.
Stored current(const ControlSurface& surface);

// The host's font and the surface's: one weight, of which Bold is a view. A
// Weight of 0 reaches the surface as 400.
FontDesc toFontDesc(const StdFont& font);
StdFont toStdFont(const FontDesc& font);

// --- A host's writes: the surface's value, then the change notification ---
// Each returns false, changing nothing and notifying nothing, for a value the
// surface does not take.
bool BackColor(ControlSurface& surface, OLE_COLOR value);
bool ForeColor(ControlSurface& surface, OLE_COLOR value);
bool Enabled(ControlSurface& surface, bool value);
bool Font(ControlSurface& surface, const StdFont& value);
bool BackStyle(ControlSurface& surface, int16_t value);
bool BorderStyle(ControlSurface& surface, int16_t value);

// --- The container's notifications ---
// A new placement: the ambient font, nothing else.
void InitProperties(ControlSurface& surface);
// A saved placement: the six straight to the surface, no notification. The
// surface first takes every default, so a property the storage does not give
// (or gives badly) is at its default whatever it was before.
void ReadProperties(ControlSurface& surface, const FormStorage& storage);
void WriteProperties(const ControlSurface& surface, FormStorage& storage);

}  // namespace marlwick::properties
