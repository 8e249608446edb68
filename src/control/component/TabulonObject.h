#pragma once
// One control as a component object: a HeadlessHost with its Tabulon and a
// TabulonDispatch over it, offered as TabulonInterface and HeadlessView and
// counted by reference. The host's Site hears the miscellaneous status once
// and every property change.
#include <atomic>
#include <cstdint>

#include "control/component/LiveCounts.h"
#include "marlwick/Automation.h"
#include "marlwick/Component.h"
#include "marlwick/HeadlessHost.h"

namespace marlwick::component {

class TabulonObject final : public TabulonInterface, public HeadlessView {
public:
    // A new control on `site`, handed out as `iid`. The statuses of
    // ClassFactory::CreateInstance.
    static int32_t create(Site* site, const Guid& iid, void** out);

    // Unknown, for both interfaces
    int32_t QueryInterface(const Guid& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    // TabulonInterface
    int32_t GetIDsOfNames(const char* name, int32_t* dispid) override;
    int32_t Invoke(int32_t dispid, uint16_t kind, const Variant* args, uint32_t argCount, Variant* result) override;
    int32_t InvokeFont(int32_t dispid, uint16_t kind, StdFont* font) override;
    int32_t Advise(EventSink* sink, uint32_t* cookie) override;
    int32_t Unadvise(uint32_t cookie) override;

    // HeadlessView
    int32_t Resize(int32_t width, int32_t height) override;
    int32_t MouseDown(int16_t button, int16_t shift, float x, float y) override;
    int32_t MouseUp(int16_t button, int16_t shift, float x, float y) override;
    int32_t MouseMove(int16_t button, int16_t shift, float x, float y) override;
    int32_t Click(float x, float y) override;
    int32_t DoubleClick(float x, float y) override;
    int32_t Key(int16_t keyCode, int16_t shift) override;
    int32_t Wheel(int32_t rotation, float x, float y) override;
    int32_t FocusAway() override;
    int32_t Snapshot(int32_t* width, int32_t* height, uint32_t* pixels, std::size_t capacity) override;
    int32_t FocusedWindow(char* name, std::size_t capacity) override;

private:
    TabulonObject(Site& site, int32_t width, int32_t height);
    ~TabulonObject();

    // Runs a call with a reference held, so a sink that releases the object
    // from inside an event does not pull it away mid-call; anything thrown
    // becomes a status.
    template <class Call>
    int32_t guardedCall(Call&& call);

    Counted m_counted{liveCounts().objects};
    std::atomic<uint32_t> m_refs{1};
    Site& m_site;
    HeadlessHost m_host;
    TabulonDispatch m_dispatch{m_host.control()};  // after the host: it goes first
};

}  // namespace marlwick::component
