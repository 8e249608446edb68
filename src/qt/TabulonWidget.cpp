// The widget keeps a Frame that HeadlessHost::present brings up to date and
// a QImage over its pixels; each present's rectangles are asked of Qt with
// update(rect), so a small change repaints that much.
// Input goes to the host as the platform's messages, after which the widget
// presents again; the platform's timers become one single-shot QTimer, so
// an idle widget wakes for nothing. What changes otherwise (a host's call
// through control()) is told by the host's change and paint listeners, and
// presented at the event loop's next turn.
#include "marlwick/qt/TabulonWidget.h"

#include <QAccessible>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "marlwick/Frame.h"
#include "marlwick/Input.h"
#include "qt/AccessibleGrid.h"
#include "qt/QtFont.h"
#include "qt/QtInput.h"
#include "qt/TabulonAccessible.h"

namespace marlwick::qt {
namespace {

// Wheel rotation as the platform counts it (Qt's eighths of a degree are the
// same unit), and the grid's lines a notch.
constexpr int kWheelDelta = 120;
constexpr int kLinesPerNotch = 3;
// Beyond the picture (a size that is not a whole number of control pixels):
// the host's grey.
const QColor kBeyond(128, 128, 128);

}  // namespace

struct TabulonWidget::Parts final : TabulonEvents {
    explicit Parts(TabulonWidget& w) : widget(w), host(std::max(w.width(), 1), std::max(w.height(), 1)) {}

    TabulonWidget& widget;
    HeadlessHost host;
    Frame frame;
    QImage image;
    QTimer timer;
    int zoom = 1;
    // Wheel rotation not yet a whole line.
    int wheelRest = 0;
    // The second press of a double click: its release gives no click.
    bool secondPress = false;

    // Logical pixels a control pixel takes.
    qreal scale() const { return static_cast<qreal>(zoom) / widget.devicePixelRatioF(); }
    int32_t border() { return host.control().BorderStyle() == 1 ? 1 : 0; }
    float clientX(qreal x) { return static_cast<float>(x / scale()) - static_cast<float>(border()); }
    float clientY(qreal y) { return static_cast<float>(y / scale()) - static_cast<float>(border()); }

    QRect toWidget(const PixelRect& r) const {
        const qreal s = scale();
        return QRectF(r.left * s, r.top * s, r.width * s, r.height * s).toAlignedRect();
    }

    // Brings the frame up to date and asks Qt to repaint what changed. The
    // image is a view of the frame's pixels, not a copy: 0x00RRGGBB is Qt's
    // RGB32, whose top byte Qt never reads as alpha.
    void present() {
        stale = false;
        if (!host.present(frame)) {
            scheduleWork();
            return;
        }
        const QSize size(frame.width(), frame.height());
        if (image.size() != size || image.constBits() != reinterpret_cast<const uchar*>(frame.data())) {
            image = QImage(reinterpret_cast<const uchar*>(frame.data()), frame.width(), frame.height(),
                           static_cast<qsizetype>(frame.width()) * 4, QImage::Format_RGB32);
            widget.update();
        } else {
            for (const PixelRect& r : frame.changed()) widget.update(toWidget(r));
        }
        scheduleWork();
    }

    // The platform's timers and messages posted for later run on Qt's loop.
    void scheduleWork() {
        const std::optional<int32_t> ms = host.nextWorkMs();
        if (!ms) {
            timer.stop();
            return;
        }
        timer.start(*ms);
    }

    // The zoom and the control's client size from the widget's size and
    // its screen's device pixel ratio.
    void fit() {
        const qreal ratio = widget.devicePixelRatioF();
        zoom = std::max(1, static_cast<int>(std::lround(ratio)));
        const qreal s = scale();
        const auto w = static_cast<int32_t>(std::floor(widget.width() / s));
        const auto h = static_cast<int32_t>(std::floor(widget.height() / s));
        host.resize(std::max(w, 1), std::max(h, 1));
        present();
    }

