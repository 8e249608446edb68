// The start of a windowed program to its first frame: the program is run
// with MARLWICK_FIRST_FRAME_LOG naming a file, into which the host program's
// window writes the steady clock's reading once its first frame of the grid
// has been painted; the time from just before the program was started to
// then is the figure. The program is ended with SIGTERM once the frame is
// there. Target, for the example: at most 300 ms (median).
//
//   bench_first_frame [--runs N] -- COMMAND [ARGS...]
// Needs a display; bench/first-frame.sh provides one under Xvfb.
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "FramedProgram.h"

using namespace marlwick::bench;

namespace {

long long monotonicNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

// Milliseconds to the first frame, or a negative number when the program
// ended or showed nothing within ten seconds.
double runOnce(char** command, const std::string& log) {
    const long long start = monotonicNanoseconds();
    const pid_t pid = startWithFrameLog(command, log);
    if (pid < 0) return -1;
    long long frame = -1;
    while (monotonicNanoseconds() - start < 10'000'000'000LL) {
        if ((frame = loggedFrame(log)) >= 0) break;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return -1;
        usleep(500);
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    std::remove(log.c_str());
    return frame < 0 ? -1 : static_cast<double>(frame - start) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 10;
    const auto parsed = commandAfterDashes(argc, argv, "--runs", runs);
    if (!parsed) {
        std::fprintf(stderr, "usage: bench_first_frame [--runs N] -- COMMAND [ARGS...]\n");
        return 2;
    }
    char** command = *parsed;
    const std::string log = "/tmp/marlwick-first-frame-" + std::to_string(getpid()) + ".log";
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        const double ms = runOnce(command, log);
        if (ms < 0) {
            std::fprintf(stderr, "bench_first_frame: run %d showed no frame (is there a display?)\n", r + 1);
            return 1;
        }
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    std::printf("first frame of `%s`: min %.1f ms, median %.1f ms, max %.1f ms over %d runs (target 300 ms)\n",
                command[0], times.front(), times[times.size() / 2], times.back(), runs);
    return 0;
}
