// The paths whose cost grows with the number of columns, saved mappings and
// target fields: each must stay near linear, so twice the input takes about
// twice the time.
//
//   BM_RepeatedFieldNames/<cols>   the import's field names of a file whose
//                                  columns are all mapped to one field
//                                  ("Amount", "Amount (2)", ...)
//   BM_RestoreByHeader/<cols>/<saved>  the mapping help restoring saved
//                                  mappings by header: the file's headers are
//                                  the last of the saved ones
//   BM_HeaderNamesAField/<cols>/<fields>  the mapping help mapping headers
//                                  that name a field of a long field list
//   BM_FieldList/<names>           the host's field list read from its file
//                                  into the control's list
//
// The files go to a temporary directory, made once per size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/Session.h"
#include "host/Startup.h"
#include "marlwick/HeadlessHost.h"
#include "marlwick/ImportRecords.h"
#include "marlwick/MappingHelp.h"

namespace {

using namespace marlwick;
namespace fs = std::filesystem;

// Made at start, removed at exit.
struct BenchDir {
    fs::path path = fs::temp_directory_path() / ("marlwick-bench-mapping-" + std::to_string(::getpid()));
    BenchDir() { fs::create_directories(path); }
    ~BenchDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
} benchDir;

std::string writeFile(const std::string& name, const std::string& bytes) {
    const fs::path path = benchDir.path / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

// A header line of `headers` and one data line of as many fields.
std::string gridFile(const std::vector<std::string>& headers) {
    std::string text;
    for (std::size_t c = 0; c < headers.size(); ++c) text += (c ? "\t" : "") + headers[c];
    text += "\r\n";
    for (std::size_t c = 0; c < headers.size(); ++c) text += c ? "\t1" : "1";
    return text + "\r\n";
}

void BM_RepeatedFieldNames(benchmark::State& state) {
    const auto cols = static_cast<std::size_t>(state.range(0));
    HeadlessHost host(400, 200);
    Tabulon& grid = host.control();
    grid.OpenFile(writeFile("repeated.txt", gridFile(std::vector<std::string>(cols, "x"))), eTabFormat);
    std::string mappings = "Amount";
    for (std::size_t c = 1; c < cols; ++c) mappings += "\tAmount";
    grid.SetAllFieldMappings(mappings);
    for (auto _ : state) benchmark::DoNotOptimize(importing::importFields(grid, {}));
}

void BM_RestoreByHeader(benchmark::State& state) {
    const auto cols = static_cast<std::size_t>(state.range(0));
    const auto savedCount = static_cast<std::size_t>(state.range(1));
    std::vector<std::string> headers;
    for (std::size_t c = 0; c < cols; ++c) headers.push_back("H" + std::to_string(savedCount - cols + c));
    HeadlessHost host(400, 200);
    Tabulon& grid = host.control();
    grid.HasHeaders(true);
    grid.OpenFile(writeFile("restore.txt", gridFile(headers)), eTabFormat);
    importing::SavedMappings saved;
    saved.mappings.assign(savedCount, "Amount");
    saved.headers.emplace();
    for (std::size_t j = 0; j < savedCount; ++j) saved.headers->push_back("H" + std::to_string(j));
    for (auto _ : state) {
        state.PauseTiming();
        grid.SetAllFieldMappings("(Ignore)");
        state.ResumeTiming();
        benchmark::DoNotOptimize(importing::applyMappingHelp(grid, {}, &saved));
    }
}

void BM_HeaderNamesAField(benchmark::State& state) {
    const auto cols = static_cast<std::size_t>(state.range(0));
    const auto count = static_cast<std::size_t>(state.range(1));
    std::vector<std::string> fields;
    for (std::size_t f = 0; f < count; ++f) fields.push_back("Field " + std::to_string(f));
    std::vector<std::string> headers;
    for (std::size_t c = 0; c < cols; ++c) headers.push_back("field " + std::to_string(count - 1 - c));
    HeadlessHost host(400, 200);
    Tabulon& grid = host.control();
    grid.HasHeaders(true);
    grid.OpenFile(writeFile("headers.txt", gridFile(headers)), eTabFormat);
    for (auto _ : state) {
        state.PauseTiming();
        grid.SetAllFieldMappings("(Ignore)");
        state.ResumeTiming();
        benchmark::DoNotOptimize(importing::applyMappingHelp(grid, fields, nullptr));
    }
}

void BM_FieldList(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::string text;
    for (std::size_t f = 0; f < count; ++f) text += "Field " + std::to_string(f) + "\n";
    const std::string path = writeFile("fields-" + std::to_string(count) + ".txt", text);
    HeadlessHost host(400, 200);
    host::Options options;
    host::Session session(host, options);
    for (auto _ : state) {
        std::string error;
        if (!host::loadFieldList(session, path, error)) state.SkipWithError(error.c_str());
    }
}

}  // namespace

BENCHMARK(BM_RepeatedFieldNames)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestoreByHeader)->Args({1000, 500000})->Args({1000, 1000000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeaderNamesAField)->Args({1000, 50000})->Args({1000, 100000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FieldList)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
