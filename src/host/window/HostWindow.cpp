// The window's loop: SDL events become the host's input calls, then what the
// platform drew since the last frame is copied into a streaming texture (only
// the changed rectangles) and the texture is shown, scaled by the zoom.
#include "host/window/HostWindow.h"

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/MessageText.h"
#include "host/window/KeyMap.h"
#include "marlwick/Frame.h"
#include "marlwick/Input.h"

namespace marlwick::host {
namespace {

// Wheel notches as the platform counts them, and the grid's lines a notch.
constexpr int32_t kWheelDelta = 120;
constexpr int32_t kLinesPerNotch = 3;
// How long the loop sleeps when no event came before it runs the platform's
// timers (a held scroll arrow repeats every 50 ms).
constexpr int kIdleWaitMs = 10;
// A message box's lines: at most this many characters, and fewer on a screen
// narrower than that many of the widest characters its font has, with room
// for its frame and margins.
constexpr int kMessageColumns = 100;
constexpr int kMessageCharacterWidth = 10;
constexpr int kMessageMargin = 80;

int16_t buttonOf(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return kLeftButton;
        case SDL_BUTTON_RIGHT: return kRightButton;
        case SDL_BUTTON_MIDDLE: return kMiddleButton;
        default: return 0;
    }
}

int16_t buttonsOf(uint32_t state) {
    int16_t held = 0;
    if (state & SDL_BUTTON_LMASK) held |= kLeftButton;
    if (state & SDL_BUTTON_RMASK) held |= kRightButton;
    if (state & SDL_BUTTON_MMASK) held |= kMiddleButton;
    return held;
}

std::runtime_error sdlError(const char* what) { return std::runtime_error(std::string(what) + ": " + SDL_GetError()); }

// The steady clock every process shares, for the first-frame log.
long long monotonicNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

}  // namespace

struct HostWindow::Impl {
    HeadlessHost& host;
    WindowOptions options;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_Cursor* busyCursor = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
    Frame frame;
    bool running = false;
    // The software renderer draws into the window's own surface, which keeps
    // what it was given: a frame then copies only the changed rectangles.
    bool keepsPicture = false;
    // The window lost what it showed (uncovered, or its surface made anew by
    // a resize): the next frame is drawn whole.
    bool lostPicture = false;
    bool firstFrameLogged = false;
    // A key stroke that was a host command: its release and text are not
    // the control's either.
    SDL_Keycode swallowedKey = SDLK_UNKNOWN;

    Impl(HeadlessHost& h, WindowOptions o) : host(h), options(std::move(o)) {
        if (options.zoom < 1) options.zoom = 1;
    }

    int32_t border() { return host.control().BorderStyle() == 1 ? 1 : 0; }

    // A window point as the surface's client point.
    float toClient(int screen) const { return static_cast<float>(screen) / static_cast<float>(options.zoom); }
    float clientX(int x) { return toClient(x) - static_cast<float>(border()); }
    float clientY(int y) { return toClient(y) - static_cast<float>(border()); }

