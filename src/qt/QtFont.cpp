#include "qt/QtFont.h"

#include <cmath>

namespace marlwick::qt {
namespace {
// The control's pixels an inch, and points an inch.
constexpr double kControlDpi = 96.0;
constexpr double kPointsPerInch = 72.0;
}  // namespace

StdFont stdFontOf(const QFont& font, qreal logicalDpi) {
    const double dpi = logicalDpi > 0 ? logicalDpi : kControlDpi;
    // A font given in pixels has no point size: its pixels are the control's.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() * dpi / kControlDpi
                                                : font.pixelSize() * kPointsPerInch / kControlDpi;
    StdFont out(font.family().toStdString(), std::round(points * 100.0) / 100.0);
    // Qt's weights are the control's scale (400 normal, 700 bold).
    out.Weight(static_cast<int16_t>(font.weight()));
    out.Italic(font.italic());
    out.Underline(font.underline());
    out.Strikethrough(font.strikeOut());
    return out;
}

}  // namespace marlwick::qt
