#include "control/Properties.h"

#include <algorithm>
#include <limits>

namespace marlwick::properties {
namespace {

constexpr int32_t kBoldWeight = 700;
constexpr int32_t kNormalWeight = 400;

// The parts of a font a placement stores.
bool sameStoredFont(const FontDesc& a, const FontDesc& b) {
    return a.name == b.name && a.size == b.size && a.weight == b.weight && a.italic == b.italic &&
           a.underline == b.underline && a.strikethrough == b.strikethrough && a.charset == b.charset;
}

// Gives a value only if the key holds an integer that fits 16 bits and the accepts test passes;
// the caller keeps its default otherwise.
std::optional<int16_t> readStyle(const FormStorage& storage, std::string_view key, bool (*accepts)(int16_t)) {
    const std::optional<int64_t> value = storage.readInteger(key);
    // The range is checked before narrowing, as 65537 would otherwise turn into 1 and could pass
    // for a real style.
    if (!value || *value < std::numeric_limits<int16_t>::min() || *value > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    const auto style = static_cast<int16_t>(*value);
    if (!accepts(style)) return std::nullopt;
    return style;
}

FontDesc readFont(const FormStorage& block, const FontDesc& ambient) {
    FontDesc font = ambient;
    // Fixed metrics are not a stored part, so they must not come along from the ambient font.
    font.fixedMetrics.reset();
    if (const auto name = block.readString("Name"); name && acceptsFontName(*name)) font.name = *name;
    if (const auto size = block.readNumber("Size"); size && acceptsFontSize(*size)) font.size = *size;
    // The weight as Bold gives it, unless a weight of its own decides; 0
    // stands for no weight of its own.
    if (const auto bold = block.readFlag("Bold")) font.weight = *bold ? kBoldWeight : kNormalWeight;
    // Read after Bold so that it wins: Bold true with Weight 600 gives 600, while Bold true alone
    // gives 700. A weight that is not accepted leaves what Bold or the ambient font gave.
    if (const auto weight = block.readInteger("Weight"); weight && acceptsFontWeight(*weight))
        font.weight = static_cast<int32_t>(*weight);
    if (const auto italic = block.readFlag("Italic")) font.italic = *italic;
    if (const auto underline = block.readFlag("Underline")) font.underline = *underline;
    if (const auto strike = block.readFlag("Strikethrough")) font.strikethrough = *strike;
    if (const auto charset = block.readInteger("Charset"); charset && acceptsFontCharset(*charset))
        font.charset = static_cast<int16_t>(*charset);
    return font;
}

void writeFont(FormStorage& block, const FontDesc& font, const FontDesc& ambient) {
    if (font.name != ambient.name) block.writeString("Name", font.name);
    if (font.size != ambient.size) block.writeNumber("Size", font.size);
    // Bold where it differs from the ambient font's; the weight where the
    // reader would not get it from Bold (or from the ambient font).
    const bool writeBold = font.bold() != ambient.bold();
    if (writeBold) block.writeFlag("Bold", font.bold());
    // This is the weight readFont would arrive at without a Weight entry. Against an ambient 400,
    // a weight of 700 writes Bold alone, 900 writes Bold and Weight, and 600 writes Weight alone,
    // because it is not bold and 400 would be implied.
    const int32_t impliedWeight = writeBold ? (font.bold() ? kBoldWeight : kNormalWeight) : ambient.weight;
    if (font.weight != impliedWeight) block.writeInteger("Weight", font.weight);
    if (font.italic != ambient.italic) block.writeFlag("Italic", font.italic);
    if (font.underline != ambient.underline) block.writeFlag("Underline", font.underline);
    if (font.strikethrough != ambient.strikethrough) block.writeFlag("Strikethrough", font.strikethrough);
    if (font.charset != ambient.charset) block.writeInteger("Charset", font.charset);
}

// The surface's setter runs as the caller's argument, so the new value is already in place when
// the container hears of it.
bool notified(ControlSurface& surface, bool taken, std::string_view key) {
    if (taken) surface.PropertyChanged(key);
    return taken;
}

// Sets the surface directly and ignores whether each value was taken; a refused one leaves the
// surface's earlier value.
void apply(ControlSurface& surface, const Stored& values) {
    surface.BackColor(values.backColor);
    surface.ForeColor(values.foreColor);
    surface.Enabled(values.enabled);
    surface.Font(values.font);
    surface.BackStyle(values.backStyle);
    surface.BorderStyle(values.borderStyle);
}

}  // namespace

bool operator==(const Stored& a, const Stored& b) {
    return a.backColor == b.backColor && a.foreColor == b.foreColor && a.enabled == b.enabled &&
           sameStoredFont(a.font, b.font) && a.backStyle == b.backStyle && a.borderStyle == b.borderStyle;
}

Stored defaults(const FontDesc& ambient) {
    Stored values;
    values.font = ambient;
    // The ambient font may carry fixed metrics, which would otherwise become part of the control's
    // own font.
    values.font.fixedMetrics.reset();
    return values;
}

Stored read(const FormStorage& storage, const FontDesc& ambient) {
    Stored values = defaults(ambient);
    if (const auto color = storage.readColor(kBackColor); color && acceptsColor(*color)) values.backColor = *color;
    if (const auto color = storage.readColor(kForeColor); color && acceptsColor(*color)) values.foreColor = *color;
    if (const auto enabled = storage.readFlag(kEnabled)) values.enabled = *enabled;
    // The font's parts fall back to values.font, which at this point is still the ambient one.
    // Without a font block it stays so entirely.
    if (const FormStorage* block = storage.readBlock(kFont)) values.font = readFont(*block, values.font);
    if (const auto style = readStyle(storage, kBackStyle, acceptsBackStyle)) values.backStyle = *style;
    if (const auto style = readStyle(storage, kBorderStyle, acceptsBorderStyle)) values.borderStyle = *style;
    return values;
}

void write(FormStorage& storage, const Stored& values, const FontDesc& ambient) {
    const Stored d = defaults(ambient);
    if (values.backColor != d.backColor) storage.writeColor(kBackColor, values.backColor);
    if (values.foreColor != d.foreColor) storage.writeColor(kForeColor, values.foreColor);
    if (values.enabled != d.enabled) storage.writeFlag(kEnabled, values.enabled);
    // The block is opened only when some stored part differs, so a font equal to the ambient one
    // leaves no entry.
    if (!sameStoredFont(values.font, d.font)) writeFont(storage.writeBlock(kFont), values.font, d.font);
    if (values.backStyle != d.backStyle) storage.writeInteger(kBackStyle, values.backStyle);
    if (values.borderStyle != d.borderStyle) storage.writeInteger(kBorderStyle, values.borderStyle);
}

Stored current(const ControlSurface& surface) {
    Stored values;
    values.backColor = surface.BackColor();
    values.foreColor = surface.ForeColor();
    values.enabled = surface.Enabled();
    values.font = surface.Font();
    values.backStyle = surface.BackStyle();
    values.borderStyle = surface.BorderStyle();
    return values;
}

FontDesc toFontDesc(const StdFont& font) {
    FontDesc desc;
    desc.name = font.Name();
    desc.size = font.Size();
    desc.weight = font.Weight() == 0 ? kNormalWeight : font.Weight();
    desc.italic = font.Italic();
    desc.underline = font.Underline();
    desc.strikethrough = font.Strikethrough();
    desc.charset = font.Charset();
    return desc;
}

StdFont toStdFont(const FontDesc& font) {
    const auto weight = static_cast<int16_t>(
        std::clamp<int32_t>(font.weight, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
    return StdFont(font.name, font.size)
        .Weight(weight)
        .Italic(font.italic)
        .Underline(font.underline)
        .Strikethrough(font.strikethrough)
        .Charset(font.charset);
}

bool BackColor(ControlSurface& surface, OLE_COLOR value) {
    return notified(surface, surface.BackColor(value), kBackColor);
}

bool ForeColor(ControlSurface& surface, OLE_COLOR value) {
    return notified(surface, surface.ForeColor(value), kForeColor);
}

bool Enabled(ControlSurface& surface, bool value) {
    // Either flag value is valid, so nothing is refused and the container is notified every time,
    // even if the value did not change.
    surface.Enabled(value);
    return notified(surface, true, kEnabled);
}

bool Font(ControlSurface& surface, const StdFont& value) {
    return notified(surface, surface.Font(toFontDesc(value)), kFont);
}

bool BackStyle(ControlSurface& surface, int16_t value) {
    return notified(surface, surface.BackStyle(value), kBackStyle);
}

bool BorderStyle(ControlSurface& surface, int16_t value) {
    return notified(surface, surface.BorderStyle(value), kBorderStyle);
}

void InitProperties(ControlSurface& surface) { surface.Font(surface.AmbientFont()); }

void ReadProperties(ControlSurface& surface, const FormStorage& storage) {
    // One ambient font is used for both passes, so they fall back to the same values.
    const FontDesc ambient = surface.AmbientFont();
    apply(surface, defaults(ambient));
    // The values read already include defaults for missing keys. The pass before it matters when
    // the surface refuses one of these: the default then stands instead of whatever the surface
    // held earlier.
    apply(surface, read(storage, ambient));
}

void WriteProperties(const ControlSurface& surface, FormStorage& storage) {
    // The ambient font is asked for at the time of writing, so a font equal to it now is left out,
    // whatever the ambient font was at loading.
    write(storage, current(surface), surface.AmbientFont());
}

}  // namespace marlwick::properties
