// A full paint (Refresh: erase, then the whole paint pass) of a 1920 x 1080
// control full of text, for a 100-line and for a 1,000,000-line file of cells
// 10 to 20 characters long. Painting costs only what is shown, so both must
// take the same time.
// Targets: a full paint under 8 ms; the 1,000,000-line paint at most 1.1
// times the 100-line one.
//
// The files are written once into a temporary directory, removed at exit.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "control/TabulonAccess.h"
#include "marlwick/HeadlessHost.h"
#include "platform/container/HeadlessContainer.h"
#include "state/GridState.h"

namespace {

using namespace marlwick;
namespace fs = std::filesystem;

// More columns than fit across 1920 pixels, so every shown cell has a text
// and the horizontal bar is shown as well.
constexpr int kColumns = 24;

// Words as a delimited file's cells have them: names, places, numbers, codes.
const char* const kWords[] = {"Smith", "O'Brien", "Mary", "Dublin", "Road", "12", "4711", "PPS",
                              "Works", "Ltd", "Ann",     "Kelly", "Main",   "St.",  "0871", "Ref"};

void appendCell(std::string& line, std::mt19937& rnd) {
    const std::size_t length = 10 + rnd() % 11;
    const std::size_t start = line.size();
    while (line.size() - start < length) {
        if (line.size() > start) line += ' ';
        line += kWords[rnd() % 16];
    }
    line.resize(start + length);
    if (line.back() == ' ') line.back() = 'x';
}

class Files {
public:
    Files() {
        std::error_code ec;
        m_dir = fs::temp_directory_path(ec) / ("marlwick-bench-paint-" + std::to_string(::getpid()));
        fs::create_directories(m_dir, ec);
    }
    ~Files() {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // A tab-separated file of `lines` lines, written once.
    std::string file(int64_t lines) {
        const fs::path path = m_dir / ("lines-" + std::to_string(lines) + ".txt");
        if (fs::exists(path)) return path.string();
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (!out) return {};
        std::mt19937 rnd(1080);
        std::string line;
        for (int64_t i = 0; i < lines; ++i) {
            line.clear();
            for (int c = 0; c < kColumns; ++c) {
                if (c) line += '\t';
                appendCell(line, rnd);
            }
            line += "\r\n";
            std::fwrite(line.data(), 1, line.size(), out);
        }
        std::fclose(out);
        return path.string();
    }

private:
    fs::path m_dir;
};

Files& files() {
    static Files instance;
    return instance;
}

void BM_FullPaint(benchmark::State& state) {
    const int64_t lines = state.range(0);
    HeadlessHost host(1920, 1080);
    Tabulon& grid = host.control();
    if (!grid.OpenFile(files().file(lines), eTabFormat)) {
        state.SkipWithError("the file could not be loaded");
        return;
    }
    const GridState& g = TabulonAccess::state(grid);
    for (auto _ : state) {
        grid.Refresh();
        benchmark::ClobberMemory();
    }
    state.counters["rows_shown"] = std::min(g.m_iVisibleRows, g.m_iRows - g.m_iTopRow) + 1;
    state.counters["cols_shown"] = std::min(g.m_iVisibleCols, g.m_iCols - g.m_iLeftCol);
}

BENCHMARK(BM_FullPaint)->Arg(100)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
