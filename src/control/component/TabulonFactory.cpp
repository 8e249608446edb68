/*
 * Implements the class factory: it counts its own references, passes the creation of objects on to
 * TabulonObject and keeps the server locks that mayUnload looks at.
 */
#include "control/component/TabulonFactory.h"

#include <new>

#include "control/component/TabulonObject.h"

namespace marlwick::component {

int32_t TabulonFactory::create(const Guid& iid, void** out) {
    if (!out) return kE_POINTER;
    *out = nullptr;
    TabulonFactory* factory = new (std::nothrow) TabulonFactory;
    if (!factory) return kE_OUTOFMEMORY;
    // A new factory starts with one reference, held here. If the interface is known, the caller
    // gets a second and the Release below leaves just that one; if not, the Release drops the last
    // and deletes the factory.
    const int32_t status = factory->QueryInterface(iid, out);
    factory->Release();
    return status;
}

int32_t TabulonFactory::QueryInterface(const Guid& iid, void** out) {
    if (!out) return kE_POINTER;
    if (iid != kUnknownInterfaceId && iid != kClassFactoryInterfaceId) {
        *out = nullptr;
        return kE_NOINTERFACE;
    }
    *out = static_cast<ClassFactory*>(this);
    AddRef();
    return kS_OK;
}

uint32_t TabulonFactory::AddRef() { return m_refs.fetch_add(1) + 1; }

uint32_t TabulonFactory::Release() {
    const uint32_t left = m_refs.fetch_sub(1) - 1;
    if (left == 0) delete this;
    return left;
}

int32_t TabulonFactory::CreateInstance(Site* site, const Guid& iid, void** out) {
    return TabulonObject::create(site, iid, out);
}

int32_t TabulonFactory::LockServer(bool lock) {
    std::atomic<int32_t>& locks = liveCounts().locks;
    if (lock) {
        locks.fetch_add(1);
        return kS_OK;
    }
    // A failed exchange loads the current value into held, so the test for zero is repeated before
    // each try. An unlock without a lock gives kE_FAIL and changes nothing.
    int32_t held = locks.load();
    do {
        if (held <= 0) return kE_FAIL;
    } while (!locks.compare_exchange_weak(held, held - 1));
    return kS_OK;
}

}  // namespace marlwick::component
