// Loading speed and peak memory of OpenFile on realistic 100 MB files.
//
//   bench_load [--no-peak]      every benchmark (MB/s), then (unless told
//                               not to) the peak memory of one load of each
//                               file, each measured in a fresh process
//   bench_load --peak KIND      one load of KIND (comma, comma1252, tab, line,
//                               marked) in this process, and its peak memory
//   bench_load --first-load [--threads N] [--wait S] [--runs R] [--no-huge-pages]
//              [--peer NAME=COMMAND]... [MB...]
//                               the first load of a comma file of each size
//                               (100 MB unless told; 1024 for 1 GB), each
//                               measurement in a fresh child process on N
//                               CPUs (all of this process's unless told)
//                               and on 1: the ceiling (reading the file
//                               into fresh memory), the load as OpenFile
//                               runs it (reading, decoding, both passes,
//                               the matches and flags) and each peer's
//                               command (run with the file's path after
//                               it; bench/peers/ has them), in MB/s, with
//                               peak memory against the file. Reported
//                               after idle (S seconds, 10 unless told,
//                               before each child), the back-to-back
//                               figure beside it; medians of R (5) runs
//   bench_load --load-once THREADS [MB]
//                               one such load in this process, for a profiler
//
// The files are generated once into a temporary directory (or the directory
// MARLWICK_BENCH_DIR names, kept for later runs), written in small pieces so
// that making them does not inflate the peak of the process.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ProcessStatus.h"
#include "control/TabulonAccess.h"
#include "textengine/DelimitedLoader.h"
#include "textengine/DelimitedLoaderLevels.h"
#include "document/LoadFile.h"
#include "textengine/TextDecoding.h"
#include "marlwick/HeadlessHost.h"
#include "platform/file/FileInput.h"
#include "platform/file/HugePages.h"
#include "state/GridState.h"

extern char** environ;

namespace {

using namespace marlwick;
namespace fs = std::filesystem;

constexpr std::size_t kFileSize = 100u << 20;

struct Kind {
    const char* name;
    ImportFormats format;
};
constexpr Kind kKinds[] = {
    {"comma", eCommaFormat},      // UTF-8, quoted fields with commas, "€1,234.50"
    {"comma1252", eCommaFormat},  // the same in Windows-1252, as older programs save it
    {"tab", eTabFormat},
    {"line", eCommaFormat},  // one 100 MB line: records separated by LF alone
    // UTF-8 with a byte-order mark, every fourth record in Windows-1252, as
    // when an older program appends to a file: broken sequences throughout
    {"marked", eCommaFormat},
};

class Random {
public:
    uint64_t next() {  // splitmix64
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    unsigned below(unsigned n) { return static_cast<unsigned>(next() % n); }

private:
    uint64_t m_state = 42;
};

const char* const kFirst[] = {"John", "Mary", "Seán", "Aoife", "Patrick", "Zoë", "Liam", "Siobhán", "Conor", "Éabha"};
const char* const kLast[] = {"Smith", "O'Brien", "Murphy", "Kelly", "Byrne", "Ryan", "Walsh", "O'Connor", "Doyle"};
const char* const kDept[] = {"Accounts", "Sales", "Warehouse", "IT", "Payroll, Cork", "Dispatch"};

std::string amount(Random& rnd) {
    const unsigned units = rnd.below(2000000);
    std::string whole = std::to_string(units / 100);
    for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) whole.insert(static_cast<std::size_t>(at), ",");
    char cents[4];
    std::snprintf(cents, sizeof cents, ".%02u", units % 100);
    return "€" + whole + cents;
}

std::string date(Random& rnd) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04u-%02u-%02u", 2015 + rnd.below(10), 1 + rnd.below(12), 1 + rnd.below(28));
    return buf;
}

