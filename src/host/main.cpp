// marlwick-host: prepares a tab- or comma-separated file for import, in a
// window or headless (see --help).
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "host/CommandLine.h"
#include "host/ExitStatus.h"
#include "marlwick/ImportFiles.h"
#include "host/Headless.h"
#include "host/Session.h"
#include "host/Startup.h"
#include "host/WindowMode.h"
#include "marlwick/Faults.h"
#include "marlwick/HeadlessHost.h"

namespace {

using namespace marlwick::host;

// The form storage could not be written at exit: everything else was done,
// every import's records included, and the line says so.
std::string formNotSaved(const std::string& error, const std::vector<std::string>& imported) {
    std::string line = "--form " + error + "; the grid's appearance was not saved";
    for (std::size_t i = 0; i < imported.size(); ++i)
        line += (i ? "; " : ", but the records were written: ") + imported[i];
    return line;
}

int run(const Options& options) {
    std::string error;
    std::string stored;
    // A form file refused at start is left as it is: never written at exit.
    const bool formRead = readFormStorage(options.formFile, stored, error);
    const bool headless = options.headless || !windowAvailable();
    if (headless && options.file.empty() && options.scriptFile.empty()) {
        std::fprintf(stderr, "marlwick-host: %.*s\n", static_cast<int>(kNoFileGiven.size()), kNoFileGiven.data());
        return kExitCommandLine;
    }
    if (!formRead && headless) {
        std::fprintf(stderr, "marlwick-host: %s\n", error.c_str());
        return kExitFailed;
    }
    int status = kExitDone;
    std::vector<std::string> imported;
    if (headless) {
        marlwick::HeadlessHost host(options.width, options.height, stored);
        Session session(host, options);
        session.setCancel(&signalCancel());
        session.setStatus([](std::string_view line) {
            std::fprintf(stderr, "marlwick-host: %.*s\n", static_cast<int>(line.size()), line.data());
        });
        status = runHeadless(session, options);
        stored = host.storedProperties();
        imported = session.imported();
    } else {
        WindowRun window;
        window.storedProperties = stored;
        if (!formRead) window.formError = error;
        status = runWindow(options, window);
        stored = std::move(window.storedProperties);
        imported = std::move(window.imported);
    }
    // The import said it was cancelled; the status says by what, as a
    // shell's would for a process the signal ended.
    if (const int signal = cancellingSignal(); signal != 0) return 128 + signal;
    const bool done = status == kExitDone || status == kExitSideFileFailed;
    if (done && formRead && !options.formFile.empty() && !marlwick::writeFileAtomically(options.formFile, stored, error)) {
        std::fprintf(stderr, "marlwick-host: %s\n", formNotSaved(error, imported).c_str());
        return kExitSideFileFailed;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
#ifndef NDEBUG
    // A debug build shows every fault the control went on past.
    marlwick::setFaultListener([](const marlwick::FaultReport& fault) {
        std::fprintf(stderr, "marlwick-host: fault: %s\n", marlwick::describeFault(fault).c_str());
    });
#endif
    std::vector<std::string_view> args(argv + 1, argv + argc);
    marlwick::host::Options options;
    if (std::string error; !marlwick::host::parseCommandLine(args, options, error)) {
        std::fprintf(stderr, "marlwick-host: %s\n", error.c_str());
        return kExitCommandLine;
    }
    if (options.help) {
        std::fputs(marlwick::host::helpText().c_str(), stdout);
        return kExitDone;
    }
    try {
        return run(options);
    } catch (const std::exception& e) {
        // Nothing the control does throws; this is running out of memory.
        std::fprintf(stderr, "marlwick-host: %s\n", e.what());
        return kExitFailed;
    }
}
