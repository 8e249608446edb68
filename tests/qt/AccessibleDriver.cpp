// A plain application showing the widget, for the screen-reader walk: the
// file given loaded, the columns mapped and the lines matched by works
// number, as a person would have them before importing.
// Usage: qt_accessible_driver FILE
#include <QApplication>
#include <cstdio>

#include "marlwick/qt/TabulonWidget.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: qt_accessible_driver FILE\n");
        return 2;
    }
    marlwick::qt::TabulonWidget widget;
    widget.setWindowTitle("Marlwick accessible");
    widget.setAccessibleName("Timesheet lines");
    widget.setFont(QFont("DejaVu Sans", 8));
    marlwick::Tabulon& grid = widget.control();
    grid.SetMapList("Works No,Employee Name,PPS No,Gross");
    grid.SetEmpList("G1\tSmith, Mary\tW7\t1234567T\r\nG2\tTom Brown\tW9\t7654321X\r\n");
    if (!grid.OpenFile(argv[1], marlwick::eTabFormat)) {
        std::fprintf(stderr, "qt_accessible_driver: cannot load %s\n", argv[1]);
        return 1;
    }
    grid.SetAllFieldMappings("Works No\t(Ignore)\t(Ignore)\tGross");
    grid.MatchWith(marlwick::eWorksNo);
    widget.refresh();
    widget.resize(600, 400);
    widget.show();
    return QApplication::exec();
}
