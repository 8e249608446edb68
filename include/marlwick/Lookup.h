#pragma once
// The lookup library (marlwick_lookup, a static library of its own, not part
// of libMarlwick.so): what a host needs to use the control without linking
// it. It finds a class in the registry file, loads the library the registry
// names, and creates the control on the host's Site through the entry points
// of marlwick/Component.h.
//
//   marlwick::ComponentLibrary library;
//   marlwick::Ref<marlwick::TabulonInterface> grid;
//   int32_t status = marlwick::createInstance("Marlwick.Tabulon", site, grid, library);
//   ...
//   grid.reset();       // or let it go out of scope
//   library.unload();   // closes it once DllCanUnloadNow answers 0
#include <cstdint>
#include <string>
#include <string_view>

#include <vector>

#include "marlwick/Component.h"
#include "marlwick/Identifiers.h"
#include "marlwick/TypeLibrary.h"
#include "marlwick/VersionInfo.h"

namespace marlwick {

// The library file is not one a resource can be read from (not a 64-bit
// little-endian ELF file, or without the resource block), or its resource
// does not read as one.
inline constexpr int32_t kE_INVALIDDATA = static_cast<int32_t>(0x8007000Du);
// The library's resource block has no resource of that type and number.
inline constexpr int32_t kE_RESOURCE_NOT_FOUND = static_cast<int32_t>(0x80070716u);

// What the registry holds for a class.
struct ClassRegistration {
    Guid clsid;
    std::string name;         // "Tabulon"
    std::string progId;       // "Marlwick.Tabulon", or "" when none is registered
    std::string libraryPath;  // the absolute path of the library file
};

// Finds a class in the registry file `registryFile` by its identifier's text
// ("{7d1c43a8-c60c-42b4-6c8d-6c10368ee9b7}") or its ProgID. Statuses:
// kS_OK with `out` filled; kREGDB_E_CLASSNOTREG for a class or ProgID the
// registry does not hold (or an entry without a library path); the registry
// file's own failures (0x8007000D not a registry, 0x80070005 not readable).
int32_t findClassIn(std::string_view registryFile, std::string_view idOrProgId, ClassRegistration& out);
int32_t findClassIn(std::string_view registryFile, const Guid& clsid, ClassRegistration& out);
// The same in this user's registry file (MARLWICK_REGISTRY, else
// $XDG_CONFIG_HOME/marlwick/registry, else ~/.config/marlwick/registry).
int32_t findClass(std::string_view idOrProgId, ClassRegistration& out);
int32_t findClass(const Guid& clsid, ClassRegistration& out);

// One loaded component library. It is closed only when the library says it
// may be (DllCanUnloadNow answers 0): a library whose objects are still alive
// stays loaded for as long as the process runs, since their code lives in it.
// (libMarlwick.so itself asks the loader to keep its code mapped after the
// last close, so closing it gives back the handle only.)
class ComponentLibrary {
public:
    ComponentLibrary() = default;
    // unload(): closes the library unless something of it is still alive.
    ~ComponentLibrary();
    ComponentLibrary(ComponentLibrary&& other) noexcept;
    ComponentLibrary& operator=(ComponentLibrary&& other) noexcept;
    ComponentLibrary(const ComponentLibrary&) = delete;
    ComponentLibrary& operator=(const ComponentLibrary&) = delete;

    // Opens the library file and finds its four entry points. kE_MOD_NOT_FOUND
    // when it does not load, kE_PROC_NOT_FOUND when an entry point is missing
    // (the file is closed again), kE_FAIL when one is loaded already.
    int32_t load(const std::string& path);
    bool loaded() const { return m_handle != nullptr; }
    const std::string& path() const { return m_path; }

    // The entry points; kE_FAIL when nothing is loaded.
    int32_t registerServer() const;
    int32_t unregisterServer() const;
    int32_t getClassObject(const Guid& clsid, const Guid& iid, void** out) const;
    // The same as a typed call: the class object as T (ClassFactory) in
    // `out`, empty on a failure.
    template <class T>
    int32_t getClassObject(const Guid& clsid, Ref<T>& out) const {
        void* object = nullptr;
        const int32_t status = getClassObject(clsid, T::kInterfaceId, &object);
        out = Ref<T>::adopt(static_cast<T*>(object));
        return status;
    }
    // 0 when the library may be unloaded (also when none is loaded), 1 when
    // an object, a factory or a lock of it is alive.
    int32_t canUnloadNow() const;

    // Closes the library when it may be unloaded: true when none is loaded
    // afterwards, false when it stays loaded because something is alive.
    bool unload();

private:
    void* m_handle = nullptr;
    std::string m_path;
    DllRegisterServerFn m_register = nullptr;
    DllUnregisterServerFn m_unregister = nullptr;
    DllGetClassObjectFn m_getClassObject = nullptr;
    DllCanUnloadNowFn m_canUnloadNow = nullptr;
};

// Finds `idOrProgId` in this user's registry, loads its library into
// `library` (or uses it when it already holds that file), and creates the
// control on `site` as `iid`. The statuses of findClass, load,
// DllGetClassObject and CreateInstance; *out is null on any failure.
int32_t createInstance(std::string_view idOrProgId, Site& site, const Guid& iid, void** out,
                       ComponentLibrary& library);
// The same as a typed call: the control as T (TabulonInterface,
// HeadlessView or Unknown) in `out`, empty on a failure.
template <class T>
int32_t createInstance(std::string_view idOrProgId, Site& site, Ref<T>& out, ComponentLibrary& library) {
    void* created = nullptr;
    const int32_t status = createInstance(idOrProgId, site, T::kInterfaceId, &created, library);
    out = Ref<T>::adopt(static_cast<T*>(created));
    return status;
}

// A library file's resources, read from the file without loading it (no code
// of it runs): "TYPELIB" 1, the type library; "VERSION" 1, the version
// information; "BITMAP" 30000, the toolbox bitmap. Statuses: kS_OK with `out`
// filled; kE_MOD_NOT_FOUND when the file cannot be opened or is not a
// regular file (a FIFO or a device is refused at once, never waited on);
// kE_INVALIDDATA; kE_OUTOFMEMORY when the resources would not fit in memory;
// kE_RESOURCE_NOT_FOUND. `out` is left as it was on a failure.
int32_t readLibraryResource(const std::string& libraryPath, std::string_view type, uint32_t id,
                            std::vector<uint8_t>& out);
int32_t readLibraryVersionInfo(const std::string& libraryPath, VersionInfo& out);
int32_t readLibraryTypeLibrary(const std::string& libraryPath, TypeLibrary& out);

}  // namespace marlwick
