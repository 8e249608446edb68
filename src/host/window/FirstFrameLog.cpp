#include "host/window/FirstFrameLog.h"

#include <time.h>

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace marlwick::host {
namespace {

long long monotonicNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

// Watches the widget for its first paint, then goes.
class FirstPaintWatch final : public QObject {
public:
    FirstPaintWatch(QWidget& widget, std::string path) : QObject(&widget), m_path(std::move(path)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        watched->removeEventFilter(this);
        // After this paint has reached the screen.
        QTimer::singleShot(0, [path = m_path] {
            if (std::FILE* out = std::fopen(path.c_str(), "a")) {
                std::fprintf(out, "first-frame %lld\n", monotonicNanoseconds());
                std::fclose(out);
            }
        });
        deleteLater();
        return false;
    }

private:
    std::string m_path;
};

}  // namespace

void logFirstFrame(QWidget& widget) {
    const char* path = std::getenv("MARLWICK_FIRST_FRAME_LOG");
    if (!path || !*path) return;
    widget.installEventFilter(new FirstPaintWatch(widget, path));
}

}  // namespace marlwick::host
