#pragma once
// The type library as the automation description defines it: the build's
// generator serialises this into resource "TYPELIB" 1, and tests compare the
// embedded bytes with it.
#include "control/automation/TabulonDescription.h"
#include "marlwick/TypeLibrary.h"

namespace marlwick::automation {

// Indexes of the two interfaces in the library's list.
inline constexpr uint16_t kDispatchInterfaceIndex = 0;
inline constexpr uint16_t kEventInterfaceIndex = 1;

TypeLibrary describedTypeLibrary();

}  // namespace marlwick::automation