    // The picture changed where the widget's own input did not present it:
    // presented at the loop's next turn, once for however many changes.
    bool stale = false;
    void presentLater() {
        if (stale) return;
        stale = true;
        QMetaObject::invokeMethod(
            &widget,
            [this] {
                if (!stale) return;
                host.pumpMessages();
                present();
            },
            Qt::QueuedConnection);
    }

    // A message's changes: a screen reader hears of them, the host's slots
    // get them, and the picture follows.
    void announce(const GridChanges& c) {
        if (TabulonAccessible* table = TabulonAccessible::existing(&widget)) table->announce(c, QAccessible::isActive());
        if (c.currentCell) focusCurrentCell();
        emit widget.changed(c);
        if (!c.checks.empty()) emit widget.checksChanged(c);
        if (!c.mappings.empty()) emit widget.mappingsChanged(c);
        if (!c.matches.empty()) emit widget.matchesChanged(c);
        if (!c.widths.empty()) emit widget.widthsChanged(c);
        if (c.currentCell) emit widget.currentCellChanged(c);
        if (c.document()) emit widget.documentChanged(c);
        if (c.fieldList || c.employeeList) emit widget.listsChanged(c);
        presentLater();
    }

    // The accessible focus follows the current cell while the widget has
    // the focus.
    void focusCurrentCell() {
        if (!QAccessible::isActive() || !widget.hasFocus()) return;
        TabulonAccessible* table = TabulonAccessible::existing(&widget);
        if (!table) return;
        Tabulon& grid = host.control();
        if (QAccessibleInterface* cell = table->cellAt(AccessibleGrid(grid).rowOf(grid.CurrentLine()), grid.CurrentColumn())) {
            QAccessibleEvent focus(cell, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    }

    // The widget's font is the control's ambient font.
    void followFont() { host.setAmbientFont(stdFontOf(widget.font(), widget.logicalDpiY())); }

    bool overOpenList(float x, float y) {
        for (const char* name : {"List1", "List2"}) {
            const HeadlessHost::WindowState w = host.window(name);
            if (w.visible && x >= static_cast<float>(w.left) && y >= static_cast<float>(w.top) &&
                x < static_cast<float>(w.left + w.width) && y < static_cast<float>(w.top + w.height))
                return true;
        }
        return false;
    }

    // --- The control's events, raised as the widget's signals ---
    void Click() override { emit widget.Click(); }
    void DblClick() override { emit widget.DblClick(); }
    void KeyDown(int16_t& keyCode, int16_t& shift) override { emit widget.KeyDown(keyCode, shift); }
    void KeyPress(int16_t& keyAscii) override { emit widget.KeyPress(keyAscii); }
    void KeyUp(int16_t& keyCode, int16_t& shift) override { emit widget.KeyUp(keyCode, shift); }
    void MouseDown(int16_t& button, int16_t& shift, float& x, float& y) override {
        emit widget.MouseDown(button, shift, x, y);
    }
    void MouseMove(int16_t& button, int16_t& shift, float& x, float& y) override {
        emit widget.MouseMove(button, shift, x, y);
    }
    void MouseUp(int16_t& button, int16_t& shift, float& x, float& y) override {
        emit widget.MouseUp(button, shift, x, y);
    }
};

TabulonWidget::TabulonWidget(QWidget* parent) : QWidget(parent), m_parts(std::make_unique<Parts>(*this)) {
    Parts& p = *m_parts;
    installAccessibleFactory();
    // The picture covers the widget: nothing to erase beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Moves without a button reach the control too.
    setMouseTracking(true);
    p.timer.setSingleShot(true);
    connect(&p.timer, &QTimer::timeout, this, &TabulonWidget::runDueWork);
    p.followFont();
    p.host.setCursorListener([this](Cursor c) { cursorChanged(static_cast<int>(c)); });
    p.host.setEventSink(&p);
    p.host.setPropertyChangeListener([this](std::string_view key) {
        emit propertyChanged(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
        m_parts->presentLater();
    });
    p.host.setChangeListener([this](const GridChanges& changes) { m_parts->announce(changes); });
    p.host.setPaintListener([this] { m_parts->presentLater(); });
    p.fit();
}

TabulonWidget::~TabulonWidget() {
    m_parts->host.setEventSink(nullptr);
    m_parts->host.setPropertyChangeListener({});
    m_parts->host.setChangeListener({});
    m_parts->host.setPaintListener({});
}

Tabulon& TabulonWidget::control() { return m_parts->host.control(); }
HeadlessHost& TabulonWidget::host() { return m_parts->host; }
int TabulonWidget::zoom() const { return m_parts->zoom; }

marlwick::TabulonHit TabulonWidget::hitTest(QPointF position) const {
    Parts& p = *m_parts;
    return p.host.control().HitTest(p.clientX(position.x()), p.clientY(position.y()));
}

QRect TabulonWidget::cellRect(int line, int column) const {
    Parts& p = *m_parts;
    const PixelRect cell = p.host.control().CellRect(line, column);
    if (cell.empty()) return {};
    // Client pixels lie inside the border, as the frame's pixels do not.
    const int32_t b = p.border();
    return p.toWidget(PixelRect{cell.left + b, cell.top + b, cell.width, cell.height});
}

void TabulonWidget::refresh() {
    m_parts->host.pumpMessages();
    m_parts->present();
}

QSize TabulonWidget::sizeHint() const { return {640, 400}; }

void TabulonWidget::runDueWork() {
    m_parts->host.pumpMessages();
    m_parts->present();
}

void TabulonWidget::cursorChanged(int shape) {
    if (shape == static_cast<int>(Cursor::SizeColumn)) setCursor(Qt::SplitHCursor);
    else unsetCursor();
}

bool TabulonWidget::event(QEvent* e) {
    const bool handled = QWidget::event(e);
    // Moved to a screen of another device pixel ratio (or dots an inch).
    bool rescaled = e->type() == QEvent::ScreenChangeInternal;
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    rescaled = rescaled || e->type() == QEvent::DevicePixelRatioChange;
#endif
    if (rescaled) {
        m_parts->followFont();
        m_parts->fit();
    }
    return handled;
}

void TabulonWidget::paintEvent(QPaintEvent* e) {
    Parts& p = *m_parts;
    QPainter painter(this);
    const qreal s = p.scale();
    const QRect pixels = p.image.rect();
    const QRect picture = QRectF(0, 0, pixels.width() * s, pixels.height() * s).toAlignedRect();
    for (const QRect& r : e->region()) {
        if (s == 1.0) {
            const QRect shown = r.intersected(pixels);
            if (!shown.isEmpty()) painter.drawImage(shown.topLeft(), p.image, shown);
        } else {
            // Whole control pixels, each `zoom` device pixels square: the
            // picture is scaled by a whole number where it lands.
            const QRect source =
                QRectF(r.x() / s, r.y() / s, r.width() / s, r.height() / s).toAlignedRect().intersected(pixels);
            if (!source.isEmpty())
                painter.drawImage(QRectF(source.x() * s, source.y() * s, source.width() * s, source.height() * s),
                                  p.image, QRectF(source));
        }
        for (const QRect& b : QRegion(r).subtracted(QRegion(picture))) painter.fillRect(b, kBeyond);
    }
}

void TabulonWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    m_parts->fit();
}

void TabulonWidget::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The screen, and with it the device pixel ratio, is known once shown.
    m_parts->followFont();
    m_parts->fit();
}

void TabulonWidget::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        m_parts->followFont();
        m_parts->present();
    }
}