// One employee record: id, name, date, amount, department, works and PPS
// numbers, and a note that sometimes quotes someone.
std::string record(Random& rnd, bool comma) {
    const std::string name = std::string(kLast[rnd.below(9)]) + ", " + kFirst[rnd.below(10)];
    const std::string id = std::to_string(10000 + rnd.below(90000));
    const std::string works = "W" + std::to_string(1000 + rnd.below(9000));
    const std::string pps = std::to_string(1000000 + rnd.below(9000000)) + "T";
    const std::string dept = kDept[rnd.below(6)];
    std::string note;
    switch (rnd.below(4)) {
    case 0: note = comma ? "\"Said \"\"yes\"\", then left\"" : "Said yes, then left"; break;
    case 1: note = "overtime " + std::to_string(rnd.below(40)) + "h"; break;
    default: break;
    }
    if (!comma) return id + '\t' + name + '\t' + date(rnd) + '\t' + amount(rnd) + '\t' + dept + '\t' + works + '\t' + pps + '\t' + note;
    const auto q = [](const std::string& s) { return '"' + s + '"'; };
    return id + ',' + q(name) + ',' + date(rnd) + ',' + q(amount(rnd)) + ',' +
           (dept.find(',') != std::string::npos ? q(dept) : dept) + ',' + works + ',' + pps + ',' + note;
}

std::string toWindows1252(const std::string& utf8) {
    static const std::pair<std::string_view, char> kMap[] = {
        {"€", '\x80'}, {"é", '\xE9'}, {"á", '\xE1'}, {"ë", '\xEB'}, {"É", '\xC9'}};
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        bool mapped = false;
        for (const auto& [from, to] : kMap) {
            if (utf8.compare(i, from.size(), from) == 0) {
                out += to;
                i += from.size();
                mapped = true;
                break;
            }
        }
        if (!mapped) out += utf8[i++];
    }
    return out;
}

void generate(const Kind& kind, const fs::path& path, std::size_t fileSize = kFileSize) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    Random rnd;
    const bool comma = kind.format == eCommaFormat;
    const bool cp1252 = std::strcmp(kind.name, "comma1252") == 0;
    const bool marked = std::strcmp(kind.name, "marked") == 0;
    const char* const end = std::strcmp(kind.name, "line") == 0 ? "\n" : "\r\n";
    std::string chunk = marked ? "\xEF\xBB\xBF" : "";
    std::size_t written = 0;
    unsigned records = 0;
    while (written < fileSize) {
        while (chunk.size() < (1u << 20)) {
            const bool in1252 = cp1252 || (marked && ++records % 4 == 0);
            chunk += in1252 ? toWindows1252(record(rnd, comma)) : record(rnd, comma);
            chunk += end;
        }
        const std::size_t take = std::min(chunk.size(), fileSize - written);
        if (std::fwrite(chunk.data(), 1, take, f) != take) std::abort();
        written += take;
        chunk.clear();
    }
    std::fclose(f);
}

class Files {
public:
    Files() {
        if (const char* dir = std::getenv("MARLWICK_BENCH_DIR")) {
            m_dir = dir;
            fs::create_directories(m_dir);
            return;
        }
        std::string tmpl = (fs::temp_directory_path() / "marlwick-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        m_dir = tmpl;
        m_owned = true;
    }
    ~Files() {
        if (m_owned) fs::remove_all(m_dir);
    }
    const fs::path& dir() const { return m_dir; }

    // The file of that kind (and size), generated on first use.
    std::string path(const Kind& kind, std::size_t fileSize = kFileSize) {
        const std::string suffix = fileSize == kFileSize ? "" : "-" + std::to_string(fileSize >> 20) + "M";
        const fs::path p = m_dir / (std::string(kind.name) + suffix + ".txt");
        std::error_code ec;
        if (fs::file_size(p, ec) != fileSize) generate(kind, p, fileSize);
        return p.string();
    }

private:
    fs::path m_dir;
    bool m_owned = false;
};

Files& files() {
    static Files f;
    return f;
}

void BM_OpenFile(benchmark::State& state, const Kind* kind) {
    const std::string path = files().path(*kind);
    HeadlessHost host(800, 600);
    for (auto _ : state) {
        if (!host.control().OpenFile(path, kind->format)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(host.control().Rows());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileSize));
}

// The load's stages, one at a time, for the comma file.
void BM_ReadWholeFile(benchmark::State& state) {
    const std::string path = files().path(kKinds[0]);
    for (auto _ : state) benchmark::DoNotOptimize(readWholeFile(path));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileSize));
}

