/*
 * Holds one dynamically loaded component library and forwards calls to its four entry points. load
 * fills the handle, path and function pointers together and unload clears them together, so a
 * non-null m_handle means every pointer can be called. A move hands that whole set to another
 * object.
 */
#include <dlfcn.h>

#include <utility>

#include "marlwick/Lookup.h"

namespace marlwick {

namespace {

template <class Fn>
Fn entryPoint(void* handle, const char* name) {
    // POSIX guarantees that a function's address survives this conversion.
    return reinterpret_cast<Fn>(::dlsym(handle, name));
}

}  // namespace

// If the library reports that it is still in use, unload leaves it mapped, so objects it made keep
// their code.
ComponentLibrary::~ComponentLibrary() { unload(); }

// The assignment calls unload first, so the members must already hold their empty initial values
// here.
ComponentLibrary::ComponentLibrary(ComponentLibrary&& other) noexcept { *this = std::move(other); }

ComponentLibrary& ComponentLibrary::operator=(ComponentLibrary&& other) noexcept {
    if (this == &other) return *this;
    unload();
    // Emptying the source keeps its destructor from closing the handle that now belongs here.
    m_handle = std::exchange(other.m_handle, nullptr);
    m_path = std::exchange(other.m_path, {});
    m_register = std::exchange(other.m_register, nullptr);
    m_unregister = std::exchange(other.m_unregister, nullptr);
    m_getClassObject = std::exchange(other.m_getClassObject, nullptr);
    m_canUnloadNow = std::exchange(other.m_canUnloadNow, nullptr);
    return *this;
}

int32_t ComponentLibrary::load(const std::string& path) {
    // A loaded library is never replaced by load; unload must succeed first.
    if (m_handle) return kE_FAIL;
    // Local: the library's names (there are only the four) never stand in for
    // the host's or another library's.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return kE_MOD_NOT_FOUND;
    const auto reg = entryPoint<DllRegisterServerFn>(handle, "DllRegisterServer");
    const auto unreg = entryPoint<DllUnregisterServerFn>(handle, "DllUnregisterServer");
    const auto get = entryPoint<DllGetClassObjectFn>(handle, "DllGetClassObject");
    const auto can = entryPoint<DllCanUnloadNowFn>(handle, "DllCanUnloadNow");
    // Nothing is stored until all four names resolve, so a failed load leaves the object empty.
    if (!reg || !unreg || !get || !can) {
        ::dlclose(handle);
        return kE_PROC_NOT_FOUND;
    }
    m_handle = handle;
    m_path = path;
    m_register = reg;
    m_unregister = unreg;
    m_getClassObject = get;
    m_canUnloadNow = can;
    return kS_OK;
}

int32_t ComponentLibrary::registerServer() const { return m_handle ? m_register() : kE_FAIL; }

int32_t ComponentLibrary::unregisterServer() const { return m_handle ? m_unregister() : kE_FAIL; }

int32_t ComponentLibrary::getClassObject(const Guid& clsid, const Guid& iid, void** out) const {
    if (!m_handle) {
        if (out) *out = nullptr;
        return kE_FAIL;
    }
    return m_getClassObject(&clsid, &iid, out);
}

int32_t ComponentLibrary::canUnloadNow() const { return m_handle ? m_canUnloadNow() : kS_OK; }

bool ComponentLibrary::unload() {
    if (!m_handle) return true;
    // The question has to come before dlclose, which may unmap the code that answers it. On
    // refusal every member stays as it was and the object remains usable.
    if (m_canUnloadNow() != kS_OK) return false;
    ::dlclose(m_handle);
    m_handle = nullptr;
    m_path.clear();
    m_register = nullptr;
    m_unregister = nullptr;
    m_getClassObject = nullptr;
    m_canUnloadNow = nullptr;
    return true;
}

}  // namespace marlwick
