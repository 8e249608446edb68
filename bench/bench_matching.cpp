// Loading an employee list and matching a large file against it.
//
//   BM_SetEmpList       100,000 employees into the table and List2
//   BM_MatchUp/<key>    1,000,000 lines against 100,000 employees, by works
//                       number, by name key and by PPS number
//
// The file is generated once into a temporary directory and loaded through
// OpenFile; nine lines in ten name an existing employee.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "control/TabulonAccess.h"
#include "marlwick/HeadlessHost.h"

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

void BM_MatchUp(benchmark::State& state, GridMatchKey key) {
    Tabulon& grid = matchingHost().control();
    grid.MatchWith(key);
    for (auto _ : state) grid.MatchUp();
    const auto& matches = TabulonAccess::state(grid).m_iEmpMatch;
    const auto matched = std::count_if(matches.begin(), matches.end(), [](int32_t m) { return m > 0; });
    state.counters["matched"] = static_cast<double>(matched);
    state.SetItemsProcessed(state.iterations() * kLines);
}

}  // namespace

BENCHMARK(BM_SetEmpList)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_MatchUp, works, eWorksNo)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_MatchUp, name, eName)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_MatchUp, pps, ePPS)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
