// Drives the whole control with a fuzzed sequence of host calls, scroll-bar
// moves, resizes, paints, pictures and a person's input (presses, drags,
// double clicks, keys, the wheel, the focus leaving), the extensions a host
// turns on (column widths set and dragged, the keyboard's current cell, the
// hit test, one line's check, one column's mapping, where a cell is drawn,
// which the hit test must find there), number locales known
// and unknown, employee lists, mapping strings and files of up to 64 KB, and
// calls posted to the container's queue that run inside whichever member
// runs the message pass next (and may post themselves again, to nest deeper):
// no call may crash, reach undefined behaviour or leave a drawing object
// behind, a list on screen is always one the control has open, and the
// current cell and the hit test name only lines and columns the document has.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>

#include "FuzzInputs.h"
#include "ScratchFolder.h"
#include "control/TabulonAccess.h"
#include "marlwick/HeadlessHost.h"
#include "marlwick/TextEncoding.h"
#include "marlwick/Variant.h"
#include "platform/container/HeadlessContainer.h"
#include "platform/gdi/Gdi.h"
#include "platform/window/MessageQueue.h"
#include "state/GridState.h"

namespace {

// The surface's largest sides at the start and the host calls an input makes.
constexpr int32_t kMaxWidth = marlwick::fuzz::deepOrLight(700, 260);
constexpr int32_t kMaxHeight = marlwick::fuzz::deepOrLight(500, 160);
constexpr int kOperations = marlwick::fuzz::deepOrLight(60, 10);

const std::string& scratchFile() {
    static const std::string path = marlwick::fuzz::scratchPath("control.txt");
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
    static const int16_t kKeys[] = {27, 33, 34, 35, 36, 37, 38, 39, 40, 13, 32, 'A', 'M', 'W', 'Z', '7', 115};
    return kKeys[in.ConsumeIntegralInRange(0, 16)];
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

// A host string of up to 64 KB: an employee list, a mapping string or a
// file's bytes, shaped like one or fuzzed.
std::string longText(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0: return marlwick::fuzz::employeeList(in, marlwick::fuzz::deepOrLight(3000, 100));
        case 1: {  // a mapping string or a line of one field per column, many columns long
            const std::string piece = someText(in) + "\t";
            return marlwick::fuzz::repeated(
                piece, in.ConsumeIntegralInRange<std::size_t>(1, marlwick::fuzz::deepOrLight(20000, 500)));
        }
        default: return marlwick::fuzz::sizeable(in, 400);
    }
}

// The number locales a host may ask for: "" and the ones every system has,
// ones that may or may not be installed, and names that cannot be.
std::string someLocale(FuzzedDataProvider& in) {
    static const char* const kNames[] = {"", "C", "POSIX", "C.UTF-8", "C.utf8", "en_US.UTF-8", "de_DE.UTF-8",
                                         "fr_FR", "en_IN.UTF-8", "xx_NOWHERE.UTF-8"};
    if (in.ConsumeIntegralInRange(0, 4) == 0) return in.ConsumeRandomLengthString(20);
    return kNames[in.ConsumeIntegralInRange(0, 9)];
}

// A call a message makes when the message pass runs it: the members that
// run the pass themselves (so passes nest), and others that change what a
// running member is working on.
struct Nested {
    marlwick::HeadlessHost* host;
    marlwick::MessageQueue* queue;
    int kind;
    std::string text;
    int32_t number;
    int reposts;  // how many passes more it posts itself again for

