// The grid's extensions at 1920 x 1080 on a 1,000,000-line file of
// 100,000 columns (its first line holds them all, the others 16 cells each):
//   - BM_WidePaint/0: a full paint (Refresh) with every column the uniform
//     width; BM_WidePaint/1000: the same with 1,000 columns given widths of
//     their own (every 100th, alternately narrower and wider). Target: the
//     resized paint at most 1.1 times the uniform one.
//   - BM_KeyDownAtBottom: with the keyboard on and the current line on the
//     last whole row, Down (which scrolls one line) from the key to the
//     host's frame brought up to date; BM_ScrollStep: the host's one-line
//     scroll step to its frame, for comparison. Target: the key step within
//     the scroll step's budget (4 ms, bench_frames).
//
// The file is written once into a temporary directory, removed at exit.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "control/TabulonAccess.h"
#include "marlwick/Frame.h"
#include "marlwick/HeadlessHost.h"
#include "state/GridState.h"

namespace {

using namespace marlwick;
namespace fs = std::filesystem;

constexpr int64_t kLines = 1'000'000;
constexpr int32_t kColumns = 100'000;
constexpr int32_t kCellsALine = 16;

class File {
public:
    File() {
        std::error_code ec;
        m_dir = fs::temp_directory_path(ec) / ("marlwick-bench-grid-" + std::to_string(::getpid()));
        fs::create_directories(m_dir, ec);
        m_path = (m_dir / "wide.txt").string();
        std::FILE* out = std::fopen(m_path.c_str(), "wb");
        if (!out) return;
        std::string line;
        for (int32_t c = 0; c < kColumns; ++c) line += (c ? "\t" : "") + std::string("Column ") + std::to_string(c);
        line += "\r\n";
        std::fwrite(line.data(), 1, line.size(), out);
        for (int64_t i = 1; i < kLines; ++i) {
            line.clear();
            for (int32_t c = 0; c < kCellsALine; ++c)
                line += (c ? "\t" : "") + std::string("r") + std::to_string(i) + "c" + std::to_string(c);
            line += "\r\n";
            std::fwrite(line.data(), 1, line.size(), out);
        }
        std::fclose(out);
    }
    ~File() {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    const std::string& path() const { return m_path; }

private:
    fs::path m_dir;
    std::string m_path;
};

const File& file() {
    static const File instance;
    return instance;
}

std::unique_ptr<HeadlessHost> loadedHost() {
    auto host = std::make_unique<HeadlessHost>(1920, 1080);
    host->control().HasHeaders(true);
    if (!host->control().OpenFile(file().path(), eTabFormat)) return nullptr;
    return host;
}

void BM_WidePaint(benchmark::State& state) {
    auto host = loadedHost();
    if (!host) return state.SkipWithError("the file could not be loaded");
    Tabulon& grid = host->control();
    const auto resized = static_cast<int32_t>(state.range(0));
    for (int32_t i = 0; i < resized; ++i) grid.ColumnWidth(i * (kColumns / resized), i % 2 == 0 ? 60 : 150);
    grid.Refresh();
    for (auto _ : state) {
        grid.Refresh();
        benchmark::ClobberMemory();
    }
    const GridState& g = TabulonAccess::state(grid);
    state.counters["first_width"] = grid.ColumnWidth(0);
    state.counters["hbar"] = g.m_bHScroll;
}

void BM_KeyDownAtBottom(benchmark::State& state) {
    auto host = loadedHost();
    if (!host) return state.SkipWithError("the file could not be loaded");
    Tabulon& grid = host->control();
    grid.KeyboardNavigation(true);
    const GridState& g = TabulonAccess::state(grid);
    // A press on the last whole row's first cell: current, and the focus.
    const Rect area = g.m_rcCells;
    const int32_t whole = (area.bottom - area.top) / g.m_iRowHeight;
    host->press(static_cast<float>(area.left + g.m_iCheckWidth + 5),
                static_cast<float>(area.top + (whole - 1) * g.m_iRowHeight + 5));
    Frame frame;
    host->present(frame);
    const int32_t top = g.m_iTopRow;
    for (auto _ : state) {
        host->key(kKeyDown);
        host->present(frame);
        benchmark::ClobberMemory();
    }
    state.counters["scrolled"] = g.m_iTopRow - top;
}

void BM_ScrollStep(benchmark::State& state) {
    auto host = loadedHost();
    if (!host) return state.SkipWithError("the file could not be loaded");
    Frame frame;
    host->present(frame);
    for (auto _ : state) {
        host->scrollLines(1);
        host->present(frame);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_WidePaint)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyDownAtBottom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
