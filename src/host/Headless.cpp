#include "host/Headless.h"

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "marlwick/ImportFiles.h"
#include "marlwick/PathText.h"
#include "host/ExitStatus.h"
#include "host/ImportWords.h"
#include "host/ScriptRunner.h"
#include "host/Startup.h"

namespace marlwick::host {
namespace {

class StderrReporter final : public Reporter {
public:
    void status(std::string_view line) override {
        // A string_view need not end in a NUL, so its length goes along as the precision, which
        // printf takes as an int.
        std::fprintf(stderr, "marlwick-host: %.*s\n", static_cast<int>(line.size()), line.data());
    }
    void busy(bool) override {}
};

// While an import runs: 0, the signal that cancelled it, or kCommitting
// once its commit has begun. One atomic word, so a signal handled on any
// thread either cancels before the commit or comes too late, never both.
constexpr int kCommitting = -1;
std::atomic<int> g_state{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free word");

extern "C" void noteSignal(int signal) {
    // Only the first: a second signal, or one during the commit, changes nothing.
    int expected = 0;
    g_state.compare_exchange_strong(expected, signal);
}

// MARLWICK_RAISE_AT_COMMIT=MOMENT:SIGNAL (before or during; INT or TERM)
// raises the signal on the importing thread at that moment of the commit,
// so the tests reach it exactly: "before" still cancels, "during" is too late.
void raiseForTest(std::string_view moment) {
    const char* asked = std::getenv("MARLWICK_RAISE_AT_COMMIT");
    if (!asked) return;
    const std::string_view setting(asked);
    const std::size_t colon = setting.find(':');
    if (colon == std::string_view::npos || setting.substr(0, colon) != moment) return;
    const std::string_view name = setting.substr(colon + 1);
    const int signal = name == "INT" ? SIGINT : name == "TERM" ? SIGTERM : 0;
    if (signal == 0) return;
    std::fprintf(stderr, "marlwick-host: MARLWICK_RAISE_AT_COMMIT: SIG%.*s %.*s the commit\n",
                 static_cast<int>(name.size()), name.data(), static_cast<int>(moment.size()), moment.data());
    std::raise(signal);
}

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
            // A signal that came during the commit is dropped: the import
            // was done, and says so.
            int committing = kCommitting;
            g_state.compare_exchange_strong(committing, 0);
        }
    }
    bool cancelled() override { return g_state.load() > 0; }
    void committing() override {
        raiseForTest("before");
        int expected = 0;
        g_state.compare_exchange_strong(expected, kCommitting);
        raiseForTest("during");
    }

private:
    struct sigaction m_oldInt {};
    struct sigaction m_oldTerm {};
};

}  // namespace

ImportCancel& signalCancel() {
    static SignalCancel cancel;
    return cancel;
}

int cancellingSignal() { return std::max(g_state.load(), 0); }

int runHeadless(Session& session, const Options& options) {
    StderrReporter reporter;
    std::string error;
    // The script is read first: one that cannot be read runs nothing.
    std::optional<std::string> script;
    if (!options.scriptFile.empty()) {
        script = options.scriptFile == "-" ? readStandardInput(error) : importing::readWholeFile(options.scriptFile, error);
        if (!script) {
            std::fprintf(stderr, "marlwick-host: --script %s\n", error.c_str());
            return kExitFailed;
        }
    }
    if (!startSession(session, options, reporter, error)) {
        std::fprintf(stderr, "marlwick-host: %s\n", error.c_str());
        return kExitFailed;
    }
    if (script) {
        const std::string name = options.scriptFile == "-" ? "stdin" : shownPath(options.scriptFile);
        if (int status = runScript(session, *script, name, stdout, stderr); status != 0) return status;
    }
    if (!options.outFile.empty()) {
        importing::ImportOutcome outcome = session.importToOutput();
        reporter.status(withOptionWords(outcome, session.outputFile()));
        if (!outcome.ok) return kExitFailed;
        if (outcome.mappingsFailed) return kExitSideFileFailed;
    }
    return kExitDone;
}

}  // namespace marlwick::host
