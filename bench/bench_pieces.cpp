// What a call in pieces costs besides its work: one call of trivial pieces
// on the process's pool, and a short text decoded and parsed in pieces with
// the threshold at nothing, as the differential tests and the loader's
// fuzzer do thousands of times a second. The pool starts its workers once,
// so neither starts a thread; with `taskset -c 0` the pool has no workers
// and the pieces run on the calling thread.
//
//   bench_pieces                every benchmark (calls or texts per second)
#include <benchmark/benchmark.h>

#include <string>

#include "textengine/DelimitedLoaderLevels.h"
#include "parallel/ParallelWork.h"

namespace marlwick {
namespace {

void BM_RunPieces(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<std::size_t> out(count);
    for (auto _ : state) {
        runPieces(count, [&](std::size_t i) { out[i] = i; });
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// A short Windows-1252 comma text of a few hundred bytes, decoded in chunks
// and parsed in pieces at the benchmark's argument of workers.
void BM_ShortTextInPieces(benchmark::State& state) {
    std::string text;
    for (int line = 0; line < 12; ++line) text += "Works No,\"Smith, Mary\",\xE9t\xE9,12.50\r\n";
    const LoadThreads threads{static_cast<unsigned>(state.range(0)), 0};
    const auto level = blocks::bestSimdLevel();
    for (auto _ : state) {
        DecodedText decoded = decodeFileTextAt(level, ByteBuffer::copyOf(text.data(), text.size()), threads);
        benchmark::DoNotOptimize(parseDelimitedAt(level, std::move(decoded), eCommaFormat, {}, {}, threads));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

BENCHMARK(BM_RunPieces)->ArgName("pieces")->Arg(2)->Arg(16);
BENCHMARK(BM_ShortTextInPieces)->ArgName("workers")->Arg(1)->Arg(7)->Arg(16);

}  // namespace
}  // namespace marlwick

BENCHMARK_MAIN();
