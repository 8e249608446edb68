#pragma once
// A Qt widget that hosts one Tabulon: it shows the control's frames, redrawn
// by the rectangles that changed, hands the person's mouse, wheel, keys and
// focus to the control, and raises the control's events and its change
// notifications as signals. Screen readers read the grid through the
// widget's accessible table, and hear of its changes.
#include <QWidget>
#include <memory>

#include "marlwick/GridChanges.h"
#include "marlwick/HeadlessHost.h"
#include "marlwick/Tabulon.h"

namespace marlwick::qt {

class TabulonWidget : public QWidget {
    Q_OBJECT
public:
    explicit TabulonWidget(QWidget* parent = nullptr);
    ~TabulonWidget() override;

    // Every member and property of the control. What a call changes is
    // shown at the event loop's next turn, with no refresh().
    marlwick::Tabulon& control();
    // The headless host inside (tests, snapshots).
    marlwick::HeadlessHost& host();
    // Runs the control's pending messages and repaints what changed, at
    // once, for a caller that cannot wait for the event loop.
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

    // What each message the control handled changed (see marlwick/
    // GridChanges.h): `changed` with every notification, then one signal for
    // each kind it holds, each with the whole notification. Emitted as the
    // control announces it, before the picture is repainted.
    void changed(const marlwick::GridChanges& changes);
    void checksChanged(const marlwick::GridChanges& changes);     // changes.checks
    void mappingsChanged(const marlwick::GridChanges& changes);   // changes.mappings
    void matchesChanged(const marlwick::GridChanges& changes);    // changes.matches, how they were made
    void widthsChanged(const marlwick::GridChanges& changes);     // changes.widths
    void currentCellChanged(const marlwick::GridChanges& changes);  // CurrentLine, CurrentColumn
    void documentChanged(const marlwick::GridChanges& changes);   // a load, the header line
    void listsChanged(const marlwick::GridChanges& changes);      // the target fields, the employees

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
