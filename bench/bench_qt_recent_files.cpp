// The window's settings when their list of recent files has grown far
// beyond the few the File menu keeps (another program wrote it, or a person
// by hand):
//   - BM_OpenSettings/N: the settings file with N recent files opened and
//     its recent files listed, as the window does at start. Target: 1,000,000
//     in well under 0.5 s, at most a few times the cost of 1,000 once the
//     file is read.
//   - BM_WindowStart/N: the window made and started (the example timesheet
//     loaded, its Recent files menu filled) on such settings.
//   bench_qt_recent_files --peak N   one opening of settings with N recent
//     files in this process, and the peak resident memory it added.
//
// Every iteration writes the settings afresh (not timed): opening them cuts
// the list in the file too.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "host/CommandLine.h"
#include "host/window/AppSettings.h"
#include "host/window/Dialogs.h"
#include "host/window/MainWindow.h"

namespace {

namespace fs = std::filesystem;
using marlwick::host::AppSettings;

fs::path scratch() {
    std::error_code ec;
    const fs::path dir = fs::temp_directory_path(ec) / ("marlwick-bench-recent-" + std::to_string(::getpid()));
    fs::create_directories(dir, ec);
    return dir;
}

// A settings file as QSettings writes it, with `files` recent files.
QString writeSettings(int64_t files) {
    const fs::path path = scratch() / "settings.conf";
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return {};
    std::fputs("[files]\nrecent=", out);
    for (int64_t i = 0; i < files; ++i) std::fprintf(out, "%s/home/person/data/file%lld.csv", i ? ", " : "", (long long)i);
    std::fputs("\n\n[lists]\nfields=/home/person/fields.txt\n", out);
    std::fclose(out);
    return QString::fromStdString(path.string());
}

void BM_OpenSettings(benchmark::State& state) {
    int64_t listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = writeSettings(state.range(0));
        state.ResumeTiming();
        AppSettings settings(path);
        listed = settings.recentFiles().size();
        benchmark::DoNotOptimize(listed);
    }
    state.counters["listed"] = static_cast<double>(listed);
}
BENCHMARK(BM_OpenSettings)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

class NoDialogs final : public marlwick::host::Dialogs {
public:
    QString openFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&, QString&) override { return {}; }
    Unsaved askUnsaved(QWidget*, const QString&) override { return Unsaved::Cancel; }
    Existing askExisting(QWidget*, const QString&, bool) override { return Existing::Cancel; }
    HandMatches askHandMatches(QWidget*, const QString&) override { return HandMatches::Cancel; }
    void message(QWidget*, Tone, const QString&, const QString& text) override { last = text.toStdString(); }
    std::string last;  // the last message box's text
};

void BM_WindowStart(benchmark::State& state) {
    marlwick::host::Options options;
    options.file = MARLWICK_SOURCE_DIR "/examples/timesheet.csv";
    options.headers = true;
    NoDialogs dialogs;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = writeSettings(state.range(0));
        state.ResumeTiming();
        AppSettings settings(path);
        marlwick::host::MainWindow window(options, dialogs, settings, "");
        if (!window.start()) return state.SkipWithError(dialogs.last.c_str());
    }
}
BENCHMARK(BM_WindowStart)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

double statusMiB(std::string_view key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) / 1024.0;
    return 0;
}

int peakMode(int64_t files) {
    const QString path = writeSettings(files);
    const double before = statusMiB("VmHWM:");
    AppSettings settings(path);
    const auto listed = settings.recentFiles().size();
    std::printf("settings with %lld recent files: %lld listed, peak RSS %.1f MiB (%.1f before opening them)\n",
                (long long)files, (long long)listed, statusMiB("VmHWM:"), before);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    int status = 0;
    if (argc == 3 && std::string_view(argv[1]) == "--peak") {
        status = peakMode(std::atoll(argv[2]));
    } else {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    std::error_code ec;
    fs::remove_all(scratch(), ec);
    return status;
}
