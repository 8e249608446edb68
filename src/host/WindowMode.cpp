#include "host/WindowMode.h"

#include <QApplication>
#include <cstdlib>
#include <string>

#include "host/window/AppSettings.h"
#include "host/window/Dialogs.h"
#include "host/window/FirstFrameLog.h"
#include "host/XDisplayCheck.h"
#include "host/window/MainWindow.h"
#include "marlwick/qt/TabulonWidget.h"

namespace marlwick::host {
namespace {

bool named(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

}  // namespace

bool windowAvailable() {
    if (named("QT_QPA_PLATFORM") || named("WAYLAND_DISPLAY")) return true;
    if (!named("DISPLAY")) return false;
    // A display named but not there (a stale variable): Qt would end the
    // program where headless would do.
    return xDisplayReachable();
}

int runWindow(const Options& options, WindowRun& run) {
    // Each control pixel shown zoom x zoom times: Qt scales the whole window,
    // and the grid follows the device pixel ratio in whole numbers.
    if (options.zoom > 1) qputenv("QT_SCALE_FACTOR", QByteArray::number(options.zoom));
    // Qt takes its own options from the arguments; ours were read already.
    static int argc = 1;
    static char name[] = "marlwick-host";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("marlwick-host"));
    QApplication::setOrganizationName(QStringLiteral("Marlwick"));

    AppSettings settings(AppSettings::defaultPath());
    QtDialogs dialogs;
    MainWindow window(options, dialogs, settings, run.storedProperties);
    logFirstFrame(window.grid());
    window.show();
    // Whatever fails to start is shown and left out: the window always opens.
    if (!run.formError.empty()) window.showStartError(run.formError);
    window.start();
    const int status = QApplication::exec();
    run.storedProperties = window.grid().host().storedProperties();
    run.imported = window.session().imported();
    return status;
}

}  // namespace marlwick::host
