#pragma once
// What DllRegisterServer writes into the registry and DllUnregisterServer
// takes away: the class, its two interfaces, the type library and the
// ProgID, each an entry of its own (docs/ARCHITECTURE.md shows the text).
#include <cstdint>
#include <string_view>

#include "platform/registry/Registry.h"

namespace marlwick::component {

// Sets this library's entries, naming `libraryPath`; other entries stay.
// False, with nothing changed, when an entry cannot be stored.
bool addRegistration(RegistryEntries& entries, std::string_view libraryPath);
// Takes away this library's entries; the ProgID only while it names this
// class (another class may have taken the name since).
void removeRegistration(RegistryEntries& entries);

// The same on the registry file under its lock: the file's statuses
// (platform/registry/RegistryFile.h), the file as it was on any failure.
int32_t registerServer(std::string_view registryFile, std::string_view libraryPath);
int32_t unregisterServer(std::string_view registryFile);

}  // namespace marlwick::component
