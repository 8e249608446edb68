#include "host/WindowMode.h"

#include <cstdio>
#include <exception>
#include <string>

#include "host/Headless.h"
#include "host/Startup.h"
#include "host/window/HostWindow.h"

namespace marlwick::host {
namespace {

class TitleReporter final : public Reporter {
public:
    explicit TitleReporter(HostWindow& window) : m_window(window) {}
    // A status goes to the title and to standard error, which keeps it
    // after the next one takes the title.
    void status(std::string_view line) override {
        std::fprintf(stderr, "marlwick-host: %.*s\n", static_cast<int>(line.size()), line.data());
        progress(line);
    }
    void loaded(std::string_view summary) override {
        std::fprintf(stderr, "marlwick-host: %.*s\n", static_cast<int>(summary.size()), summary.data());
        m_loaded = summary;
        m_window.setTitle("Marlwick - " + m_loaded);
        m_window.present();
    }
    // In the title alone: a count that changes many times a second.
    void progress(std::string_view line) {
        m_window.setTitle("Marlwick - " + (m_loaded.empty() ? "" : m_loaded + " - ") + std::string(line));
        m_window.present();
    }
    void busy(bool on) override { m_window.setBusy(on); }

private:
    HostWindow& m_window;
    std::string m_loaded;
};

// An import in the window stops on what stops one headless (SIGINT,
// SIGTERM) and on the person's Escape, asked between its batches.
class WindowCancel final : public ImportCancel {
public:
    explicit WindowCancel(HostWindow& window) : m_window(window) {}
    void running(bool on) override { signalCancel().running(on); }
    bool cancelled() override { return signalCancel().cancelled() || m_window.cancelRequested(); }

private:
    HostWindow& m_window;
};

std::string keysHelp() {
    std::string text;
    for (const HostKey& key : kHostKeys) text += std::string(key.keysText) + "  " + std::string(key.description) + "\n";
    return text;
}

}  // namespace

bool windowAvailable() { return HostWindow::displayAvailable(); }

int runWindow(Session& session, const Options& options) {
    try {
        HostWindow window(session.host(), WindowOptions{"Marlwick", options.zoom});
        TitleReporter reporter(window);
        std::string error;
        if (!startSession(session, options, reporter, error)) {
            std::fprintf(stderr, "marlwick-host: %s\n", error.c_str());
            return 1;
        }
        WindowCancel cancel(window);
        session.setCancel(&cancel);
        window.run([&](HostCommand command) {
            switch (command) {
            case HostCommand::Help: window.showMessage("Marlwick keys", keysHelp()); return;
            case HostCommand::Quit: window.quit(); return;
            case HostCommand::Import: {
                importing::ImportOutcome outcome = session.importToOutput([&](std::size_t done, std::size_t total) {
                    reporter.progress("importing: " + std::to_string(done) + " of " + std::to_string(total) +
                                      " records");
                });
                if (outcome.ok || outcome.cancelled) reporter.status(outcome.message);
                else {
                    reporter.progress(outcome.message);
                    window.showMessage("Import", outcome.message);
                }
                // A signal ends the program as it would headless.
                if (cancellingSignal() != 0) window.quit();
                return;
            }
            default: reporter.status(session.run(command)); return;
            }
        });
        session.setCancel(&signalCancel());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "marlwick-host: cannot open a window: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace marlwick::host