void TabulonWidget::mousePressEvent(QMouseEvent* e) {
    Parts& p = *m_parts;
    const int16_t button = buttonOf(e->button());
    if (button == 0) return;
    p.secondPress = false;
    p.host.mouseDown(button, shiftOf(e->modifiers()), p.clientX(e->position().x()), p.clientY(e->position().y()));
    p.present();
}

void TabulonWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    Parts& p = *m_parts;
    const int16_t button = buttonOf(e->button());
    if (button == 0) return;
    if (button != kLeftButton) {
        // Only the left button's pair is a double click; another's second
        // press is a press like the first.
        mousePressEvent(e);
        return;
    }
    // The second press of a pair is the double click itself.
    p.secondPress = true;
    p.host.dblClick();
    p.present();
}

void TabulonWidget::mouseReleaseEvent(QMouseEvent* e) {
    Parts& p = *m_parts;
    const int16_t button = buttonOf(e->button());
    if (button == 0) return;
    p.host.mouseUp(button, shiftOf(e->modifiers()), p.clientX(e->position().x()), p.clientY(e->position().y()));
    // The click follows a first press's release.
    if (button == kLeftButton && !p.secondPress) p.host.click();
    if (button == kLeftButton) p.secondPress = false;
    p.present();
}

void TabulonWidget::mouseMoveEvent(QMouseEvent* e) {
    Parts& p = *m_parts;
    p.host.mouseMove(buttonsOf(e->buttons()), shiftOf(e->modifiers()), p.clientX(e->position().x()),
                     p.clientY(e->position().y()));
    p.present();
}

