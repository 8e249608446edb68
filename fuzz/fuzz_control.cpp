// Drives the whole control with a fuzzed sequence of host calls, scroll-bar
// moves, resizes, paints, pictures and a person's input (presses, drags,
// double clicks, keys, the wheel, the focus leaving): no call may crash,
// reach undefined behaviour or leave a drawing object behind, and a list on
// screen is always one the control has open.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "control/TabulonAccess.h"
#include "marlwick/HeadlessHost.h"
#include "marlwick/Variant.h"
#include "platform/container/HeadlessContainer.h"
#include "platform/gdi/Gdi.h"

namespace {

const std::string& scratchFile() {
    static const std::string path = "/tmp/marlwick-fuzz-control-" + std::to_string(::getpid()) + ".txt";
    return path;
}

void writeFile(const std::string& bytes) {
    std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A short text that is likely to mean something to the control.
std::string someText(FuzzedDataProvider& in) {
    static const char* const kWords[] = {"Works No", "Employee Name", "PPS No", "(Ignore)", "Amount",
                                         "W7",       "Mary Smith",    "\t",     "\r\n",     ","};
    std::string text;
    const int parts = in.ConsumeIntegralInRange(0, 8);
    for (int i = 0; i < parts; ++i)
        text += in.ConsumeBool() ? std::string(kWords[in.ConsumeIntegralInRange(0, 9)])
                                 : in.ConsumeRandomLengthString(12);
    return text;
}

// A point on or near the surface: the grid's parts lie at small offsets.
float somewhere(FuzzedDataProvider& in, int32_t extent) {
    return static_cast<float>(in.ConsumeIntegralInRange(-10, extent + 10)) +
           (in.ConsumeBool() ? 0.5f : 0.0f);
}

int16_t someKey(FuzzedDataProvider& in) {
    static const int16_t kKeys[] = {27, 33, 34, 35, 36, 37, 38, 39, 40, 13, 32, 'A', 'M', 'W', 'Z', '7'};
    return kKeys[in.ConsumeIntegralInRange(0, 15)];
}

// The person's side: one input step.
void personInput(FuzzedDataProvider& in, marlwick::HeadlessHost& host, int32_t w, int32_t h) {
    const float x = somewhere(in, w);
    const float y = somewhere(in, h);
    const auto button = static_cast<int16_t>(1 << in.ConsumeIntegralInRange(0, 2));
    const auto shift = static_cast<int16_t>(in.ConsumeIntegralInRange(0, 7));
    switch (in.ConsumeIntegralInRange(0, 7)) {
        case 0: host.press(x, y); break;
        case 1:  // a drag, the button held over another point, perhaps far off
            host.mouseDown(button, shift, x, y);
            host.mouseMove(button, shift, somewhere(in, w * 2), somewhere(in, h * 2));
            host.mouseUp(button, shift, somewhere(in, w), somewhere(in, h));
            break;
        case 2: host.doubleClick(x, y); break;
        case 3: host.key(someKey(in), shift); break;
        case 4: host.keyPress(static_cast<int16_t>(in.ConsumeIntegralInRange(0, 127))); break;
        case 5: host.wheel(in.ConsumeIntegralInRange(-480, 480), x, y); break;
        case 6: host.focusAway(); break;
        case 7: host.mouseMove(0, shift, x, y); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace marlwick;
    FuzzedDataProvider in(data, size);
    int32_t width = in.ConsumeIntegralInRange(0, 700);
    int32_t height = in.ConsumeIntegralInRange(0, 500);
    HeadlessHost host(width, height);
    Tabulon& grid = host.control();
    HeadlessContainer& container = TabulonAccess::container(host);
    const GdiLiveCounts baseline = gdiLiveCounts();

    for (int op = 0; op < 60 && in.remaining_bytes() > 0; ++op) {
        switch (in.ConsumeIntegralInRange(0, 19)) {
            case 0:
                writeFile(in.ConsumeRandomLengthString(400));
                grid.OpenFile(scratchFile(), static_cast<ImportFormats>(in.ConsumeIntegralInRange(-1, 2)));
                break;
            case 1: grid.SetEmpList(someText(in)); break;
            case 2: grid.SetMapList(someText(in)); break;
            case 3: grid.SetAllFieldMappings(someText(in)); break;
            case 4: grid.MatchWith(in.ConsumeIntegralInRange(-1, 4)); break;
            case 5: grid.HasHeaders(in.ConsumeBool()); break;
            case 6:
                width = in.ConsumeIntegralInRange(-5, 900);
                height = in.ConsumeIntegralInRange(-5, 700);
                host.resize(width, height);
                break;
            case 7: grid.Refresh(); break;
            case 8: {
                const int32_t r = in.ConsumeIntegralInRange(-2, 40), c = in.ConsumeIntegralInRange(-2, 40);
                (void)grid.GetCellText(r, c);
                (void)grid.GetCellValue(r, c);
                (void)grid.GetChecked(r);
                (void)grid.CheckedRowsCount();
                break;
            }
            case 9:
                (void)grid.FindBy(someText(in), static_cast<EmpArray>(in.ConsumeIntegralInRange(-1, 6)));
                (void)grid.GetEmployeeDataForLine(in.ConsumeIntegralInRange(-2, 40),
                                                  static_cast<EmpArray>(in.ConsumeIntegralInRange(-1, 6)));
                break;
            case 10: {
                ScrollBar& bar = in.ConsumeBool() ? container.VScroll1() : container.HScroll1();
                const int32_t v = in.ConsumeIntegralInRange(-3, 60);
                if (v >= std::min(bar.Min(), bar.Max()) && v <= std::max(bar.Min(), bar.Max())) bar.Value(v);
                break;
            }
            case 11: (void)host.snapshot(); break;
            case 12: in.ConsumeBool() ? grid.SelectAll() : grid.SelectNone(); break;
            case 13: (void)grid.GetFieldMappingForCol(Variant(in.ConsumeFloatingPoint<double>())); break;
            case 14: grid.MatchUp(); break;
            case 15: grid.LayoutRectangles(); break;
            default: personInput(in, host, width, height); break;
        }
        if (gdiLiveCounts() != baseline) std::abort();  // a drawing object was left behind
        const GridState& g = TabulonAccess::state(grid);
        if (container.List1().Visible() && g.m_bMapListOpen == 0) std::abort();  // a list shown but not open
        if (container.List2().Visible() && g.m_bEmpListOpen == 0) std::abort();
        (void)grid.GetAllFieldMappings();
    }
    return 0;
}
