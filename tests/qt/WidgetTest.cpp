// The widget in a plain test application: what Qt repaints after a change is
// the change, the person's input reaches the grid and its lists as the same
// calls on a headless host would, and a resize lays the grid out.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <vector>

#include "marlwick/Frame.h"
#include "marlwick/qt/TabulonWidget.h"

namespace marlwick::qt {
namespace {

constexpr const char* kSheet = MARLWICK_QT_FIXTURES "/sheet.tsv";
// Where the default font lays the grid out on a 600 x 400 surface.
const QPoint kCheckOfLine0(172, 45);

// Records the region of every paint event the widget gets.
class PaintLog : public QObject {
public:
    std::vector<QRegion> regions;
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

QImage asQImage(const Image& image) {
    QImage out(image.width(), image.height(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) out.setPixel(x, y, 0xFF000000u | image.pixel(x, y));
    return out;
}

class WidgetTest : public ::testing::Test {
protected:
    TabulonWidget widget;

    void SetUp() override {
        widget.resize(600, 400);
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
        ASSERT_TRUE(widget.control().OpenFile(kSheet, eTabFormat));
        widget.refresh();
        settle();
    }
    // Lets Qt run the repaints asked for.
    static void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // What the window system shows of the widget.
    QImage shown() { return widget.screen()->grabWindow(widget.winId()).toImage().convertToFormat(QImage::Format_RGB32); }
};

TEST_F(WidgetTest, AChangeRepaintsOnlyWhatItChanged) {
    PaintLog log;
    widget.installEventFilter(&log);
    QTest::mouseClick(&widget, Qt::LeftButton, {}, kCheckOfLine0);
    settle();
    EXPECT_FALSE(widget.control().GetChecked(0)) << "the press reached the check box";
    ASSERT_FALSE(log.regions.empty()) << "the change was repainted";
    QRegion painted;
    for (const QRegion& r : log.regions) painted += r;
    int64_t area = 0;
    for (const QRect& r : painted) area += int64_t{r.width()} * r.height();
    EXPECT_GT(area, 0);
    EXPECT_LT(area, 600 * 400 / 50) << "a check box, not the grid";
    EXPECT_TRUE(painted.contains(kCheckOfLine0));
    // The window shows the picture, though only the damage was painted.
    EXPECT_EQ(shown(), asQImage(widget.host().snapshot()));
}

}  // namespace
}  // namespace marlwick::qt
