#pragma once
// A line of text that shows whole when there is room for it and otherwise
// cut at its end with "…", the whole of it in the tooltip. It never asks the
// bar it is in for more room than a few letters, so it cannot push the
// widgets beside it over one another.
#include <QFrame>
#include <QString>

namespace marlwick::host {

class ElidedLabel final : public QFrame {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void setText(const QString& text);
    void clear() { setText(QString()); }
    QString text() const { return m_text; }
    // What is drawn at the present width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

}  // namespace marlwick::host
