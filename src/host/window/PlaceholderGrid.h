#pragma once
// Stands in for the grid's widget until it is built: a plain widget beside a
// headless host.
#include <QWidget>

#include "marlwick/HeadlessHost.h"

namespace marlwick::qt {

class TabulonWidget : public QWidget {
public:
    explicit TabulonWidget(QWidget* parent = nullptr) : QWidget(parent), m_host(800, 600) {}
    Tabulon& control() { return m_host.control(); }
    HeadlessHost& host() { return m_host; }
    void refresh() { m_host.pumpMessages(); update(); }
    int zoom() const { return 1; }

private:
    HeadlessHost m_host;
};

}  // namespace marlwick::qt
