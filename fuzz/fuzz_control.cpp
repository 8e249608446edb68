// Drives the whole control with a fuzzed sequence of host calls, scroll-bar
// moves, resizes, paints and pictures: no call may crash, reach undefined
// behaviour or leave a drawing object behind.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace marlwick;
    FuzzedDataProvider in(data, size);
    HeadlessHost host(in.ConsumeIntegralInRange(0, 700), in.ConsumeIntegralInRange(0, 500));
    Tabulon& grid = host.control();
    HeadlessContainer& container = TabulonAccess::container(host);
    const GdiLiveCounts baseline = gdiLiveCounts();

    for (int op = 0; op < 40 && in.remaining_bytes() > 0; ++op) {
        switch (in.ConsumeIntegralInRange(0, 15)) {
            case 0:
                writeFile(in.ConsumeRandomLengthString(400));
                grid.OpenFile(scratchFile(), static_cast<ImportFormats>(in.ConsumeIntegralInRange(-1, 2)));
                break;
            case 1: grid.SetEmpList(someText(in)); break;
            case 2: grid.SetMapList(someText(in)); break;
            case 3: grid.SetAllFieldMappings(someText(in)); break;
            case 4: grid.MatchWith(in.ConsumeIntegralInRange(-1, 4)); break;
            case 5: grid.HasHeaders(in.ConsumeBool()); break;
            case 6: host.resize(in.ConsumeIntegralInRange(-5, 900), in.ConsumeIntegralInRange(-5, 700)); break;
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
        }
        if (gdiLiveCounts() != baseline) std::abort();  // a drawing object was left behind
        (void)grid.GetAllFieldMappings();
    }
    return 0;
}