    void ensureTexture() {
        if (texture && textureWidth == frame.width() && textureHeight == frame.height()) return;
        if (texture) SDL_DestroyTexture(texture);
        texture = nullptr;
        textureWidth = frame.width();
        textureHeight = frame.height();
        if (textureWidth < 1 || textureHeight < 1) return;
        // 0x00RRGGBB in a 32-bit word: the platform's own pixel layout.
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, textureWidth,
                                    textureHeight);
        if (!texture) throw sdlError("SDL_CreateTexture");
    }

    // Hands SDL what changed; true when the texture changed, `whole` when
    // all of it did.
    bool updateTexture(bool& whole) {
        const bool changed = host.present(frame);
        whole = !texture || textureWidth != frame.width() || textureHeight != frame.height();
        ensureTexture();
        if (!texture) return changed;
        if (whole) {
            SDL_UpdateTexture(texture, nullptr, frame.data(), frame.width() * 4);
            return true;
        }
        for (const PixelRect& r : frame.changed()) {
            const SDL_Rect area{r.left, r.top, r.width, r.height};
            const uint32_t* first = frame.data() + static_cast<std::size_t>(r.top) * frame.width() + r.left;
            SDL_UpdateTexture(texture, &area, first, frame.width() * 4);
        }
        return changed;
    }

    void show(bool force) {
        force = force || lostPicture;
        lostPicture = false;
        bool whole = false;
        if (!updateTexture(whole) && !force) return;
        const int zoom = options.zoom;
        if (texture && keepsPicture && !whole && !force) {
            for (const PixelRect& r : frame.changed()) {
                const SDL_Rect from{r.left, r.top, r.width, r.height};
                const SDL_Rect to{r.left * zoom, r.top * zoom, r.width * zoom, r.height * zoom};
                SDL_RenderCopy(renderer, texture, &from, &to);
            }
        } else {
            // A window larger than the picture (a resize not yet taken in
            // whole zoomed pixels) shows the host's grey beyond it.
            SDL_RenderClear(renderer);
            if (texture) {
                const SDL_Rect to{0, 0, textureWidth * zoom, textureHeight * zoom};
                SDL_RenderCopy(renderer, texture, nullptr, &to);
            }
        }
        SDL_RenderPresent(renderer);
        if (!firstFrameLogged) logFirstFrame();
    }

    // For a harness that measures the start: the steady clock's reading at
    // the first frame shown, appended to the file the variable names.
    void logFirstFrame() {
        firstFrameLogged = true;
        const char* path = std::getenv("MARLWICK_FIRST_FRAME_LOG");
        if (!path || !*path) return;
        if (std::FILE* out = std::fopen(path, "a")) {
            std::fprintf(out, "first-frame %lld\n", monotonicNanoseconds());
            std::fclose(out);
        }
    }

    void onWheel(const SDL_MouseWheelEvent& wheel) {
        if (wheel.y == 0) return;
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        const float cx = clientX(x);
        const float cy = clientY(y);
        host.wheel(wheel.y * kWheelDelta, cx, cy);
        // The control's wheel handling only reaches its lists; the grid itself
        // scrolls by the host's choice, unless a list is under the pointer or
        // has the focus (the wheel is the list's then).
        const std::string focused = host.focusedWindow();
        if (focused == "List1" || focused == "List2" || overOpenList(cx, cy)) return;
        host.scrollLines(-wheel.y * kLinesPerNotch);
    }

    bool overOpenList(float x, float y) {
        for (const char* name : {"List1", "List2"}) {
            const HeadlessHost::WindowState w = host.window(name);
            if (w.visible && x >= static_cast<float>(w.left) && y >= static_cast<float>(w.top) &&
                x < static_cast<float>(w.left + w.width) && y < static_cast<float>(w.top + w.height))
                return true;
        }
        return false;
    }

    void onKeyDown(const SDL_KeyboardEvent& key, const std::function<void(HostCommand)>& onCommand) {
        if (const auto command = hostCommandOf(key.keysym.sym, key.keysym.mod)) {
            swallowedKey = key.keysym.sym;
            if (!key.repeat) onCommand(*command);
            return;
        }
        const auto code = virtualKeyOf(key.keysym.sym);
        if (!code) return;
        host.keyDown(*code, shiftOf(key.keysym.mod));
        // Printable characters arrive as text input, after this event.
        if (const int16_t c = controlCharacterOf(key.keysym.sym)) host.keyPress(c);
    }

    void onKeyUp(const SDL_KeyboardEvent& key) {
        if (key.keysym.sym == swallowedKey) {
            swallowedKey = SDLK_UNKNOWN;
            return;
        }
        if (const auto code = virtualKeyOf(key.keysym.sym)) host.keyUp(*code, shiftOf(key.keysym.mod));
    }

    void onText(const SDL_TextInputEvent& text) {
        if (swallowedKey != SDLK_UNKNOWN) return;
        // One key press a character: ASCII as it is, a two-byte UTF-8
        // sequence (Latin-1) as its code; longer ones give the control nothing.
        const auto* s = reinterpret_cast<const unsigned char*>(text.text);
        for (std::size_t i = 0; s[i];) {
            if (s[i] < 0x80) {
                host.keyPress(static_cast<int16_t>(s[i]));
                ++i;
            } else if ((s[i] & 0xE0) == 0xC0 && s[i + 1]) {
                const int code = ((s[i] & 0x1F) << 6) | (s[i + 1] & 0x3F);
                if (code < 0x100) host.keyPress(static_cast<int16_t>(code));
                i += 2;
            } else {
                ++i;
                while (s[i] && (s[i] & 0xC0) == 0x80) ++i;
            }
        }
    }

    void onMouseButton(const SDL_MouseButtonEvent& b, bool down) {
        const int16_t button = buttonOf(b.button);
        if (button == 0) return;
        const int16_t shift = shiftOf(static_cast<uint16_t>(SDL_GetModState()));
        const float x = clientX(b.x);
        const float y = clientY(b.y);
        // The second press of a double click is the double click itself; the
        // click comes after the release of a first press.
        const bool second = button == kLeftButton && b.clicks >= 2 && b.clicks % 2 == 0;
        if (down) {
            if (second) host.dblClick();
            else host.mouseDown(button, shift, x, y);
            return;
        }
        host.mouseUp(button, shift, x, y);
        if (button == kLeftButton && !second) host.click();
    }

    void onWindowEvent(const SDL_WindowEvent& w, const std::function<void(HostCommand)>& onCommand) {
        switch (w.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                host.resize(w.data1 / options.zoom, w.data2 / options.zoom);
                lostPicture = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // A command key held while the focus went: its release goes elsewhere.
                swallowedKey = SDLK_UNKNOWN;
                host.focusAway();
                break;
            case SDL_WINDOWEVENT_CLOSE: onCommand(HostCommand::Quit); break;
            case SDL_WINDOWEVENT_EXPOSED: lostPicture = true; break;
            default: break;
        }
    }

    void handle(const SDL_Event& e, const std::function<void(HostCommand)>& onCommand) {
        switch (e.type) {
            case SDL_QUIT: onCommand(HostCommand::Quit); break;
            case SDL_WINDOWEVENT: onWindowEvent(e.window, onCommand); break;
            case SDL_KEYDOWN: onKeyDown(e.key, onCommand); break;
            case SDL_KEYUP: onKeyUp(e.key); break;
            case SDL_TEXTINPUT: onText(e.text); break;
            case SDL_MOUSEBUTTONDOWN: onMouseButton(e.button, true); break;
            case SDL_MOUSEBUTTONUP: onMouseButton(e.button, false); break;
            case SDL_MOUSEMOTION:
                host.mouseMove(buttonsOf(e.motion.state), shiftOf(static_cast<uint16_t>(SDL_GetModState())),
                               clientX(e.motion.x), clientY(e.motion.y));
                break;
            case SDL_MOUSEWHEEL: onWheel(e.wheel); break;
            default: break;
        }
    }
};

