// Loading an employee list and matching a large file against it.
//
//   BM_SetEmpList       100,000 employees into the table and List2
//   BM_MatchUp/<key>/<threads>
//                       1,000,000 lines against 100,000 employees, by works
//                       number, by name key and by PPS number, on 1 thread
//                       and on every hardware thread (0)
//   BM_NameKey/<order>  the name key of a name of 200,000 words: in the order
//                       crafted against the word sort's middle pivot, and in
//                       a random order of the same words
//   BM_EmployeeTable/<list>  SetEmpList of 40 MB of empty lines and of the
//                       100,000 employees; counters give the employee table's
//                       bytes per record (heap bytes in use with the table
//                       less those without it), the list's text per record,
//                       and the most the table may hold per record (twice
//                       its text plus 64 bytes)
//
// The file is generated once into a temporary directory and loaded through
// OpenFile; nine lines in ten name an existing employee.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "control/TabulonAccess.h"
#include "marlwick/HeadlessHost.h"
#include "parallel/ParallelWork.h"
#include "matching/Matching.h"
#include "matching/modSortingFunctions.h"
#include "platform/container/HeadlessContainer.h"
#include "support/CraftedWords.h"

namespace {

using namespace marlwick;
namespace fs = std::filesystem;

constexpr int kEmployees = 100000;
constexpr int kLines = 1000000;

const char* const kFirst[] = {"John", "Mary", "Seán", "Aoife", "Patrick", "Zoë", "Liam", "Siobhán", "Conor", "Éabha"};
const char* const kLast[] = {"Smith", "O'Brien", "Murphy", "Kelly", "Byrne", "Ryan", "Walsh", "O'Connor", "Doyle"};

// Employee k: a first name, a surname with a number (so that most names are
// unique, some shared), a works number and a PPS number.
std::string firstName(int k) { return kFirst[k % 10]; }
std::string surname(int k) { return std::string(kLast[(k / 10) % 9]) + "-" + std::to_string(k / 90); }
std::string worksNo(int k) { return "W" + std::to_string(100000 + k); }
std::string ppsNo(int k) { return std::to_string(1000000 + k * 7) + "T"; }

std::string employeeList() {
    std::string list;
    for (int k = 0; k < kEmployees; ++k) {
        if (k) list += "\r\n";
        list += "{" + std::to_string(k) + "}\t" + firstName(k) + " " + surname(k) + "\t" + worksNo(k) + "\t" + ppsNo(k);
    }
    return list;
}

class MatchFile {
public:
    MatchFile() {
        std::string tmpl = (fs::temp_directory_path() / "marlwick-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        m_dir = tmpl;
        std::ofstream out(path(), std::ios::binary);
        uint64_t seed = 7;
        for (int r = 0; r < kLines; ++r) {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            const int k = static_cast<int>((seed >> 33) % kEmployees);
            const bool known = (seed >> 20) % 10 != 0;
            // The name as people write it: surname first, with a comma.
            out << r << '\t' << (known ? surname(k) + ", " + firstName(k) : "Nobody, " + firstName(k)) << '\t'
                << (known ? worksNo(k) : "X" + std::to_string(k)) << '\t' << (known ? ppsNo(k) : "0T") << "\t12.50\r\n";
        }
    }
    ~MatchFile() {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    std::string path() const { return (m_dir / "lines.txt").string(); }

private:
    fs::path m_dir;
};

void BM_SetEmpList(benchmark::State& state) {
    HeadlessHost host(600, 400);
    const std::string list = employeeList();
    for (auto _ : state) host.control().SetEmpList(list);
    state.SetItemsProcessed(state.iterations() * kEmployees);
}

HeadlessHost& matchingHost() {
    static MatchFile file;
    static std::unique_ptr<HeadlessHost> host = [] {
        auto h = std::make_unique<HeadlessHost>(600, 400);
        if (!h->control().OpenFile(file.path(), eTabFormat)) std::abort();
        h->control().SetEmpList(employeeList());
        h->control().SetAllFieldMappings("(Ignore)\tEmployee Name\tWorks No\tPPS No\tAmount");
        return h;
    }();
    return *host;
}

// The argument is the worker count (0: one per hardware thread).
void BM_MatchUp(benchmark::State& state, GridMatchKey key) {
    HeadlessHost& host = matchingHost();
    Tabulon& grid = host.control();
    grid.MatchWith(key);
    const matching::MatchThreads threads{static_cast<unsigned>(state.range(0))};
    state.counters["threads"] = workerCount(threads.workers);
    for (auto _ : state) matching::MatchUp(TabulonAccess::state(grid), TabulonAccess::container(host), threads);
    const auto& matches = TabulonAccess::state(grid).m_iEmpMatch;
    const auto matched = std::count_if(matches.begin(), matches.end(), [](int32_t m) { return m > 0; });
    state.counters["matched"] = static_cast<double>(matched);
    state.SetItemsProcessed(state.iterations() * kLines);
}

constexpr int32_t kNameWords = 200000;

// The crafted words, or the same words in a random order.
std::string nameOfWords(bool crafted) {
    if (crafted) return test::craftedName(kNameWords);
    std::vector<int32_t> ranks(kNameWords);
    std::iota(ranks.begin(), ranks.end(), 0);
    std::shuffle(ranks.begin(), ranks.end(), std::mt19937(5));
    const int width = test::wordWidthFor(kNameWords);
    std::string name;
    for (const int32_t r : ranks) name += test::rankWord(r, width) + ' ';
    name.pop_back();
    return name;
}

void BM_NameKey(benchmark::State& state, bool crafted) {
    const std::string name = nameOfWords(crafted);
    int64_t passes = 0;
    for (auto _ : state) benchmark::DoNotOptimize(modSortingFunctions::MakeNameKey(name, [&] { ++passes; }));
    state.counters["passes"] = static_cast<double>(passes) / static_cast<double>(state.iterations());
}

std::size_t heapBytesInUse() {
    const struct mallinfo2 m = ::mallinfo2();
    return m.uordblks + m.hblkhd;
}

std::string emptyLines() {
    std::string list;
    for (int k = 0; k < 20000000; ++k) list += "\r\n";  // 40 MB; the final CR LF adds one more empty record
    return list;
}

void BM_EmployeeTable(benchmark::State& state, bool realistic) {
    HeadlessHost host(600, 400);
    Tabulon& grid = host.control();
    const std::string list = realistic ? employeeList() : emptyLines();
    for (auto _ : state) grid.SetEmpList(list);

    GridState& g = TabulonAccess::state(grid);
    const double records = g.m_strEmployees.lastIndex() + 1.0;
    const std::size_t withTable = heapBytesInUse();
    g.m_strEmployees = EmployeeTable();
    const std::size_t withoutTable = heapBytesInUse();
    state.counters["records"] = records;
    state.counters["table_bytes_per_record"] = static_cast<double>(withTable - withoutTable) / records;
    state.counters["text_bytes_per_record"] = static_cast<double>(list.size()) / records;
    state.counters["limit_bytes_per_record"] = (2.0 * static_cast<double>(list.size()) + 64.0 * records) / records;
}

}  // namespace

BENCHMARK_CAPTURE(BM_NameKey, crafted, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_NameKey, random, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_EmployeeTable, empty_lines, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_EmployeeTable, employees, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SetEmpList)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_MatchUp, works, eWorksNo)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_MatchUp, name, eName)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_MatchUp, pps, ePPS)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
