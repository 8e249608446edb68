// The widget on a screen of another device pixel ratio (the environment's
// QT_SCALE_FACTOR): the zoom is the ratio rounded, every control pixel is
// zoom x zoom device pixels on screen, and a press lands where it shows.
#include <gtest/gtest.h>

#include <QTest>
#include <cmath>

#include "marlwick/qt/TabulonWidget.h"

namespace marlwick::qt {
namespace {

TEST(WidgetZoom, ControlPixelsAreWholeDevicePixelSquares) {
    const int expected = qEnvironmentVariableIntValue("MARLWICK_EXPECTED_ZOOM");
    ASSERT_GT(expected, 0) << "run with QT_SCALE_FACTOR and MARLWICK_EXPECTED_ZOOM";
    TabulonWidget widget;
    widget.setFont(QFont("DejaVu Sans", 8));
    widget.resize(300, 200);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    ASSERT_TRUE(widget.control().OpenFile(MARLWICK_QT_FIXTURES "/sheet.tsv", eTabFormat));
    widget.refresh();
    const qreal ratio = widget.devicePixelRatioF();
    EXPECT_EQ(widget.zoom(), expected) << "device pixel ratio " << ratio;
    const int zoom = widget.zoom();

    // A press on line 0's check box, at the widget's point where it shows.
    const qreal s = zoom / ratio;
    QTest::mouseClick(&widget, Qt::LeftButton, {}, QPointF(172.5 * s, 45.5 * s).toPoint());
    QCoreApplication::processEvents();
    EXPECT_FALSE(widget.control().GetChecked(0));

    // A cell's place in the widget is its control pixels at that scale, and
    // a point inside it is that cell.
    const PixelRect cell = widget.control().CellRect(0, 0);
    const QRect inWidget = widget.cellRect(0, 0);
    ASSERT_FALSE(cell.empty());
    // (its edges rounded outwards to whole logical pixels)
    EXPECT_NEAR(inWidget.width(), cell.width * s, 1.0);
    EXPECT_NEAR(inWidget.height(), cell.height * s, 1.0);
    for (const QPoint p : {inWidget.topLeft(), inWidget.center(), inWidget.bottomRight()}) {
        const TabulonHit hit = widget.hitTest(QPointF(p) + QPointF(0.25, 0.25));
        EXPECT_EQ(hit.part, TabulonPart::Cell) << p.x() << ", " << p.y();
        EXPECT_EQ(hit.line, 0) << p.x() << ", " << p.y();
        EXPECT_EQ(hit.column, 0) << p.x() << ", " << p.y();
    }

    const Image picture = widget.host().snapshot();
    EXPECT_EQ(picture.width(), static_cast<int>(std::floor(300 / s)));
    EXPECT_EQ(picture.height(), static_cast<int>(std::floor(200 / s)));
    // The widget painted in device pixels.
    const QImage shown = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.width(), std::lround(300 * ratio));
    int wrong = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const bool inside = x / zoom < picture.width() && y / zoom < picture.height();
            const uint32_t want = inside ? picture.pixel(x / zoom, y / zoom) : 0x808080u;
            if ((shown.pixel(x, y) & 0xFFFFFFu) != want) ++wrong;
        }
    EXPECT_EQ(wrong, 0) << "device pixels that are not their control pixel";
}

}  // namespace
}  // namespace marlwick::qt
