// The widget in a plain test application: what Qt repaints after a change is
// the change, the person's input reaches the grid and its lists as the same
// calls on a headless host would, and a resize lays the grid out.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <string>
#include <vector>

#include "marlwick/Frame.h"
#include "marlwick/qt/TabulonWidget.h"

namespace marlwick::qt {
namespace {

constexpr const char* kSheet = MARLWICK_QT_FIXTURES "/sheet.tsv";
// Where the default font lays the grid out on a 600 x 400 surface.
const QPoint kCheckOfLine0(172, 45);
const QPoint kFieldBoxOfColumnA(265, 27);
const QPoint kEmployeeBoxOfLine0(152, 45);
const QPoint kCellOfLine2(300, 83);
const QPoint kDownArrow(591, 392);

std::string fieldList() {
    std::string fields = "Works No,Employee Name,PPS No";
    for (int i = 1; i <= 20; ++i) fields += ",Field " + std::to_string(i);
    return fields;
}

std::string employees() {
    std::string text;
    for (int i = 1; i <= 20; ++i)
        text += "G" + std::to_string(i) + "\tPerson " + std::to_string(i) + "\tW" + std::to_string(i) + "\t" +
                std::to_string(1000000 + i) + "T\r\n";
    return text;
}

// A turn of the wheel as the window system delivers it.
void turnWheel(QWidget& widget, QPoint at, int rotation) {
    QWheelEvent e(at, widget.mapToGlobal(at), QPoint(), QPoint(0, rotation), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&widget, &e);
}

float fx(QPoint p) { return static_cast<float>(p.x()); }
float fy(QPoint p) { return static_cast<float>(p.y()); }

QPoint centreOf(const HeadlessHost::WindowState& w) { return {w.left + w.width / 2, w.top + w.height / 2}; }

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
    // The same control on a headless host, given the same input by its calls.
    HeadlessHost reference{600, 400};