// The decode on the benchmark's argument of workers (0: one per hardware
// thread).
void BM_Decode(benchmark::State& state, const Kind* kind) {
    const auto raw = readWholeFile(files().path(*kind));
    const LoadThreads threads{static_cast<unsigned>(state.range(0))};
    for (auto _ : state) {
        state.PauseTiming();
        ByteBuffer copy = ByteBuffer::copyOf(raw->data(), raw->size());
        state.ResumeTiming();
        benchmark::DoNotOptimize(decodeFileText(std::move(copy), threads));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileSize));
}

// The decode at a chosen level, on one thread. Below AVX2 the validity scan
// reads every non-ASCII byte one sequence at a time, as it does after each
// broken sequence of a marked file at any level.
void BM_DecodeAt(benchmark::State& state, const Kind* kind, blocks::SimdLevel level) {
    if (!blocks::simdLevelSupported(level)) {
        state.SkipWithError("level not supported here");
        return;
    }
    const auto raw = readWholeFile(files().path(*kind));
    for (auto _ : state) {
        state.PauseTiming();
        ByteBuffer copy = ByteBuffer::copyOf(raw->data(), raw->size());
        state.ResumeTiming();
        benchmark::DoNotOptimize(decodeFileTextAt(level, std::move(copy), LoadThreads{1}));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileSize));
}

void BM_Parse(benchmark::State& state, const Kind* kind) {
    const auto raw = readWholeFile(files().path(*kind));
    for (auto _ : state) {
        state.PauseTiming();
        DecodedText text = decodeFileText(ByteBuffer::copyOf(raw->data(), raw->size()));
        state.ResumeTiming();
        benchmark::DoNotOptimize(parseDelimited(std::move(text), kind->format));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileSize));
}

// Both passes at a chosen level, on one thread.
void BM_ParseAt(benchmark::State& state, const Kind* kind, blocks::SimdLevel level) {
    if (!blocks::simdLevelSupported(level)) {
        state.SkipWithError("level not supported here");
        return;
    }
    const auto raw = readWholeFile(files().path(*kind));
    for (auto _ : state) {
        state.PauseTiming();
        DecodedText text = decodeFileText(ByteBuffer::copyOf(raw->data(), raw->size()));
        state.ResumeTiming();
        benchmark::DoNotOptimize(parseDelimitedAt(level, std::move(text), kind->format, {}, {}, LoadThreads{1}));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileSize));
}

BENCHMARK_CAPTURE(BM_OpenFile, comma, &kKinds[0])->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_OpenFile, comma1252, &kKinds[1])->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_OpenFile, tab, &kKinds[2])->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_OpenFile, line, &kKinds[3])->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_OpenFile, marked, &kKinds[4])->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadWholeFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Decode, comma, &kKinds[0])
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Decode, comma1252, &kKinds[1])
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Decode, marked, &kKinds[4])
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_DecodeAt, comma_sse2, &kKinds[0], blocks::SimdLevel::Sse2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_DecodeAt, marked_sse2, &kKinds[4], blocks::SimdLevel::Sse2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Parse, comma, &kKinds[0])->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ParseAt, comma_avx2, &kKinds[0], blocks::SimdLevel::Avx2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ParseAt, comma_sse2, &kKinds[0], blocks::SimdLevel::Sse2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ParseAt, comma_portable, &kKinds[0], blocks::SimdLevel::Portable)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Parse, tab, &kKinds[2])->Unit(benchmark::kMillisecond)->UseRealTime();

using bench::statusKiB;

// The process's peak resident memory.
double peakMiB() { return statusKiB("VmHWM:") / 1024.0; }

