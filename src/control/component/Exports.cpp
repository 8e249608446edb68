// The four entry points of libMarlwick.so, the only names it exports (see
// cmake/libMarlwick.map). Each keeps exceptions inside and answers a status.
#include <dlfcn.h>

#include <filesystem>
#include <optional>
#include <string>

#include "control/component/LiveCounts.h"
#include "control/component/Registration.h"
#include "control/component/TabulonFactory.h"
#include "marlwick/Component.h"
#include "platform/registry/RegistryFile.h"

namespace {

using namespace marlwick;

// The absolute path of this library's file as the loader opened it (its
// name in the search path when the host gave none with a folder).
std::optional<std::string> libraryPath() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&DllRegisterServer), &info) == 0 || !info.dli_fname ||
        !*info.dli_fname)
        return std::nullopt;
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(info.dli_fname, error);
    if (error) return std::nullopt;
    return path.lexically_normal().string();
}

template <class Update>
int32_t withRegistry(Update&& update) {
    try {
        const std::optional<std::string> file = registryPath();
        if (!file) return kRegistryFailed;
        return update(*file);
    } catch (...) {
        return kRegistryFailed;
    }
}

}  // namespace

int32_t DllRegisterServer(void) {
    return withRegistry([](const std::string& file) {
        const std::optional<std::string> path = libraryPath();
        if (!path) return kRegistryFailed;
        return component::registerServer(file, *path);
    });
}

int32_t DllUnregisterServer(void) {
    return withRegistry([](const std::string& file) { return component::unregisterServer(file); });
}

int32_t DllGetClassObject(const Guid* clsid, const Guid* iid, void** out) {
    if (!out) return kE_POINTER;
    *out = nullptr;
    if (!clsid || !iid) return kE_POINTER;
    if (*clsid != kTabulonClassId) return kCLASS_E_CLASSNOTAVAILABLE;
    return component::TabulonFactory::create(*iid, out);
}

int32_t DllCanUnloadNow(void) { return component::mayUnload() ? kS_OK : kS_FALSE; }
