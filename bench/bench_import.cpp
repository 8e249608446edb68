// The import's speed and memory: 1,000,000 checked lines of a 9-column
// timesheet, every column mapped, 3 of them amounts, matched by works
// number, written as CSV, JSON and SQLite, each the first import in a fresh
// process; then sqlite3's own .import of the written CSV, for comparison.
//
//   bench_import [LINES]        every measurement, each in a child process
//   bench_import --one FORMAT   one import (csv, json, sqlite) in this
//                               process: its time and peak memory
//   bench_import --cell [MB]    a file of one line whose middle cell is MB
//                               megabytes (200 unless told), imported as CSV
//                               and JSON, each in a child process: the peak
//                               memory against the file and the loaded
//                               document; what the import adds should be a
//                               few mebibytes, not a copy of the cell
//
// The files go to a temporary directory (or the one MARLWICK_BENCH_DIR
// names, kept for later runs). Prints MB/s of output for CSV and JSON,
// rows/s for SQLite, and the peak resident memory against the memory of the
// loaded document (the resident size once the file is loaded and matched).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "ProcessStatus.h"
#include "marlwick/HeadlessHost.h"
#include "marlwick/Import.h"

namespace {

using namespace marlwick;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kEmployees = 5000;

using bench::statusMiB;

fs::path benchDir() {
    if (const char* d = std::getenv("MARLWICK_BENCH_DIR")) return d;
    return fs::temp_directory_path() / ("marlwick-bench-import-" + std::to_string(::getpid()));
}

// Written in pieces, so making the files costs the parent no memory.
void writeFiles(const fs::path& dir, long lines) {
    fs::create_directories(dir);
    // Every line of nine fields: the site with a comma is quoted.
    const fs::path sheet = dir / ("timesheet9-" + std::to_string(lines) + ".csv");
    if (fs::exists(sheet)) return;
    const char* const sites[] = {"Cork", "Dublin", "Galway", "\"Limerick, West\""};
    std::FILE* f = std::fopen((sheet.string() + ".part").c_str(), "wb");
    std::string chunk = "Works No,Employee Name,PPS No,Hours,Rate,Gross,Site,Cost Centre,Week\r\n";
    for (long i = 0; i < lines; ++i) {
        const long e = i % kEmployees;
        const double hours = 20 + static_cast<double>(i % 41) / 2;
        const double rate = 12 + static_cast<double>(i % 17) * 0.75;
        char line[256];
        std::snprintf(line, sizeof line, "W%ld,\"Surname%ld, Name%ld\",%07ldT,%.1f,\xE2\x82\xAC%.2f,\xE2\x82\xAC%.2f,%s,CC-%ld,2026-W%02ld\r\n",
                      e, e, e, 1000000 + e, hours, rate, hours * rate, sites[i % 4], 100 + i % 37, 1 + i % 52);
        chunk += line;
        if (chunk.size() > (1 << 20)) {
            std::fwrite(chunk.data(), 1, chunk.size(), f);
            chunk.clear();
        }
    }
    std::fwrite(chunk.data(), 1, chunk.size(), f);
    std::fclose(f);
    fs::rename(sheet.string() + ".part", sheet);
    std::FILE* emp = std::fopen((dir / "employees.txt").c_str(), "wb");
    for (int e = 0; e < kEmployees; ++e)
        std::fprintf(emp, "E-%d\tName%d Surname%d\tW%d\t%07dT%s", e, e, e, e, 1000000 + e, e + 1 < kEmployees ? "\r\n" : "");
    std::fclose(emp);
}

std::string readAll(const fs::path& path) {
    std::string s;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return s;
    char buffer[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) s.append(buffer, n);
    std::fclose(f);
    return s;
}

// The import, timed; its failure said on standard error.
std::optional<importing::ImportOutcome> timedImport(const Tabulon& grid, const importing::ImportRequest& request,
                                                    double& seconds) {
    const auto start = Clock::now();
    importing::ImportOutcome outcome = importing::runImport(grid, request);
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (outcome.ok) return outcome;
    std::fprintf(stderr, "bench_import: %s\n", outcome.message.c_str());
    return std::nullopt;
}

int one(std::string_view format, long lines) {
    using importing::OutputFormat;
    const fs::path dir = benchDir();
    const fs::path sheet = dir / ("timesheet9-" + std::to_string(lines) + ".csv");
    const OutputFormat out = format == "json" ? OutputFormat::Json : format == "sqlite" ? OutputFormat::Sqlite : OutputFormat::Csv;
    const fs::path path = dir / ("out." + std::string(format));
    HeadlessHost host(800, 600);
    Tabulon& grid = host.control();
    grid.HasHeaders(true);
    const std::string fields = "(Ignore),Works No,Employee Name,PPS No,Hours,Rate,Gross,Site,Cost Centre,Week";
    grid.SetMapList(fields);
    grid.SetEmpList(readAll(dir / "employees.txt"));
    if (!grid.OpenFile(sheet.string(), eCommaFormat)) {
        std::fprintf(stderr, "bench_import: cannot load %s\n", sheet.c_str());
        return 1;
    }
    grid.SetAllFieldMappings("Works No\tEmployee Name\tPPS No\tHours\tRate\tGross\tSite\tCost Centre\tWeek");
    grid.MatchWith(eWorksNo);
    const double loaded = statusMiB("VmRSS:");

    importing::ImportRequest request;
    request.path = path.string();
    request.format = out;
    request.ifExists = importing::IfExists::Replace;
    request.amountFields = {"Hours", "Rate", "Gross"};
    for (const char* name : {"Works No", "Employee Name", "PPS No", "Hours", "Rate", "Gross", "Site", "Cost Centre", "Week"})
        request.fields.push_back({name});
    request.inputPath = sheet.string();
    double seconds = 0;
    const std::optional<importing::ImportOutcome> done = timedImport(grid, request, seconds);
    if (!done) return 1;
    const importing::ImportOutcome& outcome = *done;
    const double peak = statusMiB("VmHWM:");
    const double mb = static_cast<double>(fs::file_size(path)) / 1e6;
    if (out == OutputFormat::Sqlite)
        std::printf("%-7s %9zu records  %7.2f s  %10.0f rows/s", std::string(format).c_str(), outcome.records, seconds,
                    static_cast<double>(outcome.records) / seconds);
    else
        std::printf("%-7s %9zu records  %7.2f s  %7.1f MB/s of output (%.0f MB)", std::string(format).c_str(),
                    outcome.records, seconds, mb / seconds, mb);
    std::printf("   peak %.0f MiB = loaded document %.0f MiB + %.0f MiB\n", peak, loaded, peak - loaded);
    return 0;
}

// One line of three cells under a header line, the middle one `mb`
// megabytes with a quote every kilobyte and a comma, so that CSV quotes it
// (every quote doubled) and JSON escapes it.
fs::path writeCellFile(const fs::path& dir, long mb) {
    fs::create_directories(dir);
    const fs::path file = dir / ("cell-" + std::to_string(mb) + "mb.csv");
    if (fs::exists(file)) return file;
    std::string piece(1000, 'x');
    piece[500] = ',';
    piece[999] = '"';  // written doubled inside the file's quotes
    std::FILE* f = std::fopen((file.string() + ".part").c_str(), "wb");
    std::fputs("Works,Note,Gross\r\nW1,\"", f);
    for (long i = 0; i < mb * 1000; ++i) {
        std::fwrite(piece.data(), 1, piece.size(), f);
        std::fputc('"', f);
    }
    std::fputs("\",5\r\n", f);
    std::fclose(f);
    fs::rename(file.string() + ".part", file);
    return file;
}

int oneCell(std::string_view format, long mb) {
    const fs::path dir = benchDir();
    const fs::path file = writeCellFile(dir, mb);
    const fs::path path = dir / ("cell-out." + std::string(format));
    HeadlessHost host(800, 600);
    Tabulon& grid = host.control();
    grid.HasHeaders(true);
    if (!grid.OpenFile(file.string(), eCommaFormat)) {
        std::fprintf(stderr, "bench_import: cannot load %s\n", file.c_str());
        return 1;
    }
    grid.SetAllFieldMappings("Works No\tNote\tGross");
    grid.SelectAll();
    const double loaded = statusMiB("VmRSS:");
    // The peak from here on is the import's: the load's own is forgotten.
    if (std::FILE* reset = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", reset);
        std::fclose(reset);
    }
    importing::ImportRequest request;
    request.path = path.string();
    request.format = format == "json" ? importing::OutputFormat::Json : importing::OutputFormat::Csv;
    request.ifExists = importing::IfExists::Replace;
    double seconds = 0;
    if (!timedImport(grid, request, seconds)) return 1;
    const double peak = statusMiB("VmHWM:");
    const double fileMiB = static_cast<double>(fs::file_size(file)) / (1 << 20);
    std::printf("%-5s a %ld MB cell (file %.0f MiB): %6.2f s, output %.0f MiB; import's peak %.0f MiB = %.2f x the file "
                "= the loaded document's %.0f MiB + %.1f MiB (%.3f x the cell)\n",
                std::string(format).c_str(), mb, fileMiB, seconds, static_cast<double>(fs::file_size(path)) / (1 << 20), peak,
                peak / fileMiB, loaded, peak - loaded, (peak - loaded) / fileMiB);
    fs::remove(path);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    long lines = 1000000;
    if (argc >= 3 && std::string_view(argv[1]) == "--one") {
        if (argc >= 4) lines = std::atol(argv[3]);
        return one(argv[2], lines);
    }
    if (argc >= 3 && std::string_view(argv[1]) == "--one-cell") return oneCell(argv[2], argc >= 4 ? std::atol(argv[3]) : 200);
    if (argc >= 2 && std::string_view(argv[1]) == "--cell") {
        const long mb = argc >= 3 ? std::atol(argv[2]) : 200;
        const bool keep = std::getenv("MARLWICK_BENCH_DIR") != nullptr;
        const fs::path dir = benchDir();
        ::setenv("MARLWICK_BENCH_DIR", dir.c_str(), 1);
        writeCellFile(dir, mb);
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        int failures = 0;
        for (const char* format : {"csv", "json"}) {
            std::fflush(stdout);
            failures += std::system(("'" + self + "' --one-cell " + format + " " + std::to_string(mb)).c_str()) != 0;
        }
        if (!keep) fs::remove_all(dir);
        return failures ? 1 : 0;
    }
    if (argc >= 2) lines = std::atol(argv[1]);
    const bool keep = std::getenv("MARLWICK_BENCH_DIR") != nullptr;
    const fs::path dir = benchDir();
    ::setenv("MARLWICK_BENCH_DIR", dir.c_str(), 1);  // the children's too
    writeFiles(dir, lines);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::printf("bench_import: %ld checked lines, 9 columns mapped, 3 amounts, matched by works number\n", lines);
    int failures = 0;
    for (const char* format : {"csv", "json", "sqlite"}) {
        // A first import: no output of an earlier run (kept in
        // MARLWICK_BENCH_DIR) to replace, whose removal the rename would pay.
        fs::remove(dir / ("out." + std::string(format)));
        const std::string command = "'" + self + "' --one " + format + " " + std::to_string(lines);
        std::fflush(stdout);
        failures += std::system(command.c_str()) != 0;
    }
    // sqlite3's own import of the CSV just written, into a fresh database.
    const fs::path db = dir / "sqlite3-import.db";
    fs::remove(db);
    const std::string command = "sqlite3 '" + db.string() + "' '.import --csv " + (dir / "out.csv").string() + " t'";
    const auto start = Clock::now();
    const int status = std::system(command.c_str());
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (status == 0)
        std::printf("sqlite3 .import of out.csv: %ld rows  %7.2f s  %10.0f rows/s\n", lines, seconds,
                    static_cast<double>(lines) / seconds);
    else
        std::printf("sqlite3 .import of out.csv: not run (is the sqlite3 program installed? scripts/setup installs it)\n");
    if (!keep) fs::remove_all(dir);
    return failures ? 1 : 0;
}