    void SetUp() override {
        // The headless host's own font: the same layout as a reference host's.
        widget.setFont(QFont("DejaVu Sans", 8));
        widget.resize(600, 400);
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
        for (Tabulon* grid : {&widget.control(), &reference.control()}) {
            grid->SetMapList(fieldList());
            grid->SetEmpList(employees());
            ASSERT_TRUE(grid->OpenFile(kSheet, eTabFormat));
        }
        widget.refresh();
        reference.pumpMessages();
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

TEST_F(WidgetTest, InputReachesTheGridAndItsListsAsTheHostsCallsWould) {
    const auto list1 = [&] { return centreOf(widget.host().window("List1")); };
    const struct {
        const char* name;
        std::function<void()> qt;
        std::function<void()> host;
    } steps[] = {
        {"the wheel over the grid scrolls it",
         [&] { turnWheel(widget, {300, 200}, -120); },
         [&] {
             reference.wheel(-120, 300, 200);
             reference.scrollLines(3);
         }},
        {"and back", [&] { turnWheel(widget, {300, 200}, 120); },
         [&] {
             reference.wheel(120, 300, 200);
             reference.scrollLines(-3);
         }},
        {"a fine wheel's thirds of a notch scroll a line each",
         [&] {
             for (int i = 0; i < 3; ++i) turnWheel(widget, {300, 200}, -40);
         },
         [&] {
             reference.wheel(-120, 300, 200);
             reference.scrollLines(3);
         }},
        {"half a notch scrolls nothing yet",
         [&] { turnWheel(widget, {300, 200}, -20); },
         [&] { reference.wheel(-20, 300, 200); }},
        {"the other half scrolls a line", [&] { turnWheel(widget, {300, 200}, -20); },
         [&] {
             reference.wheel(-20, 300, 200);
             reference.scrollLines(1);
         }},
        {"a press opens the field list", [&] { QTest::mouseClick(&widget, Qt::LeftButton, {}, kFieldBoxOfColumnA); },
         [&] { reference.press(fx(kFieldBoxOfColumnA), fy(kFieldBoxOfColumnA)); }},
        {"the wheel over it scrolls the list, not the grid", [&] { turnWheel(widget, list1(), -240); },
         [&] {
             const QPoint at = centreOf(reference.window("List1"));
             reference.wheel(-240, fx(at), fy(at));
         }},
        {"a letter moves the list to its field", [&] { QTest::keyClick(&widget, Qt::Key_E); },
         [&] { reference.key('E'); }},
        {"Escape closes it", [&] { QTest::keyClick(&widget, Qt::Key_Escape); },
         [&] { reference.key(kKeyEscape); }},
        {"the employee list opens",
         [&] { QTest::mouseClick(&widget, Qt::LeftButton, {}, kEmployeeBoxOfLine0); },
         [&] { reference.press(fx(kEmployeeBoxOfLine0), fy(kEmployeeBoxOfLine0)); }},
        {"Down and Page Down move it",
         [&] {
             QTest::keyClick(&widget, Qt::Key_Down);
             QTest::keyClick(&widget, Qt::Key_PageDown);
         },
         [&] {
             reference.key(kKeyDown);
             reference.key(kKeyPageDown);
         }},
        {"Return picks the employee", [&] { QTest::keyClick(&widget, Qt::Key_Return); },
         [&] { reference.key(kKeyReturn); }},
        {"a double click on a cell", [&] { QTest::mouseDClick(&widget, Qt::LeftButton, {}, kCellOfLine2); },
         [&] { reference.doubleClick(fx(kCellOfLine2), fy(kCellOfLine2)); }},
        {"the focus leaving with a list open closes it",
         [&] {
             QTest::mouseClick(&widget, Qt::LeftButton, {}, kFieldBoxOfColumnA);
             QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
             QCoreApplication::sendEvent(&widget, &out);
         },
         [&] {
             reference.press(fx(kFieldBoxOfColumnA), fy(kFieldBoxOfColumnA));
             reference.focusAway();
         }},
    };
    for (const auto& step : steps) {
        step.qt();
        step.host();
        settle();
        ASSERT_EQ(widget.host().focusedWindow(), reference.focusedWindow()) << step.name;
        ASSERT_TRUE(widget.host().snapshot().pixels() == reference.snapshot().pixels())
            << step.name << ": the widget's control differs from the headless one";
        ASSERT_EQ(shown(), asQImage(reference.snapshot())) << step.name << ": the window does not show the picture";
    }
    int picked = 0;
    for (int32_t line = 0; line <= widget.control().Rows(); ++line) {
        const Variant mine = widget.control().GetEmployeeDataForLine(line, EMPGUID);
        const Variant theirs = reference.control().GetEmployeeDataForLine(line, EMPGUID);
        ASSERT_TRUE(mine.asString() && theirs.asString()) << line;
        EXPECT_EQ(*mine.asString(), *theirs.asString()) << line;
        picked += mine.asString()->empty() ? 0 : 1;
    }
    EXPECT_EQ(picked, 1) << "the employee picked by hand";
}

TEST_F(WidgetTest, WithABorderAPressLandsOnTheClientPointItShows) {
    for (Tabulon* grid : {&widget.control(), &reference.control()}) grid->BorderStyle(1);
    widget.refresh();
    reference.pumpMessages();
    // The widget's point is the window's; the border's pixel lies before the client area.
    QTest::mouseClick(&widget, Qt::LeftButton, {}, kCheckOfLine0 + QPoint(1, 1));
    reference.press(fx(kCheckOfLine0), fy(kCheckOfLine0));
    settle();
    EXPECT_FALSE(widget.control().GetChecked(0));
    EXPECT_TRUE(widget.host().snapshot().pixels() == reference.snapshot().pixels());
    EXPECT_EQ(shown(), asQImage(reference.snapshot()));
}

TEST_F(WidgetTest, AResizeLaysTheGridOut) {
    for (const QSize size : {QSize(420, 300), QSize(700, 450)}) {
        widget.resize(size);
        reference.resize(size.width(), size.height());
        settle();
        const Image picture = widget.host().snapshot();
        EXPECT_EQ(picture.width(), size.width());
        EXPECT_EQ(picture.height(), size.height());
        const HeadlessHost::WindowState bar = widget.host().window("VScroll1");
        EXPECT_EQ(bar.left + bar.width, size.width()) << "the bar stands at the new right edge";
        EXPECT_TRUE(picture.pixels() == reference.snapshot().pixels());
        EXPECT_EQ(shown(), asQImage(picture));
    }
}

TEST_F(WidgetTest, TheControlsEventsAreSignals) {
    std::vector<std::string> heard;
    const auto mouse = [&](const char* name) {
        return [&heard, name](qint16& button, qint16& shift, float& x, float& y) {
            heard.push_back(std::string(name) + " " + std::to_string(button) + " " + std::to_string(shift) + " " +
                            std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
        };
    };
    QObject::connect(&widget, &TabulonWidget::MouseDown, mouse("MouseDown"));
    QObject::connect(&widget, &TabulonWidget::MouseUp, mouse("MouseUp"));
    QObject::connect(&widget, &TabulonWidget::Click, [&] { heard.push_back("Click"); });
    QObject::connect(&widget, &TabulonWidget::DblClick, [&] { heard.push_back("DblClick"); });
    QObject::connect(&widget, &TabulonWidget::KeyDown, [&](qint16& code, qint16& shift) {
        heard.push_back("KeyDown " + std::to_string(code) + " " + std::to_string(shift));
    });
    QObject::connect(&widget, &TabulonWidget::KeyPress,
                     [&](qint16& ascii) { heard.push_back("KeyPress " + std::to_string(ascii)); });
    QObject::connect(&widget, &TabulonWidget::KeyUp, [&](qint16& code, qint16& shift) {
        heard.push_back("KeyUp " + std::to_string(code) + " " + std::to_string(shift));
    });
    QObject::connect(&widget, &TabulonWidget::propertyChanged,
                     [&](const QString& key) { heard.push_back("propertyChanged " + key.toStdString()); });

    QTest::mouseClick(&widget, Qt::LeftButton, Qt::ShiftModifier, kCellOfLine2);
    // As a keyboard types it: the key and its text.
    QTest::keyClick(&widget, 'A', Qt::ShiftModifier);
    widget.control().BackColor(rgb(10, 20, 30));
    const std::vector<std::string> expected = {
        "MouseDown 1 1 300,83", "MouseUp 1 1 300,83", "Click", "KeyDown 65 1", "KeyPress 65", "KeyUp 65 1",
        "propertyChanged BackColor",
    };
    EXPECT_EQ(heard, expected);
}

// The control's change notifications as the widget's signals: `changed`
// with each, then one signal for each kind it holds; nothing for a call
// that changes nothing.
TEST_F(WidgetTest, EachKindOfChangeIsItsSignal) {
    std::vector<std::string> heard;
    const auto record = [&](auto signal, const char* name) {
        QObject::connect(&widget, signal, [&heard, name](const GridChanges&) { heard.emplace_back(name); });
    };
    record(&TabulonWidget::changed, "changed");
    record(&TabulonWidget::checksChanged, "checks");
    record(&TabulonWidget::mappingsChanged, "mappings");
    record(&TabulonWidget::matchesChanged, "matches");
    record(&TabulonWidget::widthsChanged, "widths");
    record(&TabulonWidget::currentCellChanged, "current cell");
    record(&TabulonWidget::documentChanged, "document");
    record(&TabulonWidget::listsChanged, "lists");
    Tabulon& grid = widget.control();
    const struct {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> heard;
    } cases[] = {
        {"a click on a check box", [&] { QTest::mouseClick(&widget, Qt::LeftButton, {}, kCheckOfLine0); },
         {"changed", "checks"}},
        {"mappings with a key field, then matching by it",
         [&] {
             grid.SetAllFieldMappings("Works No");
             grid.MatchWith(eWorksNo);
         },
         {"changed", "mappings", "changed", "matches"}},
        {"a width", [&] { grid.ColumnWidth(2, 200); }, {"changed", "widths"}},
        {"a key moving the current cell",
         [&] {
             grid.KeyboardNavigation(true);
             QTest::keyClick(&widget, Qt::Key_Down);
         },
         {"changed", "current cell"}},
        {"the header line", [&] { grid.HasHeaders(true); }, {"changed", "document"}},
        {"a load, the mappings fitted to its columns again", [&] { ASSERT_TRUE(grid.OpenFile(kSheet, eTabFormat)); },
         {"changed", "checks", "mappings", "matches", "widths", "document"}},
        {"the employees", [&] { grid.SetEmpList("G1\tMary Smith\tW7\tP1"); }, {"changed", "lists"}},
        {"what changes nothing",
         [&] {
             grid.SelectAll();
             grid.SetAllFieldMappings("(Ignore)\t(Ignore)\t(Ignore)\t(Ignore)");
             grid.Refresh();
         },
         {}},
    };
    for (const auto& c : cases) {
        heard.clear();
        c.act();
        EXPECT_EQ(heard, c.heard) << c.name;
    }
}

// What a host changes through control() is on the screen once Qt's loop
// has turned, without refresh().
TEST_F(WidgetTest, ACallThroughControlIsShownWithoutRefresh) {
    Tabulon& grid = widget.control();
    const struct {
        const char* name;
        std::function<void()> act;
    } cases[] = {
        {"SetChecked", [&] { grid.SetChecked(1, false); }},
        {"SelectNone", [&] { grid.SelectNone(); }},
        {"SetAllFieldMappings", [&] { grid.SetAllFieldMappings("Works No\tEmployee Name"); }},
        {"HasHeaders", [&] { grid.HasHeaders(true); }},
        {"OpenFile", [&] { ASSERT_TRUE(grid.OpenFile(MARLWICK_QT_FIXTURES "/short.tsv", eTabFormat)); }},
        {"a colour, then Refresh", [&] {
             grid.BackColor(rgb(200, 40, 40));
             grid.Refresh();
         }},
    };
    for (const auto& c : cases) {
        const QImage before = shown();
        c.act();
        settle();
        const QImage after = shown();
        EXPECT_NE(after, before) << c.name << ": the change shows";
        EXPECT_EQ(after, asQImage(widget.host().snapshot())) << c.name;
    }
}

TEST_F(WidgetTest, AHeldScrollArrowRepeatsOnQtsLoop) {
    QTest::mousePress(&widget, Qt::LeftButton, {}, kDownArrow);
    // Past the first repeat's delay: the arrow repeats without more input.
    QTest::qWait(700);
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, kDownArrow);
    settle();
    const std::vector<uint32_t> picture = widget.host().snapshot().pixels();
    int steps = 0;
    for (int lines = 1; lines <= 40 && steps == 0; ++lines) {
        reference.scrollLines(1);
        if (reference.snapshot().pixels() == picture) steps = lines;
    }
    EXPECT_GE(steps, 2) << "the grid moved one step for the press and more while the arrow was held";
    EXPECT_EQ(shown(), asQImage(widget.host().snapshot()));
}

TEST_F(WidgetTest, TheWidgetsFontIsTheControlsAmbientFont) {
    widget.setFont(QFont("DejaVu Serif", 11));
    settle();
    EXPECT_EQ(widget.control().Font().Name(), "DejaVu Serif");
    EXPECT_DOUBLE_EQ(widget.control().Font().Size(), 11.0 * widget.logicalDpiY() / 96.0);
    EXPECT_EQ(shown(), asQImage(widget.host().snapshot())) << "laid out and shown in the new font";

    widget.control().Font(StdFont("DejaVu Sans Mono", 9));
    widget.setFont(QFont("DejaVu Sans", 12));
    EXPECT_EQ(widget.control().Font().Name(), "DejaVu Sans Mono") << "a font the host gave the control stays";
}

}  // namespace
}  // namespace marlwick::qt
