// marlwick-host: prepares a tab- or comma-separated file for import, in a
// window or headless (see --help).
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "host/CommandLine.h"
#include "marlwick/ImportFiles.h"
#include "host/Headless.h"
#include "host/Session.h"
#include "host/Startup.h"
#include "host/WindowMode.h"
#include "marlwick/Faults.h"
#include "marlwick/HeadlessHost.h"

namespace {

int run(const marlwick::host::Options& options) {
    using namespace marlwick::host;
    std::string error;
    std::string stored;
    if (!readFormStorage(options.formFile, stored, error)) {
        std::fprintf(stderr, "marlwick-host: %s\n", error.c_str());
        return 1;
    }
    int status = 0;
    if (options.headless || !windowAvailable()) {
        marlwick::HeadlessHost host(options.width, options.height, stored);
        Session session(host, options);
        session.setCancel(&signalCancel());
        session.setStatus([](std::string_view line) {
            std::fprintf(stderr, "marlwick-host: %.*s\n", static_cast<int>(line.size()), line.data());
        });
        status = runHeadless(session, options);
        stored = host.storedProperties();
    } else {
        status = runWindow(options, stored);
    }
    // The import said it was cancelled; the status says by what, as a
    // shell's would for a process the signal ended.
    if (const int signal = cancellingSignal(); signal != 0) return 128 + signal;
    if (status == 0 && !options.formFile.empty() &&
        !marlwick::writeFileAtomically(options.formFile, stored, error)) {
        std::fprintf(stderr, "marlwick-host: --form %s\n", error.c_str());
        return 1;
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
        return 2;
    }
    if (options.help) {
        std::fputs(marlwick::host::helpText().c_str(), stdout);
        return 0;
    }
    try {
        return run(options);
    } catch (const std::exception& e) {
        // Nothing the control does throws; this is running out of memory.
        std::fprintf(stderr, "marlwick-host: %s\n", e.what());
        return 1;
    }
}
