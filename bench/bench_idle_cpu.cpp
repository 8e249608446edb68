// The CPU a windowed program takes while nobody uses it: the program is
// started (as bench_first_frame starts it), its first frame awaited, then
// the processor time it used over the next N seconds (user and system, all
// its threads, from /proc) is the figure, as a share of one core. Target for
// the host program's window: under 1%.
//
//   bench_idle_cpu [--seconds N] -- COMMAND [ARGS...]
// Needs a display; bench/first-frame.sh --idle provides one under Xvfb.
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "FramedProgram.h"

using namespace marlwick::bench;

namespace {

// The process's user and system time in clock ticks, or -1.
long long cpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The name in parentheses may hold spaces: the fields after it are counted.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long utime = -1;
    long long stime = -1;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::atoll(field.c_str());
        if (i == 15) {
            stime = std::atoll(field.c_str());
            break;
        }
    }
    return utime < 0 || stime < 0 ? -1 : utime + stime;
}

}  // namespace

int main(int argc, char** argv) {
    int seconds = 10;
    const auto parsed = commandAfterDashes(argc, argv, "--seconds", seconds);
    if (!parsed) {
        std::fprintf(stderr, "usage: bench_idle_cpu [--seconds N] -- COMMAND [ARGS...]\n");
        return 2;
    }
    char** command = *parsed;
    const std::string log = "/tmp/marlwick-idle-" + std::to_string(getpid()) + ".log";
    const pid_t pid = startWithFrameLog(command, log);
    if (pid < 0) return 1;
    for (int waited = 0; loggedFrame(log) < 0 && waited < 10000; waited += 10) usleep(10'000);
    // A moment for what the start leaves queued, then the idle time.
    usleep(500'000);
    const long long before = cpuTicks(pid);
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    sleep(static_cast<unsigned>(seconds));
    const long long after = cpuTicks(pid);
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &end);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    std::remove(log.c_str());
    if (before < 0 || after < 0) {
        std::fprintf(stderr, "bench_idle_cpu: the program ended or showed no frame\n");
        return 1;
    }
    const double wall =
        static_cast<double>(end.tv_sec - start.tv_sec) + static_cast<double>(end.tv_nsec - start.tv_nsec) / 1e9;
    const double cpu = static_cast<double>(after - before) / static_cast<double>(sysconf(_SC_CLK_TCK));
    std::printf("idle CPU of `%s`: %.2f%% of one core (%.3f s of CPU over %.1f s; target under 1%%)\n", command[0],
                100.0 * cpu / wall, cpu, wall);
    return 0;
}