void TabulonWidget::wheelEvent(QWheelEvent* e) {
    Parts& p = *m_parts;
    const int rotation = e->angleDelta().y();
    if (rotation == 0) {
        e->ignore();
        return;
    }
    const float x = p.clientX(e->position().x());
    const float y = p.clientY(e->position().y());
    p.host.wheel(rotation, x, y);
    // The control's wheel handling only reaches its lists; the grid itself
    // scrolls by the host's choice, unless a list is under the pointer or
    // has the focus (the wheel is the list's then).
    const std::string focused = p.host.focusedWindow();
    if (focused != "List1" && focused != "List2" && !p.overOpenList(x, y)) {
        // Fine-grained wheels (touchpads) send parts of a notch: the lines
        // are counted whole, the rest kept for the next turn.
        p.wheelRest -= rotation * kLinesPerNotch;
        const int lines = p.wheelRest / kWheelDelta;
        p.wheelRest -= lines * kWheelDelta;
        if (lines != 0) p.host.scrollLines(lines);
    }
    p.present();
    e->accept();
}

void TabulonWidget::keyPressEvent(QKeyEvent* e) {
    Parts& p = *m_parts;
    const std::optional<int16_t> code = virtualKeyOf(e->key());
    const std::vector<int16_t> presses = keyPressesOf(e->key(), e->text());
    if (!code && presses.empty()) {
        QWidget::keyPressEvent(e);
        return;
    }
    if (code) p.host.keyDown(*code, shiftOf(e->modifiers()));
    for (const int16_t c : presses) p.host.keyPress(c);
    p.present();
}

void TabulonWidget::keyReleaseEvent(QKeyEvent* e) {
    Parts& p = *m_parts;
    // A held key repeats its down and press; its one up comes when let go.
    if (e->isAutoRepeat()) return;
    const std::optional<int16_t> code = virtualKeyOf(e->key());
    if (!code) {
        QWidget::keyReleaseEvent(e);
        return;
    }
    p.host.keyUp(*code, shiftOf(e->modifiers()));
    p.present();
}

void TabulonWidget::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    // The platform has no message for the focus coming back: the control's
    // windows keep theirs, and a press gives it anew.
    m_parts->present();
}

void TabulonWidget::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    // An open drop-down list closes, as when the window loses the focus to
    // another application.
    m_parts->host.focusAway();
    m_parts->present();
}

}  // namespace marlwick::qt
