// The Qt widget showing a 1,000,000-line file at 1920 x 1080.
//   - BM_WheelStepToPixels: one notch of the wheel over the grid (three
//     lines), from the wheel event the widget is given to its repaint done
//     and flushed to the window system (Qt's event pass that paints and
//     flushes). Target: at most 8 ms. Runs on the platform the environment
//     names (offscreen unless QT_QPA_PLATFORM says otherwise; xcb under Xvfb
//     puts the pixels into the X server's window).
//   - BM_WheelStepWidgetOnly: the same step without Qt's paint pass: the
//     control's work, its present and the copy into the widget's image.
//   - BM_ControlThreeLines: the control's share alone: the three lines
//     scrolled on the widget's host and presented into a frame of its own.
//
// The file is written once into a temporary directory, removed at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QPaintEvent>
#include <QTest>
#include <QWheelEvent>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "ScrollFile.h"
#include "marlwick/Frame.h"
#include "marlwick/qt/TabulonWidget.h"

namespace {

namespace fs = std::filesystem;

// Counts the paints the widget gets: a step that painted nothing measured nothing.
class PaintCount : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

struct Shown {
    fs::path dir;
    marlwick::qt::TabulonWidget widget;
    PaintCount count;
    bool ok = false;
    Shown() {
        std::error_code ec;
        dir = fs::temp_directory_path(ec) / ("marlwick-bench-qt-" + std::to_string(::getpid()));
        fs::create_directories(dir, ec);
        const std::string file = marlwick::bench::writeScrollFile(dir / "million.txt");
        widget.setFont(QFont("DejaVu Sans", 8));
        widget.resize(1920, 1080);
        widget.show();
        ok = QTest::qWaitForWindowExposed(&widget) && widget.control().OpenFile(file, marlwick::eTabFormat);
        widget.refresh();
        QCoreApplication::processEvents();
        widget.installEventFilter(&count);
    }
    ~Shown() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // One notch, down for a thousand steps and back up, so every step scrolls.
    void wheel(int64_t step) {
        const int rotation = step % 2000 < 1000 ? -120 : 120;
        const QPointF at(960, 540);
        QWheelEvent e(at, widget.mapToGlobal(at), QPoint(), QPoint(0, rotation), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&widget, &e);
    }
};

// Made on first use, inside main's QApplication, and gone before it: a
// widget must not outlive the application.
std::optional<Shown>* g_shown = nullptr;

Shown& shown() {
    if (!*g_shown) g_shown->emplace();
    return **g_shown;
}

void BM_WheelStepToPixels(benchmark::State& state) {
    Shown& s = shown();
    if (!s.ok) return state.SkipWithError("the file could not be loaded or the window shown");
    int64_t step = 0;
    const int before = s.count.paints;
    for (auto _ : state) {
        s.wheel(step++);
        QCoreApplication::processEvents();
    }
    state.counters["paints_per_step"] = static_cast<double>(s.count.paints - before) / static_cast<double>(step);
}

void BM_WheelStepWidgetOnly(benchmark::State& state) {
    Shown& s = shown();
    if (!s.ok) return state.SkipWithError("the file could not be loaded or the window shown");
    int64_t step = 0;
    for (auto _ : state) {
        s.wheel(step++);
        // Qt's paint pass, outside the measure.
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_ControlThreeLines(benchmark::State& state) {
    Shown& s = shown();
    if (!s.ok) return state.SkipWithError("the file could not be loaded or the window shown");
    marlwick::Frame frame;
    s.widget.host().present(frame);
    int64_t step = 0;
    for (auto _ : state) {
        s.widget.host().scrollLines(step++ % 2000 < 1000 ? 3 : -3);
        s.widget.host().present(frame);
    }
}

BENCHMARK(BM_WheelStepToPixels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WheelStepWidgetOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ControlThreeLines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::optional<Shown> shownWidget;
    g_shown = &shownWidget;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
