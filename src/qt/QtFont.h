#pragma once
// A Qt font as the control's StdFont: the control's points are at 96 pixels
// an inch, Qt's at the screen's logical dots an inch, so the size is the one
// whose text is as tall in pixels as Qt's own.
#include <QFont>

#include "marlwick/StdFont.h"

namespace marlwick::qt {

StdFont stdFontOf(const QFont& font, qreal logicalDpi);

}  // namespace marlwick::qt