// One load in this process; prints its peak resident memory against the
// bound of 1.3 x the file size + 16 bytes per field present.
int peakMode(std::string_view name) {
    const Kind* kind = nullptr;
    for (const auto& k : kKinds)
        if (name == k.name) kind = &k;
    if (!kind) {
        std::fprintf(stderr, "unknown kind %.*s\n", static_cast<int>(name.size()), name.data());
        return 2;
    }
    const std::string path = files().path(*kind);
    HeadlessHost host(800, 600);
    const double before = peakMiB();
    if (!host.control().OpenFile(path, kind->format)) {
        std::fprintf(stderr, "load failed\n");
        return 1;
    }
    const double peak = peakMiB();

    const auto& cells = TabulonAccess::state(host.control()).m_strCells;
    int64_t fields = 0;
    for (int64_t r = 0; r < cells.rowCount(); ++r) fields += cells.storedFields(r);
    const double fileMiB = static_cast<double>(kFileSize) / (1 << 20);
    const double boundMiB = 1.3 * fileMiB + 16.0 * static_cast<double>(fields) / (1 << 20);
    const double cellsMiB = static_cast<double>(cells.bytesHeld()) / (1 << 20);
    const double mappingsMiB =
        static_cast<double>(TabulonAccess::state(host.control()).m_strMappings.bytesHeld()) / (1 << 20);
    std::printf("peak %-9s rows %9d cols %9d fields %9lld  peak RSS %7.1f MiB (%.1f before the load; cell table "
                "%.1f, column mappings %.1f)  bound %7.1f MiB  %s\n",
                kind->name, host.control().Rows() + 1, host.control().Cols(), static_cast<long long>(fields), peak,
                before, cellsMiB, mappingsMiB, boundMiB, peak <= boundMiB ? "within" : "EXCEEDED");
    return 0;
}

// Every kind's peak, each in a fresh process sharing this one's files.
void peaksInChildren() {
    for (const auto& kind : kKinds) {
        files().path(kind);
        const std::string dirVar = "MARLWICK_BENCH_DIR=" + files().dir().string();
        std::vector<std::string> env = {dirVar};
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "MARLWICK_BENCH_DIR=", 19) != 0) env.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string self = "/proc/self/exe", flag = "--peak", which = kind.name;
        char* argv[] = {self.data(), flag.data(), which.data(), nullptr};
        pid_t pid = 0;
        if (::posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data()) != 0) continue;
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
}

// Seconds since some fixed point, for one measurement.
double now() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The ceiling: the file read into new anonymous memory (without huge-page
// advice, as the loader's buffer), in one piece per thread, each read by its
// own thread. Nothing else: the memory is left to the child's exit, as the
// loaded document is.
bool readIntoFreshMemory(const std::string& path, std::size_t fileSize, unsigned threads) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    void* memory = ::mmap(nullptr, fileSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        ::close(fd);
        return false;
    }
    auto* bytes = static_cast<char*>(memory);
    std::vector<std::thread> workers;
    std::vector<char> ok(threads, 0);
    for (unsigned i = 0; i < threads; ++i) {
        workers.emplace_back([&, i] {
            const std::size_t from = fileSize / threads * i, to = i + 1 == threads ? fileSize : fileSize / threads * (i + 1);
            std::size_t at = from;
            while (at < to) {
                const ssize_t got = ::pread(fd, bytes + at, to - at, static_cast<off_t>(at));
                if (got <= 0) return;
                at += static_cast<std::size_t>(got);
            }
            ok[i] = 1;
        });
    }
    for (auto& w : workers) w.join();
    ::close(fd);
    return std::all_of(ok.begin(), ok.end(), [](char v) { return v != 0; });
}

// One first load as OpenFile does it (reading, decoding, both passes, the
// matches and flags), with `threads` workers (0: one per CPU of the
// affinity), into a document that stays (freeing it is no part of the load).
bool loadOnce(const std::string& path, unsigned threads) {
    static GridState g;
    return document::loadFile(g, path, eCommaFormat, LoadThreads{threads});
}

// The resident memory of this process now (VmRSS), in KiB.
double residentKiB() { return statusKiB("VmRSS:"); }

// What runs in one child: the ceiling, the control's load, or a peer's
// command (run through the shell with the file's path after it, printing
// "SECONDS PEAK_KIB BEFORE_KIB" of its read call).
struct Measure {
    enum class Kind { Ceiling, Load, Peer } kind;
    std::string name;
    std::string command;  // a peer's
};

struct Sample {
    double mbs = -1;
    double peakMiB = -1;    // the process's peak resident memory
    double beforeMiB = -1;  // its resident memory before the read or load began
};

// The CPUs this process may run on, in order.
std::vector<int> allowedCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cpus;
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &set)) cpus.push_back(c);
    return cpus;
}

