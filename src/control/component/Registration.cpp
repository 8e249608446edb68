/*
 * Turns the library's identifiers into registry entries and adds them to a registry or takes them
 * out again. Both directions build their keys with the same helpers, so removal looks for the keys
 * that registration wrote as long as ids and version are the same. The functions on a registry
 * file run the ones on entries in memory through updateRegistry and return its status.
 */
#include "control/component/Registration.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "marlwick/Identifiers.h"
#include "platform/registry/RegistryFile.h"
#include "support/GuidText.h"

namespace marlwick::component {

namespace {

std::string libraryVersion() {
    return std::to_string(kLibraryVersionMajor) + "." + std::to_string(kLibraryVersionMinor);
}

// Digits come out lowest first, each put in front of the earlier ones, without leading zeros: 26
// gives a, then 1, so 0x1a. The loop tests at its end so that 0 still gives one digit, 0x0.
std::string hexText(uint32_t value) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string digits;
    do {
        digits.insert(digits.begin(), kHex[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return "0x" + digits;
}

std::string classKey() { return "CLSID/" + guidText(kTabulonClassId); }
std::string interfaceKey(const Guid& id) { return "Interface/" + guidText(id); }
// The version is part of the key, so two versions of the library under one id have separate
// entries.
std::string typeLibraryKey() { return "TypeLib/" + guidText(kLibraryId) + "/" + libraryVersion(); }
std::string progIdKey() { return "ProgId/" + std::string(kTabulonProgId); }

std::vector<std::pair<std::string, RegistryValues>> registration(std::string_view libraryPath) {
    const std::string path(libraryPath);
    const std::string typeLibrary = guidText(kLibraryId);
    const std::string version = libraryVersion();
    return {
        {classKey(),
         {{"name", "Tabulon"},
          {"path", path},
          {"threading", "Apartment"},
          {"progid", std::string(kTabulonProgId)},
          {"control", "1"},
          {"misc-status", hexText(kTabulonMiscStatus)},
          {"typelib", typeLibrary},
          {"version", version}}},
        {interfaceKey(kTabulonInterfaceId), {{"name", "_Tabulon"}, {"typelib", typeLibrary}, {"version", version}}},
        {interfaceKey(kTabulonEventsId), {{"name", "__Tabulon"}, {"typelib", typeLibrary}, {"version", version}}},
        {typeLibraryKey(),
         {{"name", std::string(kLibraryName)},
          {"help", std::string(kLibraryHelp)},
          {"version", version},
          {"locale", hexText(kLibraryLocale)},
          {"path", path}}},
        {progIdKey(), {{"name", "Tabulon"}, {"clsid", guidText(kTabulonClassId)}}},
    };
}

}  // namespace

bool addRegistration(RegistryEntries& entries, std::string_view libraryPath) {
    // Works on a copy, since a set that fails after others succeeded would otherwise leave half a
    // registration in the caller's entries.
    RegistryEntries changed = entries;
    for (auto& [key, values] : registration(libraryPath))
        if (!changed.set(key, std::move(values))) return false;
    entries = std::move(changed);
    return true;
}

void removeRegistration(RegistryEntries& entries) {
    const std::string progId = progIdKey();
    const RegistryValues* named = entries.find(progId);
    if (named) {
        // An entry without a clsid, or with another class's, stays. The texts can be compared as
        // they are because registration writes the clsid with the same guidText.
        const auto clsid = named->find("clsid");
        if (clsid != named->end() && clsid->second == guidText(kTabulonClassId))
            entries.remove(std::vector<std::string>{progId});
    }
    // These keys are made from this library's own ids, so they go without a look at their values.
    entries.remove(std::vector<std::string>{classKey(), interfaceKey(kTabulonInterfaceId),
                                            interfaceKey(kTabulonEventsId), typeLibraryKey()});
}

int32_t registerServer(std::string_view registryFile, std::string_view libraryPath) {
    return updateRegistry(registryFile, [libraryPath](RegistryEntries& entries) {
        // updateRegistry turns the exception into its failure status and
        // leaves the file as it was.
        if (!addRegistration(entries, libraryPath)) throw std::invalid_argument("registration cannot be stored");
    });
}

int32_t unregisterServer(std::string_view registryFile) {
    return updateRegistry(registryFile, [](RegistryEntries& entries) { removeRegistration(entries); });
}

}  // namespace marlwick::component
