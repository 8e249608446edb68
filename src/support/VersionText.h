#pragma once
// The version information's resource text: one "name<TAB>value" line an
// entry, LF-ended. Read inside the library and by hosts reading its file.
#include <string_view>

#include "marlwick/VersionInfo.h"

namespace marlwick {

// Lines without a tab are skipped; the named fields are filled from their
// entries, and the "OLESelfRegister" entry sets selfRegister.
VersionInfo parseVersionText(std::string_view text);

}  // namespace marlwick