// Keeps this process to the first `count` CPUs it may run on.
void keepToCpus(unsigned count) {
    const std::vector<int> cpus = allowedCpus();
    cpu_set_t set;
    CPU_ZERO(&set);
    for (std::size_t i = 0; i < cpus.size() && i < count; ++i) CPU_SET(cpus[i], &set);
    ::sched_setaffinity(0, sizeof set, &set);
}

// One measurement in a forked child on `cpus` CPUs, whose memory this
// process has never touched for the load; the child's workers are one per
// CPU it may run on. The sample comes back by a pipe.
Sample firstLoadSample(const std::string& path, std::size_t fileSize, const Measure& what, unsigned cpus,
                       bool hugePages) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        keepToCpus(cpus);
        if (!hugePages) ::prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
        if (what.kind == Measure::Kind::Peer) {
            ::dup2(fds[1], STDOUT_FILENO);
            const std::string line = what.command + " '" + path + "'";
            ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        const double before = residentKiB();
        const double start = now();
        const bool ok = what.kind == Measure::Kind::Ceiling ? readIntoFreshMemory(path, fileSize, cpus)
                                                            : loadOnce(path, 0);
        const double seconds = now() - start;
        char out[128];
        const int n = std::snprintf(out, sizeof out, "%.9f %.0f %.0f\n", ok ? seconds : -1.0, peakMiB() * 1024,
                                    before);
        if (::write(fds[1], out, static_cast<std::size_t>(n)) != n) ::_exit(1);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string got;
    char buf[256];
    for (ssize_t n; pid > 0 && (n = ::read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    if (pid > 0) ::waitpid(pid, nullptr, 0);
    double seconds = -1, peakKiB = -1, beforeKiB = -1;
    Sample sample;
    if (std::sscanf(got.c_str(), "%lf %lf %lf", &seconds, &peakKiB, &beforeKiB) == 3 && seconds > 0) {
        sample.mbs = static_cast<double>(fileSize) / 1e6 / seconds;
        sample.peakMiB = peakKiB / 1024;
        sample.beforeMiB = beforeKiB / 1024;
    }
    return sample;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct FirstLoadOptions {
    std::vector<std::size_t> sizes;
    unsigned cpus = 0;
    double waitSeconds = 10;
    int runs = 5;
    bool hugePages = true;
    std::vector<Measure> peers;
};

// bench_load --first-load [--threads N] [--wait S] [--runs R] [--no-huge-pages]
//                         [--peer NAME=COMMAND]... [MB...]
// Each size's measures, on N CPUs and on 1: first `runs` rounds after
// idle, each child started after `wait` seconds with no load in between
// (memory the machine has not just freed, as a person opening a file
// meets it), then `runs` back to back, each child right after another
// large load. The after-idle medians are the ones reported; the
// back-to-back ones stand beside them.
int firstLoadMode(int argc, char** argv) {
    FirstLoadOptions o;
    o.cpus = static_cast<unsigned>(allowedCpus().size());
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--threads" && i + 1 < argc) o.cpus = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--wait" && i + 1 < argc) o.waitSeconds = std::strtod(argv[++i], nullptr);
        else if (arg == "--runs" && i + 1 < argc) o.runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--no-huge-pages") o.hugePages = false;
        else if (arg == "--peer" && i + 1 < argc) {
            const std::string peer = argv[++i];
            const auto eq = peer.find('=');
            if (eq == std::string::npos) {
                std::fprintf(stderr, "--peer takes NAME=COMMAND\n");
                return 2;
            }
            o.peers.push_back({Measure::Kind::Peer, peer.substr(0, eq), peer.substr(eq + 1)});
        } else
            o.sizes.push_back(std::strtoull(argv[i], nullptr, 10) << 20);
    }
    if (o.sizes.empty()) o.sizes.push_back(kFileSize);
    o.cpus = std::max(1u, o.cpus);
    for (const std::size_t size : o.sizes) {
        const std::string path = files().path(kKinds[0], size);
        std::printf("comma file of %zu MiB, all columns as text, first load in a fresh process, huge pages "
                    "%s.\nReported: after idle (each child started after %.0f s of waiting, no load between); "
                    "beside it back to back (each child right after another large load). MB/s of %d runs, "
                    "median after the bar; peak: the child's peak resident memory / the file (its rise during "
                    "the read in brackets).\n",
                    size >> 20, o.hugePages ? "as the system gives them" : "off for the child", o.waitSeconds, o.runs);
        std::fflush(stdout);
        std::vector<Measure> measures = {{Measure::Kind::Ceiling, "read into fresh memory", ""},
                                         {Measure::Kind::Load, "load (OpenFile)", ""}};
        measures.insert(measures.end(), o.peers.begin(), o.peers.end());
        const double fileMiB = static_cast<double>(size) / (1 << 20);
        struct Result {
            std::vector<Sample> idle, backToBack;
        };
        for (const unsigned cpus : {o.cpus, 1u}) {
            std::vector<Result> results(measures.size());
            // Rounds of every measure in turn, so that a peer and the load
            // meet the same machine.
            for (int run = 0; run < o.runs; ++run)
                for (std::size_t m = 0; m < measures.size(); ++m) {
                    ::usleep(static_cast<useconds_t>(o.waitSeconds * 1e6));
                    results[m].idle.push_back(firstLoadSample(path, size, measures[m], cpus, o.hugePages));
                }
            for (std::size_t m = 0; m < measures.size(); ++m) {
                firstLoadSample(path, size, measures[m], cpus, o.hugePages);  // the large load before the first
                for (int run = 0; run < o.runs; ++run)
                    results[m].backToBack.push_back(firstLoadSample(path, size, measures[m], cpus, o.hugePages));
            }
            std::vector<double> idleMedians;
            for (std::size_t m = 0; m < measures.size(); ++m) {
                const Result& r = results[m];
                std::vector<double> idle, b2b, peak, rise;
                for (const Sample& s : r.idle) {
                    idle.push_back(s.mbs);
                    peak.push_back(s.peakMiB / fileMiB);
                    rise.push_back((s.peakMiB - s.beforeMiB) / fileMiB);
                }
                for (const Sample& s : r.backToBack) b2b.push_back(s.mbs);
                std::printf("  %-24s %2u CPU%s  after idle", measures[m].name.c_str(), cpus, cpus == 1 ? " " : "s");
                for (const double v : idle) std::printf(" %6.0f", v);
                std::printf(" | %6.0f   back to back", median(idle));
                for (const double v : b2b) std::printf(" %6.0f", v);
                std::printf(" | %6.0f   idle/b2b %.2f   peak %.2f (%.2f)\n", median(b2b), median(idle) / median(b2b),
                            median(peak), median(rise));
                std::fflush(stdout);
                idleMedians.push_back(median(idle));
            }
            std::printf("  after idle, %u CPU%s: load / ceiling %.0f%%", cpus, cpus == 1 ? "" : "s",
                        100 * idleMedians[1] / idleMedians[0]);
            for (std::size_t m = 2; m < measures.size(); ++m)
                std::printf(", load / %s %.2fx", measures[m].name.c_str(), idleMedians[1] / idleMedians[m]);
            std::printf("\n");
            std::fflush(stdout);
        }
        if (size != kFileSize && !std::getenv("MARLWICK_BENCH_DIR")) fs::remove(path);
    }
    return 0;
}

// bench_load --load-once THREADS [MB]: one load in this process (for a
// profiler), after the file is made.
int loadOnceMode(int argc, char** argv) {
    const auto threads = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
    const std::size_t size = argc >= 4 ? std::strtoull(argv[3], nullptr, 10) << 20 : kFileSize;
    const std::string path = files().path(kKinds[0], size);
    const double start = now();
    const bool ok = loadOnce(path, threads);
    std::printf("load of %zu MiB on %u threads: %s, %.3f s\n", size >> 20, threads, ok ? "ok" : "FAILED", now() - start);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string_view(argv[1]) == "--peak") return peakMode(argv[2]);
    if (argc >= 2 && std::string_view(argv[1]) == "--first-load") return firstLoadMode(argc, argv);
    if (argc >= 3 && std::string_view(argv[1]) == "--load-once") return loadOnceMode(argc, argv);
    bool peaks = true;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--no-peak") {
            peaks = false;
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            break;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fflush(stdout);
    if (peaks) peaksInChildren();
    return 0;
}
