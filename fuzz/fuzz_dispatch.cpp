// Drives the dispatch interface with fuzzed identifiers (described ones and
// any others), kinds, argument counts and variants of every type, the Font
// apart, and a person's input whose events reach a sink that rewrites its
// arguments, on a control with a small file loaded: no call may crash,
// reach undefined behaviour or leave a drawing object behind, every status
// is one the interface documents, and a failed call leaves the result as
// it was.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "FuzzInputs.h"
#include "ScratchFolder.h"
#include "control/TabulonAccess.h"
#include "control/automation/TabulonDescription.h"
#include "marlwick/Automation.h"
#include "marlwick/HeadlessHost.h"
#include "platform/container/HeadlessContainer.h"
#include "platform/gdi/Gdi.h"

namespace {

using namespace marlwick;

constexpr int32_t kWidth = fuzz::deepOrLight(600, 240);
constexpr int32_t kHeight = fuzz::deepOrLight(400, 120);

const std::string& scratchFile() {
    static const std::string path = marlwick::fuzz::scratchPath("dispatch.txt");
    return path;
}

void writeSample() {
    std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
    out << "Works No\tEmployee Name\tAmount\r\nW1\tMary Smith\t12.50\r\nW2\tJohn Byrne\t3\r\n";
}

Variant someVariant(FuzzedDataProvider& in) {
    static const char* const kTexts[] = {"", "1", " -2.5 ", "1e3", "40000", "2147483648", "True", "false",
                                         "Works No", "(Ignore)", "W1", "Mary Smith", "\t", "x", "1e400"};
    switch (in.ConsumeIntegralInRange(0, 11)) {
        case 0: return Variant();
        case 1: return Variant::null();
        case 2: return Variant(in.ConsumeIntegral<int16_t>());
        case 3: return Variant(in.ConsumeIntegral<int32_t>());
        case 4: return Variant(in.ConsumeFloatingPoint<float>());
        case 5: return Variant(in.ConsumeFloatingPoint<double>());
        case 6: return Variant(in.ConsumeBool());
        case 7: return Variant(kTexts[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kTexts) - 1)]);
        case 8: return Variant(in.ConsumeRandomLengthString(24));
        case 9: return Variant(Currency{in.ConsumeIntegral<int64_t>()});
        case 10: return Variant(std::numeric_limits<double>::quiet_NaN());
        default: return Variant(in.ConsumeIntegralInRange(-3, 40));
    }
}

int32_t someDispid(FuzzedDataProvider& in) {
    if (in.ConsumeBool()) {
        const auto& m = automation::kMembers[in.ConsumeIntegralInRange<std::size_t>(0, automation::kMembers.size() - 1)];
        return m.dispid;
    }
    return in.ConsumeIntegral<int32_t>();
}

bool documented(int32_t status) {
    for (const int32_t s : {kS_OK, kDISP_E_MEMBERNOTFOUND, kDISP_E_TYPEMISMATCH, kDISP_E_OVERFLOW,
                            kDISP_E_BADPARAMCOUNT, kE_FAIL, kE_OUTOFMEMORY})
        if (status == s) return true;
    return false;
}

// Rewrites the event's arguments with fuzzed values, or unadvises itself.
class RewritingSink : public EventSink {
public:
    RewritingSink(FuzzedDataProvider& in, TabulonDispatch& dispatch) : m_in(in), m_dispatch(dispatch) {}
    uint32_t cookie = 0;
    void Invoke(int32_t dispid, std::span<Variant* const> args) override {
        if (dispid < 1 || dispid > 8) std::abort();
        if (args.size() != automation::kEvents[static_cast<std::size_t>(dispid - 1)].params.size()) std::abort();
        for (Variant* a : args)
            if (m_in.remaining_bytes() > 0 && m_in.ConsumeBool()) *a = someVariant(m_in);
        if (m_in.remaining_bytes() > 0 && m_in.ConsumeIntegralInRange(0, 15) == 0) m_dispatch.Unadvise(cookie);
    }

private:
    FuzzedDataProvider& m_in;
    TabulonDispatch& m_dispatch;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    HeadlessHost host(kWidth, kHeight);
    Tabulon& grid = host.control();
    const GdiLiveCounts baseline = gdiLiveCounts();
    writeSample();
    if (!grid.OpenFile(scratchFile(), eTabFormat)) std::abort();
    grid.SetEmpList("G1\tMary Smith\tW1\tP1\r\nG2\tJohn Byrne\tW2\tP2\r\n");
    TabulonDispatch dispatch(grid);
    RewritingSink sink(in, dispatch);
    if (dispatch.Advise(&sink, sink.cookie) != kS_OK) std::abort();

    for (int op = 0; op < fuzz::deepOrLight(80, 12) && in.remaining_bytes() > 0; ++op) {
        switch (in.ConsumeIntegralInRange(0, 5)) {
            case 0:
            case 1:
            case 2: {
                const int32_t dispid = someDispid(in);
                const auto kind = in.ConsumeIntegralInRange<uint16_t>(0, 15);
                std::vector<Variant> args(in.ConsumeIntegralInRange<std::size_t>(0, 5));
                for (Variant& a : args) a = someVariant(in);
                const bool wanted = in.ConsumeBool();
                Variant result = Variant("untouched");
                const int32_t status = dispatch.Invoke(dispid, kind, args, wanted ? &result : nullptr);
                // MouseWheel alone may answer its own failure.
                if (!documented(status) && status != static_cast<int32_t>(0x80004005u)) std::abort();
                if (status != kS_OK && result != Variant("untouched")) std::abort();
                break;
            }
            case 3: {
                StdFont font = grid.Font();
                if (in.ConsumeBool()) {
                    font.Name(in.ConsumeRandomLengthString(12));
                    font.Size(in.ConsumeFloatingPoint<double>());
                    font.Weight(in.ConsumeIntegral<int16_t>());
                }
                const int32_t status = dispatch.InvokeFont(someDispid(in), in.ConsumeIntegralInRange<uint16_t>(0, 15), font);
                if (!documented(status)) std::abort();
                break;
            }
            case 4: {
                int32_t id = 0;
                const std::string name = in.ConsumeRandomLengthString(24);
                const int32_t status = dispatch.GetIDsOfNames(name, id);
                if (status != kS_OK && status != kDISP_E_UNKNOWNNAME) std::abort();
                break;
            }
            default: {
                const float x = static_cast<float>(in.ConsumeIntegralInRange(-10, kWidth + 10));
                const float y = static_cast<float>(in.ConsumeIntegralInRange(-10, kHeight + 10));
                switch (in.ConsumeIntegralInRange(0, 3)) {
                    case 0: host.press(x, y); break;
                    case 1: host.doubleClick(x, y); break;
                    case 2: host.key(static_cast<int16_t>(in.ConsumeIntegralInRange(27, 90)), 0); break;
                    default: host.mouseMove(1, 0, x, y); break;
                }
                if (in.ConsumeIntegralInRange(0, 7) == 0) dispatch.Advise(&sink, sink.cookie);
                break;
            }
        }
        if (gdiLiveCounts() != baseline) std::abort();  // a drawing object was left behind
    }
    host.pumpMessages();
    if (gdiLiveCounts() != baseline) std::abort();
    return 0;
}
