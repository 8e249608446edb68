// The host's peak memory against the file it works on: its start-up (the
// load and the mapping help) and a script, run in a forked child whose
// resident high-water mark starts at what it held at the fork. The same run
// on a file of a few bytes is taken off, so the control, its fonts and the
// fork's own pages do not count: what is left is what the file costs.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "host/ScriptRunner.h"
#include "host/Session.h"
#include "host/Startup.h"
#include "marlwick/HeadlessHost.h"
#include "support/TempFile.h"

namespace marlwick::host {
namespace {

long long statusBytes(const char* key) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long long kib = -1;
    const std::size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0) kib = std::atoll(line + n);
    std::fclose(f);
    return kib * 1024;
}

// How far a forked child's resident memory rises above what it held at the
// fork while it does `work`; -1 when the work fails or the child dies.
long long growthInAChild(const std::function<bool()>& work) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        const long long start = statusBytes("VmHWM:");
        long long growth = work() ? statusBytes("VmHWM:") - start : -1;
        const bool sent = ::write(fds[1], &growth, sizeof growth) == sizeof growth;
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    long long growth = -1;
    if (child < 0 || ::read(fds[0], &growth, sizeof growth) != sizeof growth) growth = -1;
    ::close(fds[0]);
    int status = 0;
    if (child > 0) ::waitpid(child, &status, 0);
    return growth;
}

class Quiet : public Reporter {
public:
    void status(std::string_view) override {}
    void busy(bool) override {}
};

// The start-up on `file` (a tab file, its line feeds kept), then `script`.
bool startAndRun(const std::string& file, const std::string& script) {
    HeadlessHost host(800, 600);
    Options options;
    options.file = file;
    options.formatGiven = true;
    options.keepLf = true;
    Session session(host, options);
    Quiet quiet;
    std::string error;
    if (!startSession(session, options, quiet, error)) return false;
    std::FILE* out = std::fopen("/dev/null", "wb");
    const int status = script.empty() ? 0 : runScript(session, script, "test", out, stderr);
    std::fclose(out);
    return status == 0;
}

TEST(HostMemoryTest, AFileCostsAFewTimesItsSize) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer keeps freed memory and shadows the rest, so the figures are its own";
#endif
    test::TempDir dir;
    struct Case {
        const char* name;
        std::string path;
        std::size_t bytes;
        std::string script;
        double most;  // the most the file may cost, in file sizes
    };
    std::string columns;
    for (int i = 0; i < 4'000'000; ++i) columns += (i ? "\t" : "") + std::to_string(i % 1000);
    // One cell with backslashes, which the script prints escaped.
    std::string cell(64 << 20, 'x');
    for (std::size_t i = 0; i < cell.size(); i += 1000) cell[i] = '\\';
    const Case cases[] = {
        // The text, the cell table's ends and the mapping help's one pass.
        {"one line of 4,000,000 columns, started up", dir.write("columns.txt", columns), columns.size(), "", 6.0},
        // The document, and the one copy the dispatch interface hands over.
        {"a 64 MiB cell read by GetCellText", dir.write("cell.txt", cell), cell.size(), "call GetCellText 0 0\n", 2.5},
    };
    columns = std::string();
    cell = std::string();
    const std::string tiny = dir.write("tiny.txt", "x");
    for (const Case& c : cases) {
        const long long base = growthInAChild([&] { return startAndRun(tiny, c.script); });
        const long long peak = growthInAChild([&] { return startAndRun(c.path, c.script); });
        ASSERT_GE(base, 0) << c.name;
        ASSERT_GT(peak, 0) << c.name;
        const double cost = static_cast<double>(peak - base) / static_cast<double>(c.bytes);
        EXPECT_LE(cost, c.most) << c.name << ": " << (peak - base) / (1 << 20) << " MiB for a file of "
                                << c.bytes / (1 << 20) << " MiB";
    }
}

}  // namespace
}  // namespace marlwick::host
