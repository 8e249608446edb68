#include "marlwick/Lookup.h"

#include <optional>
#include <string>

#include "platform/registry/RegistryFile.h"
#include "support/GuidText.h"

namespace marlwick {

namespace {

int32_t statusOf(RegistryReadError error) {
    switch (error) {
        case RegistryReadError::None: return kS_OK;
        case RegistryReadError::CannotRead: return kRegistryAccessDenied;
        case RegistryReadError::NotARegistry:
        case RegistryReadError::UnknownVersion: return kRegistryNotARegistry;
    }
    // Reached only by a value outside the cases above.
    return kRegistryFailed;
}

std::string valueOf(const RegistryValues& values, std::string_view name) {
    const auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
}

// The result is built in a local and moved to out at the end, so a failed lookup leaves the
// caller's registration untouched. A missing name or ProgID is tolerated as empty text, but
// without a path the class counts as not registered.
int32_t classIn(const RegistryEntries& entries, const Guid& clsid, ClassRegistration& out) {
    const RegistryValues* values = entries.find("CLSID/" + guidText(clsid));
    if (!values) return kREGDB_E_CLASSNOTREG;
    ClassRegistration found;
    found.clsid = clsid;
    found.name = valueOf(*values, "name");
    found.progId = valueOf(*values, "progid");
    found.libraryPath = valueOf(*values, "path");
    if (found.libraryPath.empty()) return kREGDB_E_CLASSNOTREG;
    out = std::move(found);
    return kS_OK;
}

// The class a ProgID names, or nothing.
std::optional<Guid> classOfProgId(const RegistryEntries& entries, std::string_view progId) {
    const RegistryValues* values = entries.find("ProgId/" + std::string(progId));
    if (!values) return std::nullopt;
    return parseGuid(valueOf(*values, "clsid"));
}

// The entries live only as long as this call, so find must copy what it keeps, as classIn does
// with its strings.
template <class Find>
int32_t inRegistry(std::string_view registryFile, Find&& find) {
    try {
        const RegistryRead read = loadRegistry(registryFile);
        if (!read.ok()) return statusOf(read.error);
        return find(read.entries);
    } catch (...) {
        return kE_FAIL;
    }
}

// Having no registry path is a registry failure, distinct from a class that is not registered.
template <class Find>
int32_t inUsersRegistry(Find&& find) {
    try {
        const std::optional<std::string> file = registryPath();
        if (!file) return kRegistryFailed;
        return find(*file);
    } catch (...) {
        return kE_FAIL;
    }
}

}  // namespace

int32_t findClassIn(std::string_view registryFile, const Guid& clsid, ClassRegistration& out) {
    return inRegistry(registryFile, [&](const RegistryEntries& entries) { return classIn(entries, clsid, out); });
}

int32_t findClassIn(std::string_view registryFile, std::string_view idOrProgId, ClassRegistration& out) {
    return inRegistry(registryFile, [&](const RegistryEntries& entries) {
        // The text is tried as a GUID first; only when it does not parse is it looked up as a
        // ProgID.
        std::optional<Guid> clsid = parseGuid(idOrProgId);
        if (!clsid) clsid = classOfProgId(entries, idOrProgId);
        if (!clsid) return kREGDB_E_CLASSNOTREG;
        return classIn(entries, *clsid, out);
    });
}

int32_t findClass(std::string_view idOrProgId, ClassRegistration& out) {
    return inUsersRegistry([&](const std::string& file) { return findClassIn(file, idOrProgId, out); });
}

int32_t findClass(const Guid& clsid, ClassRegistration& out) {
    return inUsersRegistry([&](const std::string& file) { return findClassIn(file, clsid, out); });
}

int32_t createInstance(std::string_view idOrProgId, Site& site, const Guid& iid, void** out,
                       ComponentLibrary& library) {
    if (!out) return kE_POINTER;
    *out = nullptr;
    try {
        ClassRegistration found;
        if (const int32_t status = findClass(idOrProgId, found); status != kS_OK) return status;
        if (library.loaded() && library.path() != found.libraryPath) return kE_FAIL;
        if (!library.loaded())
            if (const int32_t status = library.load(found.libraryPath); status != kS_OK) return status;
        Ref<ClassFactory> factory;
        if (const int32_t status = library.getClassObject(found.clsid, factory); status != kS_OK) return status;
        return factory->CreateInstance(&site, iid, out);
    } catch (...) {
        return kE_FAIL;
    }
}

}  // namespace marlwick
