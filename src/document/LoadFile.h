#pragma once
// Reading a file into the document: the cells, the line and column counts,
// one cleared match and one unchecked flag per line.
#include <string_view>

#include "marlwick/Enums.h"
#include "state/GridState.h"

namespace marlwick::document {

// Everything new is built before anything of the current document is
// touched: a file that cannot be read, or whose line or field count does not
// fit the 32-bit counts, gives false and leaves the document exactly as it
// was. The mappings, the layout and the checks are the caller's next steps.
bool loadFile(GridState& g, std::string_view strFilename, ImportFormats eFormat);

}  // namespace marlwick::document