bool HostWindow::displayAvailable() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool driverAsked = asked && *asked;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!driverAsked && !(x11 && *x11) && !(wayland && *wayland)) return false;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        // Left up when it succeeds: the window that follows would only start
        // it again, which costs tens of milliseconds of the program's start.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    }
    // Without a display SDL may still start a driver a person cannot see
    // (the console's, or an off-screen one): a window there would wait for
    // input that never comes. A driver named in the environment is taken
    // as asked.
    if (driverAsked) return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view name = driver ? driver : "";
    if (name == "x11" || name == "wayland") return true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
}

HostWindow::HostWindow(HeadlessHost& host, WindowOptions options)
    : m_impl(std::make_unique<Impl>(host, std::move(options))) {
    Impl& w = *m_impl;
    // Pixels are scaled by whole numbers: nearest, never smoothed.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // A double click is two presses in nearly one place, as desktops count
    // it: SDL's own 32 pixels would make a press on an item of a list just
    // opened the second half of the press that opened it.
    SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, std::to_string(4 * w.options.zoom).c_str());
    // The software renderer, straight onto the window's surface, unless the
    // environment asks otherwise (SDL_RENDER_DRIVER, SDL_FRAMEBUFFER_ACCELERATION):
    // a picture that changes by rectangles needs no GPU, and a GL context
    // costs about 100 ms of the start where this costs 5; its pixels are
    // exactly the frame's.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw sdlError("SDL_Init");
    host.present(w.frame);
    const int zoom = w.options.zoom;
    w.window = SDL_CreateWindow(w.options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(w.frame.width(), 1) * zoom, std::max(w.frame.height(), 1) * zoom,
                                SDL_WINDOW_RESIZABLE);
    if (!w.window) {
        const std::runtime_error error = sdlError("SDL_CreateWindow");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw error;
    }
    w.renderer = SDL_CreateRenderer(w.window, -1, 0);
    if (!w.renderer) {
        const std::runtime_error error = sdlError("SDL_CreateRenderer");
        SDL_DestroyWindow(w.window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw error;
    }
    SDL_SetRenderDrawColor(w.renderer, 128, 128, 128, 255);
    SDL_RendererInfo info{};
    w.keepsPicture = SDL_GetRendererInfo(w.renderer, &info) == 0 && info.name && std::string(info.name) == "software";
    // The frame just taken is the whole picture; the texture gets it first.
    w.ensureTexture();
    if (w.texture) SDL_UpdateTexture(w.texture, nullptr, w.frame.data(), w.frame.width() * 4);
    SDL_StartTextInput();
}

