#pragma once
// The metrics a font object reports: its face's own at its size, or, for a
// font with fixed metrics, those heights and widths with the face's
// proportions kept for the fields derived from them.
#include "platform/text/FontDesc.h"
#include "platform/text/TextMetrics.h"

namespace marlwick::text {

TEXTMETRICA reportedMetrics(const FontDesc& font, const FaceMetrics& face);

}  // namespace marlwick::text
