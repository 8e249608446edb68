#pragma once
// The class object DllGetClassObject hands out: one per call, counted by
// reference and, for DllCanUnloadNow, while it lives.
#include <atomic>
#include <cstdint>

#include "control/component/LiveCounts.h"
#include "marlwick/Component.h"

namespace marlwick::component {

class TabulonFactory final : public ClassFactory {
public:
    // A new factory handed out as `iid`; the statuses of DllGetClassObject
    // for a class that is Tabulon.
    static int32_t create(const Guid& iid, void** out);

    int32_t QueryInterface(const Guid& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    int32_t CreateInstance(Site* site, const Guid& iid, void** out) override;
    int32_t LockServer(bool lock) override;

private:
    TabulonFactory() = default;
    ~TabulonFactory() = default;

    Counted m_counted{liveCounts().factories};
    std::atomic<uint32_t> m_refs{1};
};

}  // namespace marlwick::component
