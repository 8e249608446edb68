// What the window's status bar costs after each click or key: workState(),
// the checked, matched and unmatched counts and the fingerprint of the
// checks, mappings and matches, over 10,000 and 1,000,000 matched lines.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "host/WorkState.h"
#include "marlwick/HeadlessHost.h"

namespace {

using namespace marlwick;
namespace fs = std::filesystem;

void BM_WorkState(benchmark::State& state) {
    const auto lines = static_cast<int>(state.range(0));
    std::error_code ec;
    const fs::path dir = fs::temp_directory_path(ec) / ("marlwick-bench-work-" + std::to_string(::getpid()));
    fs::create_directories(dir, ec);
    const fs::path file = dir / "lines.txt";
    {
        std::FILE* out = std::fopen(file.c_str(), "wb");
        if (!out) return state.SkipWithError("cannot write the file");
        for (int i = 0; i < lines; ++i) std::fprintf(out, "W%d\tName %d\t%d.50\r\n", i % 1000, i, i);
        std::fclose(out);
    }
    std::string employees;
    for (int e = 0; e < 1000; ++e)
        employees += (e ? "\r\n" : "") + ("E" + std::to_string(e)) + "\tName\tW" + std::to_string(e) + "\tP";
    HeadlessHost host(800, 600);
    Tabulon& grid = host.control();
    grid.SetMapList("(Ignore),Works No,Employee Name,Hours");
    grid.SetEmpList(employees);
    if (!grid.OpenFile(file.string(), eTabFormat)) return state.SkipWithError("the file could not be loaded");
    grid.SetAllFieldMappings("Works No\tEmployee Name\tHours");
    grid.MatchWith(eWorksNo);
    for (auto _ : state) benchmark::DoNotOptimize(host::workState(grid).fingerprint);
    state.counters["matched"] = static_cast<double>(host::workState(grid).matched);
    fs::remove_all(dir, ec);
}

BENCHMARK(BM_WorkState)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
