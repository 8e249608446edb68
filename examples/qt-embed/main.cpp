// A dialog with the grid and OK / Cancel: the example timesheet loaded, its
// columns mapped and its lines matched by works number; OK prints what the
// person checked. --accept presses OK once the dialog shows (for a check
// without a person).
//
//   qt-embed EXAMPLES_FOLDER [--accept]
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

#include <marlwick/qt/TabulonWidget.h>

static QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: qt-embed EXAMPLES_FOLDER [--accept]\n");
        return 2;
    }
    QDialog dialog;
    dialog.setWindowTitle("Marlwick - choose the lines to import");
    auto* grid = new marlwick::qt::TabulonWidget(&dialog);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(grid);
    layout->addWidget(buttons);

    marlwick::Tabulon& control = grid->control();
    control.HasHeaders(true);
    control.SetMapList(("(Ignore)," + readAll(args[1] + "/fields.txt").trimmed().replace('\n', ',')).toStdString());
    control.SetEmpList(readAll(args[1] + "/employees.txt").trimmed().toStdString());
    if (!control.OpenFile((args[1] + "/timesheet.csv").toStdString(), marlwick::eCommaFormat)) {
        std::fprintf(stderr, "qt-embed: cannot load the timesheet\n");
        return 1;
    }
    control.SetAllFieldMappings("Works No\tEmployee Name\tPPS No");
    control.MatchWith(marlwick::eWorksNo);  // shown once the dialog's loop turns: no refresh()

    if (args.contains("--accept")) QTimer::singleShot(0, &dialog, &QDialog::accept);
    if (dialog.exec() != QDialog::Accepted) return 1;
    int matched = 0;
    for (int32_t line = 1; line <= control.Rows(); ++line) {
        const marlwick::Variant id = control.GetEmployeeDataForLine(line, marlwick::EMPGUID);
        if (id.asString() && !id.asString()->empty()) ++matched;
    }
    std::printf("%d lines checked, %d matched\n", control.CheckedRowsCount(), matched);
    return 0;
}
