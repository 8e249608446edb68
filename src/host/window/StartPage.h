#pragma once
// What the window shows in the grid's place while no file is open: a button
// that opens one, the recent files, and room to drop one on.
#include <QStringList>
#include <QWidget>

class QListWidget;
class QPushButton;

namespace marlwick::host {

class StartPage final : public QWidget {
    Q_OBJECT
public:
    explicit StartPage(QWidget* parent = nullptr);

    void setRecentFiles(const QStringList& files);
    QListWidget& recentList() { return *m_recent; }
    QPushButton& openButton() { return *m_open; }

signals:
    void openAsked();
    void recentChosen(const QString& file);

private:
    QPushButton* m_open = nullptr;
    QListWidget* m_recent = nullptr;
};

}  // namespace marlwick::host
