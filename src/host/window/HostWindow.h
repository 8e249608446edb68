#pragma once
// The host's top-level window (SDL2): shows the control's composited pixels
// and turns the person's input into the platform's messages. The host program
// drives it; the control never sees SDL.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "host/HostCommands.h"
#include "marlwick/HeadlessHost.h"

namespace marlwick::host {

struct WindowOptions {
    std::string title = "Marlwick";
    // Each control pixel is shown as zoom x zoom screen pixels; input
    // coordinates are divided back. The control keeps its pixel geometry.
    int zoom = 1;
};

class HostWindow {
public:
    // True when a window can be opened here (a display is there).
    static bool displayAvailable();

    // Opens a window the size of the host's client area times the zoom.
    // Throws std::runtime_error, with SDL's message, when it cannot.
    HostWindow(HeadlessHost& host, WindowOptions options);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    void setTitle(std::string_view title);
    // The busy cursor, for work that runs inside one call (a load).
    void setBusy(bool busy);
    // Shows what changed now, without waiting for the event loop (progress
    // between batches of an import).
    void present();
    // For work that runs inside one call (an import): takes the input that
    // came meanwhile and answers whether the person asked to stop it, with
    // Escape or by closing the window (which then also quits). The rest of
    // that input is dropped, so the control does not change under the work.
    bool cancelRequested();
    // A modal message over the window (the help, an error), its lines
    // wrapped to fit the screen; also written to standard error.
    void showMessage(std::string_view title, std::string_view text);

    // Runs until the window is closed or quit() is called. A key stroke that
    // names a host command (kHostKeys) goes to onCommand instead of the
    // control; closing the window is HostCommand::Quit.
    void run(const std::function<void(HostCommand)>& onCommand);
    void quit();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace marlwick::host
