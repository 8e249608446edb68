#pragma once
// How a drawing call gets from its handles to pixels. Internal to the drawing
// calls; callers hold HandleTable::lock().
#include "platform/gdi/HandleTable.h"
#include "platform/raster/Raster.h"

namespace marlwick {

// The pixels a DC draws on: its window's buffer or its selected bitmap's.
PixelBuffer* pixelsOf(HandleTable& table, DcObject& dc);

// Where the DC's drawing lands; an empty raster when it has nothing to draw on.
Raster rasterOf(HandleTable& table, DcObject& dc);

// Logical to device coordinates of a DC.
int64_t deviceX(const DcObject& dc, int64_t x);
int64_t deviceY(const DcObject& dc, int64_t y);

// The DC's selected pen and brush; nullptr only if the table lost them, which
// the selection counts prevent.
PenObject* selectedPen(HandleTable& table, DcObject& dc);
BrushObject* selectedBrush(HandleTable& table, DcObject& dc);

}  // namespace marlwick
