#include "host/Headless.h"

#include <signal.h>

#include <csignal>
#include <cstdio>
#include <optional>

#include "marlwick/ImportFiles.h"
#include "host/ScriptRunner.h"
#include "host/Startup.h"

namespace marlwick::host {
namespace {

class StderrReporter final : public Reporter {
public:
    void status(std::string_view line) override {
        std::fprintf(stderr, "marlwick-host: %.*s\n", static_cast<int>(line.size()), line.data());
    }
    void busy(bool) override {}
};

volatile std::sig_atomic_t g_signal = 0;

extern "C" void noteSignal(int signal) { g_signal = signal; }

class SignalCancel final : public ImportCancel {
public:
    void running(bool on) override {
        if (on) {
            struct sigaction action {};
            action.sa_handler = noteSignal;
            sigemptyset(&action.sa_mask);
            sigaction(SIGINT, &action, &m_oldInt);
            sigaction(SIGTERM, &action, &m_oldTerm);
        } else {
            sigaction(SIGINT, &m_oldInt, nullptr);
            sigaction(SIGTERM, &m_oldTerm, nullptr);
        }
    }
    bool cancelled() override { return g_signal != 0; }

private:
    struct sigaction m_oldInt {};
    struct sigaction m_oldTerm {};
};

}  // namespace

ImportCancel& signalCancel() {
    static SignalCancel cancel;
    return cancel;
}

int cancellingSignal() { return g_signal; }

int runHeadless(Session& session, const Options& options) {
    StderrReporter reporter;
    std::string error;
    // The script is read first: one that cannot be read runs nothing.
    std::optional<std::string> script;
    if (!options.scriptFile.empty()) {
        script = options.scriptFile == "-" ? readStandardInput(error) : importing::readWholeFile(options.scriptFile, error);
        if (!script) {
            std::fprintf(stderr, "marlwick-host: --script %s\n", error.c_str());
            return 1;
        }
    }
    if (!startSession(session, options, reporter, error)) {
        std::fprintf(stderr, "marlwick-host: %s\n", error.c_str());
        return 1;
    }
    if (script) {
        const std::string name = options.scriptFile == "-" ? "stdin" : options.scriptFile;
        if (int status = runScript(session, *script, name, stdout, stderr); status != 0) return status;
    }
    if (!options.outFile.empty()) {
        importing::ImportOutcome outcome = session.importToOutput();
        reporter.status(outcome.message);
        if (!outcome.ok) return 1;
    }
    return 0;
}

}  // namespace marlwick::host