    void operator()() {
        using namespace marlwick;
        if (reposts > 0) {
            Nested again = *this;
            --again.reposts;
            queue->post(std::move(again));  // runs in the pass the call below runs, one level deeper
        }
        Tabulon& grid = host->control();
        switch (kind) {
            case 0: grid.SetEmpList(text); break;
            case 1: grid.MatchUp(); break;
            case 2: grid.MatchWith(number); break;
            case 3: (void)grid.FindBy(text, static_cast<EmpArray>(number)); break;
            case 4:
                writeFile(text);
                grid.OpenFile(scratchFile(), static_cast<ImportFormats>(number & 1));
                break;
            case 5: grid.SetAllFieldMappings(text); break;
            case 6: grid.SetMapList(text); break;
            case 7: grid.HasHeaders(number & 1); break;
            case 8: (number & 1) ? grid.SelectAll() : grid.SelectNone(); break;
            case 9: host->setNumberLocale(text); break;
            case 10: host->resize(number % (kMaxWidth + 200), number % (kMaxHeight + 200)); break;
            case 11: host->press(static_cast<float>(number % 600), static_cast<float>(number % 400)); break;
            default: grid.Refresh(); break;
        }
    }
};

void postNested(FuzzedDataProvider& in, marlwick::HeadlessHost& host, marlwick::MessageQueue& queue) {
    const int count = in.ConsumeIntegralInRange(1, 4);
    for (int i = 0; i < count; ++i) {
        Nested n{&host, &queue, in.ConsumeIntegralInRange(0, 12), {}, 0, 0};
        n.text = in.ConsumeBool() ? longText(in) : someText(in);
        n.number = in.ConsumeIntegralInRange(-1, 1200);
        if (n.kind == 2 || n.kind == 3) n.number = in.ConsumeIntegralInRange(-1, 7);
        // Far past the passes that may run at once, now and then; a long
        // text only a few times, so that an input stays quick.
        n.reposts = in.ConsumeBool() ? 0
                                     : in.ConsumeIntegralInRange(0, n.text.size() > 4096 ? 3 : marlwick::fuzz::deepOrLight(100, 10));
        queue.post(std::move(n));
    }
}

// An appearance property set to a fuzzed value; now and then the placement
// saved and loaded into a new host, which must store exactly the same.
void appearance(FuzzedDataProvider& in, marlwick::Tabulon& grid, int32_t w, int32_t h,
                marlwick::HeadlessHost& host) {
    using namespace marlwick;
    switch (in.ConsumeIntegralInRange(0, 6)) {
        case 0: grid.BackColor(in.ConsumeIntegral<uint32_t>()); break;
        case 1: grid.ForeColor(in.ConsumeIntegral<uint32_t>()); break;
        case 2: grid.Enabled(in.ConsumeBool()); break;
        case 3: grid.BackStyle(in.ConsumeIntegral<int16_t>()); break;
        case 4: grid.BorderStyle(in.ConsumeIntegral<int16_t>()); break;
        case 5: {
            StdFont font = grid.Font();
            if (in.ConsumeBool()) font.Name(in.ConsumeRandomLengthString(24));
            font.Size(in.ConsumeFloatingPoint<double>());
            font.Bold(in.ConsumeBool());
            if (in.ConsumeBool()) font.Weight(in.ConsumeIntegral<int16_t>());
            font.Italic(in.ConsumeBool());
            font.Charset(in.ConsumeIntegral<int16_t>());
            grid.Font(font);
            break;
        }
        case 6: {
            const std::string stored = host.storedProperties();
            HeadlessHost again(w, h, stored);
            if (again.storedProperties() != stored) std::abort();  // a saved placement reads back otherwise
            break;
        }
    }
}

// The extensions: switched, a width set (often near a border's limits), one
// line's check, a hit test; what they answer must stay inside the document.
void extensions(FuzzedDataProvider& in, marlwick::Tabulon& grid, int32_t w, int32_t h) {
    using namespace marlwick;
    switch (in.ConsumeIntegralInRange(0, 6)) {
        case 0: grid.AllowColumnResize(in.ConsumeBool()); break;
        case 1: grid.KeyboardNavigation(in.ConsumeBool()); break;
        case 2: {
            const int32_t col = in.ConsumeIntegralInRange(-2, 60);
            const int32_t pixels = in.ConsumeBool() ? in.ConsumeIntegralInRange(-5, 400) : in.ConsumeIntegral<int32_t>();
            grid.ColumnWidth(col, pixels);
            const int32_t now = grid.ColumnWidth(col);
            if (now < 0 || now > 32767 || ((col < 0 || col >= grid.Cols()) && now != 0)) std::abort();
            break;
        }
        case 3: grid.SetChecked(in.ConsumeIntegralInRange(-2, 40), in.ConsumeBool()); break;
        case 4: {
            const TabulonHit hit = grid.HitTest(somewhere(in, w), somewhere(in, h));
            if (hit.line < -1 || hit.line > grid.Rows() || hit.column < -1 || hit.column >= std::max(grid.Cols(), 1))
                std::abort();
            break;
        }
        case 5: {  // one column's mapping: taken exactly where the mapping string can hold it
            const MappingArray& mappings = TabulonAccess::state(grid).m_strMappings;
            const int32_t col = in.ConsumeIntegralInRange(-2, 40);
            const std::string field = someText(in);
            std::string text = field;  // as the control reads it
            decodeText(text);
            const std::string before = grid.GetAllFieldMappings();
            const bool holds = col >= 0 && static_cast<std::size_t>(col) < mappings.size() &&
                               text.find('\t') == std::string::npos;
            if (grid.SetFieldMappingForCol(col, field) != holds) std::abort();
            if (!holds && grid.GetAllFieldMappings() != before) std::abort();  // a refusal changed the mappings
            if (holds && mappings[static_cast<std::size_t>(col)] != text) std::abort();
            break;
        }
        case 6: {  // where a cell is drawn is where the hit test finds it
            const int32_t row = in.ConsumeIntegralInRange(-2, 40), col = in.ConsumeIntegralInRange(-2, 40);
            const PixelRect r = grid.CellRect(row, col);
            if (grid.RowCount() != 0 && grid.RowCount() != grid.Rows() + 1) std::abort();
            if (r.empty()) break;
            if (row < 0 || row > grid.Rows() || col < 0 || col >= grid.Cols()) std::abort();  // a cell the file lacks
            for (const auto& [x, y] : {std::pair{r.left, r.top}, std::pair{r.left + r.width - 1, r.top + r.height - 1}}) {
                const TabulonHit hit = grid.HitTest(static_cast<float>(x), static_cast<float>(y));
                if (hit.part != TabulonPart::Cell || hit.line != row || hit.column != col) std::abort();
            }
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace marlwick;
    FuzzedDataProvider in(data, size);
    int32_t width = in.ConsumeIntegralInRange(0, kMaxWidth);
    int32_t height = in.ConsumeIntegralInRange(0, kMaxHeight);
    HeadlessHost host(width, height);
    Tabulon& grid = host.control();
    HeadlessContainer& container = TabulonAccess::container(host);
    const GdiLiveCounts baseline = gdiLiveCounts();

    MessageQueue& queue = container.queue();
    Frame frame;

    for (int op = 0; op < kOperations && in.remaining_bytes() > 0; ++op) {
        switch (in.ConsumeIntegralInRange(0, 24)) {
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
                width = in.ConsumeIntegralInRange(-5, kMaxWidth + 200);
                height = in.ConsumeIntegralInRange(-5, kMaxHeight + 200);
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
            case 11: {
                // The kept frame, patched by what changed since the last
                // present, against the picture composed from nothing.
                host.present(frame);
                if (frame.image().pixels() != host.snapshot().pixels()) std::abort();
                break;
            }
            case 12: in.ConsumeBool() ? grid.SelectAll() : grid.SelectNone(); break;
            case 13: (void)grid.GetFieldMappingForCol(Variant(in.ConsumeFloatingPoint<double>())); break;
            case 14: grid.MatchUp(); break;
            case 15: grid.LayoutRectangles(); break;
            case 16: postNested(in, host, queue); break;
            case 17: {
                const std::string name = someLocale(in);
                // Amounts as read now, to tell whether the separators changed.
                Currency before[4];
                for (int32_t c = 0; c < 4; ++c) before[c] = grid.GetCellValue(0, c);
                const bool found = host.setNumberLocale(name);
                if (!found && (name.empty() || name == "C" || name == "POSIX")) std::abort();  // always there
                if (found && name.find('\0') != std::string::npos) std::abort();  // no locale has a NUL in its name
                if (!found)
                    for (int32_t c = 0; c < 4; ++c)
                        if (grid.GetCellValue(0, c) != before[c]) std::abort();  // a failed change changed them
                break;
            }
            case 18: {
                const std::string text = longText(in);
                switch (in.ConsumeIntegralInRange(0, 3)) {
                    case 0: grid.SetEmpList(text); break;
                    case 1: grid.SetMapList(text); break;
                    case 2: grid.SetAllFieldMappings(text); break;
                    case 3:
                        writeFile(text);
                        grid.OpenFile(scratchFile(), static_cast<ImportFormats>(in.ConsumeIntegralInRange(-1, 2)));
                        break;
                }
                break;
            }
            case 19: host.pumpMessages(); break;
            case 20: appearance(in, grid, width, height, host); break;
            case 21: extensions(in, grid, width, height); break;
            default: personInput(in, host, width, height); break;
        }
        if (gdiLiveCounts() != baseline) std::abort();  // a drawing object was left behind
        const GridState& g = TabulonAccess::state(grid);
        if (container.List1().Visible() && g.m_bMapListOpen == 0) std::abort();  // a list shown but not open
        if (container.List2().Visible() && g.m_bEmpListOpen == 0) std::abort();
        if (grid.CurrentLine() < -1 || grid.CurrentLine() > grid.Rows()) std::abort();  // a line the file lacks
        if (grid.CurrentColumn() < -1 || grid.CurrentColumn() >= std::max(grid.Cols(), 1)) std::abort();
        (void)grid.GetAllFieldMappings();
    }
    // What is still posted runs too, and the same must hold after it.
    // A message posts itself again at most 100 times, so this empties it.
    for (int i = 0; i < 256 && !queue.empty(); ++i) host.pumpMessages();
    if (gdiLiveCounts() != baseline) std::abort();
    const GridState& g = TabulonAccess::state(grid);
    if (container.List1().Visible() && g.m_bMapListOpen == 0) std::abort();
    if (container.List2().Visible() && g.m_bEmpListOpen == 0) std::abort();
    return 0;
}
