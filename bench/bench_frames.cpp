// Frames of a 1920 x 1080 control showing a 1,000,000-line file.
//   - BM_ScrollStep: one line of the grid scrolled (the host's wheel step),
//     from the input message to the changed pixels copied into a screen
//     image a window keeps. Target: at most 4 ms. (The same step through
//     the Qt widget, to the screen, has a benchmark of its own.)
//   - BM_CheckBoxFrame: a check box clicked, to the pixels copied out.
//   - BM_Snapshot: snapshot() of the unchanged control. Target: at most 2 ms.
//   - BM_SnapshotAfterScroll: a scroll step and its snapshot() together: the
//     paint and a whole picture, beside BM_ScrollStep's paint and changed
//     pixels (for comparison only).
//
// The file is written once into a temporary directory, removed at exit.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "ScrollFile.h"
#include "marlwick/Frame.h"
#include "marlwick/HeadlessHost.h"

namespace {

using namespace marlwick;
namespace fs = std::filesystem;

class Fixture {
public:
    Fixture() {
        std::error_code ec;
        m_dir = fs::temp_directory_path(ec) / ("marlwick-bench-frames-" + std::to_string(::getpid()));
        fs::create_directories(m_dir, ec);
        m_file = marlwick::bench::writeScrollFile(m_dir / "million.txt");
    }
    ~Fixture() {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    // A host showing the file, its first frame taken.
    std::unique_ptr<HeadlessHost> host() const {
        auto h = std::make_unique<HeadlessHost>(1920, 1080);
        if (!h->control().OpenFile(m_file, eTabFormat)) return nullptr;
        return h;
    }

private:
    fs::path m_dir;
    std::string m_file;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// The picture a window keeps of the screen: what changed is copied into it.
struct Screen {
    std::vector<uint32_t> pixels;
    int width;
    Screen(int w, int h) : pixels(static_cast<std::size_t>(w) * h), width(w) {}
    void update(const Frame& frame) {
        for (const PixelRect& r : frame.changed())
            for (int y = r.top; y < r.top + r.height; ++y) {
                const std::size_t at = static_cast<std::size_t>(y) * frame.width() + r.left;
                std::memcpy(pixels.data() + static_cast<std::size_t>(y) * width + r.left, frame.data() + at,
                            static_cast<std::size_t>(r.width) * 4);
            }
    }
};

// One step down, and back up at the end of the file, so every step scrolls.
struct Stepper {
    HeadlessHost& host;
    int32_t done = 0;
    void step() {
        host.scrollLines(done++ % 2000 < 1000 ? 1 : -1);
    }
};

double changedShare(const Frame& frame) {
    int64_t area = 0;
    for (const PixelRect& r : frame.changed()) area += int64_t{r.width} * r.height;
    return frame.width() > 0 ? static_cast<double>(area) / (double{1.0} * frame.width() * frame.height()) : 0;
}

void BM_ScrollStep(benchmark::State& state) {
    auto host = fixture().host();
    Screen screen(1920, 1080);
    if (!host) return state.SkipWithError("the file could not be loaded");
    Frame frame;
    host->present(frame);
    screen.update(frame);
    Stepper stepper{*host};
    double share = 0;
    for (auto _ : state) {
        stepper.step();
        host->present(frame);
        screen.update(frame);
        share = changedShare(frame);
    }
    state.counters["changed_share"] = share;
}

void BM_CheckBoxFrame(benchmark::State& state) {
    auto host = fixture().host();
    Screen screen(1920, 1080);
    if (!host) return state.SkipWithError("the file could not be loaded");
    Frame frame;
    host->present(frame);
    double share = 0;
    for (auto _ : state) {
        host->press(175, 50);
        host->present(frame);
        screen.update(frame);
        share = changedShare(frame);
    }
    state.counters["changed_share"] = share;
}

void BM_Snapshot(benchmark::State& state) {
    auto host = fixture().host();
    if (!host) return state.SkipWithError("the file could not be loaded");
    for (auto _ : state) {
        Image picture = host->snapshot();
        benchmark::DoNotOptimize(picture.pixels().data());
    }
}

void BM_SnapshotAfterScroll(benchmark::State& state) {
    auto host = fixture().host();
    if (!host) return state.SkipWithError("the file could not be loaded");
    Stepper stepper{*host};
    for (auto _ : state) {
        stepper.step();
        Image picture = host->snapshot();
        benchmark::DoNotOptimize(picture.pixels().data());
    }
}

BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckBoxFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Snapshot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapshotAfterScroll)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
