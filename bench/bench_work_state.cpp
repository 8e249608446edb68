// What the window's status bar costs after each click or key, over 10,000
// and 1,000,000 matched lines: a whole pass (workState(): the checked,
// matched and unmatched counts and the fingerprint of the checks, mappings
// and matches), against following a notification that names the one line
// the click toggled (WorkTracker::follow).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "host/WorkState.h"
#include "marlwick/HeadlessHost.h"

namespace {

using namespace marlwick;
namespace fs = std::filesystem;

// A grid of `lines` lines, mapped and matched by works number.
class Scene {
public:
    explicit Scene(int lines) {
        std::error_code ec;
        m_dir = fs::temp_directory_path(ec) / ("marlwick-bench-work-" + std::to_string(::getpid()));
        fs::create_directories(m_dir, ec);
        const fs::path file = m_dir / "lines.txt";
        std::FILE* out = std::fopen(file.c_str(), "wb");
        if (!out) return;
        for (int i = 0; i < lines; ++i) std::fprintf(out, "W%d\tName %d\t%d.50\r\n", i % 1000, i, i);
        std::fclose(out);
        std::string employees;
        for (int e = 0; e < 1000; ++e)
            employees += (e ? "\r\n" : "") + ("E" + std::to_string(e)) + "\tName\tW" + std::to_string(e) + "\tP";
        grid.SetMapList("(Ignore),Works No,Employee Name,Hours");
        grid.SetEmpList(employees);
        if (!grid.OpenFile(file.string(), eTabFormat)) return;
        grid.SetAllFieldMappings("Works No\tEmployee Name\tHours");
        grid.MatchWith(eWorksNo);
        m_loaded = true;
    }
    ~Scene() {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    bool loaded() const { return m_loaded; }

    HeadlessHost host{800, 600};
    Tabulon& grid = host.control();

private:
    fs::path m_dir;
    bool m_loaded = false;
};

void BM_WorkState(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    if (!scene.loaded()) return state.SkipWithError("the file could not be written or loaded");
    for (auto _ : state) benchmark::DoNotOptimize(host::workState(scene.grid).fingerprint);
    state.counters["matched"] = static_cast<double>(host::workState(scene.grid).matched);
}

void BM_FollowOneCheck(benchmark::State& state) {
    const auto lines = static_cast<int32_t>(state.range(0));
    Scene scene(lines);
    if (!scene.loaded()) return state.SkipWithError("the file could not be written or loaded");
    host::WorkTracker tracker;
    tracker.reset(scene.grid);
    GridChanges click;
    click.checks.add(lines / 2);
    for (auto _ : state) {
        scene.grid.SetChecked(lines / 2, !scene.grid.GetChecked(lines / 2));
        tracker.follow(scene.grid, click);
        benchmark::DoNotOptimize(tracker.state().fingerprint);
    }
    state.counters["matched"] = static_cast<double>(tracker.state().matched);
}

BENCHMARK(BM_WorkState)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FollowOneCheck)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