HostWindow::~HostWindow() {
    Impl& w = *m_impl;
    SDL_StopTextInput();
    if (w.busyCursor) SDL_FreeCursor(w.busyCursor);
    if (w.texture) SDL_DestroyTexture(w.texture);
    SDL_DestroyRenderer(w.renderer);
    SDL_DestroyWindow(w.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void HostWindow::setTitle(std::string_view title) {
    m_impl->options.title = std::string(title);
    SDL_SetWindowTitle(m_impl->window, m_impl->options.title.c_str());
}

void HostWindow::setBusy(bool busy) {
    Impl& w = *m_impl;
    if (busy && !w.busyCursor) w.busyCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
    SDL_SetCursor(busy && w.busyCursor ? w.busyCursor : SDL_GetDefaultCursor());
    // The work that follows runs before the loop looks again: let the
    // display see the cursor now.
    SDL_PumpEvents();
}

void HostWindow::present() { m_impl->show(false); }

bool HostWindow::cancelRequested() {
    Impl& w = *m_impl;
    bool cancel = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        const bool closed = e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE);
        if (closed) w.running = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) w.lostPicture = true;
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) {
            // Its release and text are not the control's either.
            w.swallowedKey = SDLK_ESCAPE;
            cancel = true;
        }
        // The command key that started the work, let go meanwhile.
        if (e.type == SDL_KEYUP && e.key.keysym.sym == w.swallowedKey) w.swallowedKey = SDLK_UNKNOWN;
        cancel = cancel || closed;
    }
    return cancel;
}

void HostWindow::showMessage(std::string_view title, std::string_view text) {
    const std::string t(title);
    // Standard error keeps what the box shows after it is closed, and says
    // it where no box can be shown.
    std::fprintf(stderr, "marlwick-host: %s: %.*s\n", t.c_str(), static_cast<int>(text.size()), text.data());
    // The box is as wide as its longest line and is not wrapped for us: the
    // lines are made to fit the screen the window is on, at most
    // kMessageColumns wide for reading.
    SDL_Rect screen{0, 0, 0, 0};
    const int display = SDL_GetWindowDisplayIndex(m_impl->window);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &screen) != 0) screen.w = 640;
    const int columns = std::clamp((screen.w - kMessageMargin) / kMessageCharacterWidth, 20, kMessageColumns);
    const std::string m = wrapped(text, static_cast<std::size_t>(columns));
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, t.c_str(), m.c_str(), m_impl->window);
}

void HostWindow::run(const std::function<void(HostCommand)>& onCommand) {
    Impl& w = *m_impl;
    w.running = true;
    w.show(true);
    while (w.running) {
        // Polled, never waited for: SDL's wait wakes itself by sending an
        // event to the window from a second X connection, and one still
        // under way as the window closes is an X error that ends the
        // program (seen on a busy two-core machine). A wait of our own
        // between polls costs at most that wait in latency.
        SDL_Event e;
        bool any = false;
        while (w.running && SDL_PollEvent(&e)) {
            any = true;
            w.handle(e, onCommand);
        }
        if (!any) SDL_Delay(kIdleWaitMs);
        // Timers (a held arrow's repeat) and anything posted meanwhile.
        w.host.pumpMessages();
        if (w.running) w.show(false);
    }
}

void HostWindow::quit() { m_impl->running = false; }

}  // namespace marlwick::host
