// What the host program's memory peaks at against the file it works on:
// a one-line file of many columns taken through the start-up (the load and
// the mapping help), and a file of one large cell read by a script's
// GetCellText, printed as the script prints it.
//
//   bench_host_memory [COLUMNS [CELL_MB]]   both, each in a fresh child process
//                                           (by default 10,000,000 columns and
//                                           a cell of 200 MB)
//   bench_host_memory --one columns N       one measurement in this process
//   bench_host_memory --one cell MB
//
// Prints the peak resident memory (VmHWM), what the process held before the
// file (the control and its fonts), and the growth over that as a multiple of the
// file's size. The files go to a temporary directory (or the one
// MARLWICK_BENCH_DIR names, kept for later runs).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "ProcessStatus.h"
#include "host/ScriptRunner.h"
#include "host/Session.h"
#include "host/Startup.h"
#include "marlwick/HeadlessHost.h"

namespace {

using namespace marlwick;
namespace fs = std::filesystem;

using bench::statusMiB;

fs::path benchDir() {
    if (const char* d = std::getenv("MARLWICK_BENCH_DIR")) return d;
    return fs::temp_directory_path() / ("marlwick-bench-host-memory-" + std::to_string(::getpid()));
}

// Written a mebibyte at a time, so making it costs the parent no memory.
void writeRepeated(const fs::path& path, long long count, auto&& piece) {
    if (fs::exists(path)) return;
    std::FILE* f = std::fopen((path.string() + ".part").c_str(), "wb");
    std::string chunk;
    for (long long i = 0; i < count; ++i) {
        piece(chunk, i);
        if (chunk.size() >= (1 << 20)) {
            std::fwrite(chunk.data(), 1, chunk.size(), f);
            chunk.clear();
        }
    }
    std::fwrite(chunk.data(), 1, chunk.size(), f);
    std::fclose(f);
    fs::rename(path.string() + ".part", path);
}

fs::path columnsFile(long long columns) {
    const fs::path path = benchDir() / ("columns-" + std::to_string(columns) + ".txt");
    writeRepeated(path, columns, [](std::string& out, long long i) {
        if (i) out += '\t';
        out += std::to_string(i % 1000);
    });
    return path;
}

fs::path cellFile(long long mebibytes) {
    const fs::path path = benchDir() / ("cell-" + std::to_string(mebibytes) + ".txt");
    // Text with a line feed now and then, which the script's output escapes.
    writeRepeated(path, mebibytes * 16, [](std::string& out, long long) {
        out.append(65535, 'x');
        out += '\n';
    });
    return path;
}

class Quiet : public host::Reporter {
public:
    void status(std::string_view) override {}
    void busy(bool) override {}
};

int one(std::string_view what, long long size) {
    const bool cell = what == "cell";
    const fs::path file = cell ? cellFile(size) : columnsFile(size);
    HeadlessHost host(800, 600);
    const double before = statusMiB("VmRSS:");
    host::Options options;
    options.file = file.string();
    options.formatGiven = true;
    options.keepLf = true;  // the cell's line feeds are text; no CR LF copy
    host::Session session(host, options);
    Quiet quiet;
    std::string error;
    if (!host::startSession(session, options, quiet, error)) {
        std::fprintf(stderr, "bench_host_memory: %s\n", error.c_str());
        return 1;
    }
    if (cell) {
        std::FILE* out = std::fopen("/dev/null", "wb");
        const int status = host::runScript(session, "call GetCellText 0 0\n", "bench", out, stderr);
        std::fclose(out);
        if (status != 0) return status;
    }
    const double peak = statusMiB("VmHWM:");
    const double mib = static_cast<double>(fs::file_size(file)) / (1024.0 * 1024.0);
    std::printf("%-42s file %7.1f MiB  peak %7.1f MiB = %5.1f MiB before + %7.1f MiB (%.2f x the file)\n",
                cell ? ("one cell read by GetCellText (" + std::to_string(size) + " MiB)").c_str()
                     : (std::to_string(size) + " columns on one line, start-up").c_str(),
                mib, peak, before, peak - before, (peak - before) / mib);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::string_view(argv[1]) == "--one") return one(argv[2], std::atoll(argv[3]));
    const long long columns = argc >= 2 ? std::atoll(argv[1]) : 10'000'000;
    const long long cellMiB = argc >= 3 ? std::atoll(argv[2]) : 200;
    const bool keep = std::getenv("MARLWICK_BENCH_DIR") != nullptr;
    const fs::path dir = benchDir();
    fs::create_directories(dir);
    ::setenv("MARLWICK_BENCH_DIR", dir.c_str(), 1);  // the children's too
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    int failures = 0;
    for (const std::string& args : {"columns " + std::to_string(columns), "cell " + std::to_string(cellMiB)}) {
        std::fflush(stdout);
        failures += std::system(("'" + self + "' --one " + args).c_str()) != 0;
    }
    if (!keep) fs::remove_all(dir);
    return failures ? 1 : 0;
}
