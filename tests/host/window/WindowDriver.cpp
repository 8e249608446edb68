// The widget end to end: a file in the Qt widget, shown as a window of its
// own, or (with --replay) a HeadlessHost driven by the same presses without
// a window. On quit it
// writes what the control holds and the headless picture, so a harness can
// compare the X server's pixels and the state with what headless input gives.
//
//   window_driver FILE [--comma] [--headers] [--zoom N] [--size WxH] [--state OUT.txt]
//                      [--snapshot OUT.png] [--replay "X,Y wheel:X,Y size:W,H ..."]
// The file is tab-separated unless --comma says otherwise. A replay gives
// presses of the left button, and wheel notches toward the person as the
// window takes them: the control's wheel, then three lines of the grid when
// no list is under the pointer or has the focus; new sizes of the window; and
// "selectnone", the host command Ctrl+Shift+A gives in the window (as do
// Ctrl+A and Ctrl+Q theirs).
#include <QApplication>
#include <QShortcut>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "marlwick/HeadlessHost.h"
#include "marlwick/qt/TabulonWidget.h"

namespace {

constexpr const char* kFields = "Works No,Employee Name,PPS No,Gross";
constexpr const char* kEmployees = "G1\tMary Smith\tW7\t1234567T\r\nG2\tTom Brown\tW9\t7654321X";

struct Options {
    std::string file;
    std::string state;
    std::string snapshot;
    std::string replay;
    bool replaying = false;
    bool comma = false;
    bool headers = false;
    int zoom = 1;
    int width = 640;
    int height = 360;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--comma") o.comma = true;
        else if (a == "--headers") o.headers = true;
        else if (a == "--zoom" && more) o.zoom = std::atoi(argv[++i]);
        else if (a == "--size" && more) std::sscanf(argv[++i], "%dx%d", &o.width, &o.height);
        else if (a == "--state" && more) o.state = argv[++i];
        else if (a == "--snapshot" && more) o.snapshot = argv[++i];
        else if (a == "--replay" && more) o.replay = argv[++i], o.replaying = true;
        else if (a.rfind("--", 0) == 0) return false;
        else o.file = a;
    }
    return !o.file.empty() && o.zoom >= 1;
}

// One line a fact, so a harness can diff two runs and grep for one.
bool writeState(marlwick::HeadlessHost& host, const std::string& path) {
    marlwick::Tabulon& grid = host.control();
    std::ostringstream out;
    for (int32_t r = 0; r <= grid.Rows(); ++r) {
        out << "checked " << r << ' ' << grid.GetChecked(r) << '\n';
        const marlwick::Variant name = grid.GetEmployeeDataForLine(r, marlwick::EmpName);
        if (const std::string* text = name.asString(); text && !text->empty())
            out << "employee " << r << ' ' << *text << '\n';
    }
    for (int32_t c = 0; c < grid.Cols(); ++c) out << "mapping " << c << ' ' << grid.GetFieldMappingForCol(c) << '\n';
    out << "focus " << host.focusedWindow() << '\n';
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    const std::string text = out.str();
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

bool finish(marlwick::HeadlessHost& host, const Options& o) {
    bool ok = true;
    if (!o.state.empty() && !writeState(host, o.state)) ok = false;
    if (!o.snapshot.empty() && !host.snapshot().savePng(o.snapshot)) ok = false;
    if (!ok) std::fprintf(stderr, "window_driver: cannot write the state or the snapshot\n");
    return ok;
}


// The grid's lists and file, the same for the window and the replay.
bool prepare(marlwick::Tabulon& grid, const Options& o) {
    grid.SetMapList(kFields);
    grid.SetEmpList(kEmployees);
    grid.HasHeaders(o.headers);
    if (grid.OpenFile(o.file, o.comma ? marlwick::eCommaFormat : marlwick::eTabFormat)) return true;
    std::fprintf(stderr, "window_driver: cannot read %s\n", o.file.c_str());
    return false;
}

int replay(const Options& o) {
    marlwick::HeadlessHost host(o.width, o.height);
    marlwick::Tabulon& grid = host.control();
    if (!prepare(grid, o)) return 1;
    std::istringstream presses(o.replay);
    std::string press;
    while (presses >> press) {
        float x = 0;
        float y = 0;
        if (std::sscanf(press.c_str(), "wheel:%f,%f", &x, &y) == 2) {
            host.wheel(-120, x, y);
            const std::string focus = host.focusedWindow();
            if (focus != "List1" && focus != "List2") host.scrollLines(3);
            continue;
        }
        if (press == "selectnone") {
            grid.SelectNone();
            continue;
        }
        int width = 0;
        int height = 0;
        if (std::sscanf(press.c_str(), "size:%d,%d", &width, &height) == 2) {
            host.resize(width, height);
            continue;
        }
        if (std::sscanf(press.c_str(), "%f,%f", &x, &y) != 2) return 2;
        host.press(x, y);
    }
    return finish(host, o) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: window_driver FILE [--comma] [--headers] [--zoom N] [--size WxH] [--state OUT] [--snapshot OUT.png] "
                             "[--replay \"X,Y ...\"]\n");
        return 2;
    }
    if (o.replaying) return replay(o);
    // Each control pixel zoom x zoom screen pixels, as the host program shows it.
    if (o.zoom > 1) qputenv("QT_SCALE_FACTOR", QByteArray::number(o.zoom));
    QApplication app(argc, argv);
    marlwick::qt::TabulonWidget widget;
    widget.setWindowTitle(QStringLiteral("Marlwick window driver"));
    // The headless picture's font, whatever font Qt gives the widget.
    widget.control().Font(marlwick::StdFont("DejaVu Sans", 8));
    if (!prepare(widget.control(), o)) return 1;
    widget.resize(o.width, o.height);
    // The host program's keys for the commands the replay knows.
    QShortcut none(QKeySequence(QStringLiteral("Ctrl+Shift+A")), &widget);
    QObject::connect(&none, &QShortcut::activated, [&] {
        widget.control().SelectNone();
        widget.refresh();
    });
    QShortcut quit(QKeySequence(QStringLiteral("Ctrl+Q")), &widget);
    // Out of the loop with the window still shown: closing it first (as
    // quit() does) would take the focus from the grid before its state is
    // written.
    QObject::connect(&quit, &QShortcut::activated, [] { QCoreApplication::exit(0); });
    widget.show();
    widget.refresh();
    QApplication::exec();
    return finish(widget.host(), o) ? 0 : 1;
}
