#pragma once
// A Qt widget that hosts one Tabulon: it shows the control's frames, redrawn
// by the rectangles that changed, hands the person's mouse, wheel, keys and
// focus to the control, and raises the control's events as signals. Screen
// readers read the grid through the widget's accessible table.
#include <QWidget>
#include <memory>

#include "marlwick/HeadlessHost.h"
#include "marlwick/Tabulon.h"

namespace marlwick::qt {

class TabulonWidget : public QWidget {
    Q_OBJECT
public:
    explicit TabulonWidget(QWidget* parent = nullptr);
    ~TabulonWidget() override;

    // Every member and property of the control.
    marlwick::Tabulon& control();
    // The headless host inside (tests, snapshots).
    marlwick::HeadlessHost& host();
    // After the host changed the control through control() (OpenFile,
    // SelectAll, ...): runs the control's pending messages and repaints what
    // changed. Input through Qt does this by itself.
    void refresh();
    // The whole-number zoom from the device pixel ratio: one control pixel
    // is this many device pixels.
    int zoom() const;
    // What lies at a point in the widget's own coordinates (Tabulon::HitTest
    // there), for a host's tooltips or context menus.
    marlwick::TabulonHit hitTest(QPointF position) const;
    // Where a cell is drawn (Tabulon::CellRect) in the widget's own
    // coordinates; empty when the cell is not shown.
    QRect cellRect(int line, int column) const;

    QSize sizeHint() const override;

signals:
    void Click();
    void DblClick();
    void KeyDown(qint16& KeyCode, qint16& Shift);
    void KeyPress(qint16& KeyAscii);
    void KeyUp(qint16& KeyCode, qint16& Shift);
    void MouseDown(qint16& Button, qint16& Shift, float& X, float& Y);
    void MouseMove(qint16& Button, qint16& Shift, float& X, float& Y);
    void MouseUp(qint16& Button, qint16& Shift, float& X, float& Y);
    // The storage key of a property the control reported changed.
    void propertyChanged(const QString& storageKey);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private slots:
    // Where the control's current cell reaches the widget: the accessible
    // focus moves to that cell. (The host's current-cell listener calls it.)
    void currentCellChanged(int line, int column);
    // Where the control's pointer-shape request reaches the widget (the
    // host's cursor listener calls it): 0 the arrow, 1 the column sizer.
    void cursorChanged(int shape);
    // The platform's next timer (a held scroll arrow's repeat) is due.
    void runDueWork();

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

}  // namespace marlwick::qt
