#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <chrono>

namespace marlwick {
namespace {

enum MouseKind { kDown, kUp, kMove };

int64_t steadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Left and top edges count as inside, right and bottom do not: with left 10 and right 20, x = 10
// and 19.5 hit and 20 misses. Windows that touch therefore never both claim a point.
bool inside(const Rect& r, float x, float y) {
    return static_cast<float>(r.left) <= x && x < static_cast<float>(r.right) && static_cast<float>(r.top) <= y &&
           y < static_cast<float>(r.bottom);
}

}  // namespace

WindowSystem::WindowSystem(MessageQueue& queue, Clock clock)
    : m_queue(queue), m_clock(clock ? std::move(clock) : Clock(steadyMilliseconds)) {}

WindowSystem::~WindowSystem() {
    if (m_top) detach(*m_top);
}

void WindowSystem::setTopLevel(Window& top, Point screen) {
    m_top = &top;
    m_screen = screen;
    top.m_system = this;
    top.m_parent = nullptr;
}

// Attaching a window again to the parent it already has moves it to the top of its siblings, since
// it is erased and then appended.
void WindowSystem::attach(Window& child, Window& parent) {
    if (child.m_parent) {
        auto& siblings = child.m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &child), siblings.end());
    }
    child.m_parent = &parent;
    child.m_system = this;
    parent.m_children.push_back(&child);
}

// Each recursive call erases the child from this window's list, which is what ends the loop below.
void WindowSystem::detach(Window& window) {
    // Children first, so nothing is left pointing at the window or inside it.
    while (!window.m_children.empty()) detach(*window.m_children.back());
    if (window.m_parent) {
        auto& siblings = window.m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &window), siblings.end());
    }
    // The focus is cleared directly, not through setFocus, so no handler runs on a window that may
    // be in the middle of its destruction.
    if (m_focus == &window) m_focus = nullptr;
    if (m_capture == &window) m_capture = nullptr;
    if (m_pressed == &window) m_pressed = nullptr;
    std::erase_if(m_timers, [&](const Timer& t) { return t.window == &window; });
    if (m_top == &window) m_top = nullptr;
    window.m_parent = nullptr;
    window.m_system = nullptr;
}

// Climbs to the top-level window, adding each position and border on the way back. With the screen
// point at x = 100 and a top border of 2, a child at left 10 with border 1 starts at 100 + 2 + 10
// + 1 = 113.
bool WindowSystem::clientOrigin(const Window& window, Point& out) const {
    if (&window == m_top) {
        out = {m_screen.x + window.m_border, m_screen.y + window.m_border};
        return true;
    }
    if (!window.m_parent || window.m_system != this) return false;
    Point parent;
    if (!clientOrigin(*window.m_parent, parent)) return false;
    out = {parent.x + window.Left() + window.m_border, parent.y + window.Top() + window.m_border};
    return true;
}

bool WindowSystem::screenRect(const Window& window, Rect& out) const {
    Point origin;
    if (&window == m_top) {
        origin = m_screen;
    } else {
        if (!window.m_parent || window.m_system != this || !clientOrigin(*window.m_parent, origin)) return false;
        origin = {origin.x + window.Left(), origin.y + window.Top()};
    }
    out = {origin.x, origin.y, origin.x + window.Width(), origin.y + window.Height()};
    return true;
}

void WindowSystem::setFocus(Window* window) {
    if (window == m_focus) return;
    // Null passes, as it clears the focus; a window of another system or one that is not reachable
    // leaves the focus where it was.
    if (window && (window->m_system != this || !window->reachable())) return;
    Window* old = m_focus;
    m_focus = window;
    if (old) old->onFocusLost(window);
    // The onFocusLost handler may have moved the focus again, in which case this window no longer
    // has it and must not be told it does.
    if (window && m_focus == window) window->onFocus();
}

void WindowSystem::windowHidden(Window& window) {
    if (m_capture && window.holds(m_capture)) m_capture = nullptr;
    // Looks for the nearest reachable ancestor because setFocus ignores an unreachable one and
    // would leave the focus on the hidden window. With no such ancestor the focus becomes null.
    if (m_focus && window.holds(m_focus)) {
        Window* next = window.m_parent;
        while (next && !next->reachable()) next = next->m_parent;
        setFocus(next);
    }
}

// --- Routing --------------------------------------------------------------------

Window* WindowSystem::topmostAt(Window& parent, float x, float y, float& localX, float& localY) const {
    // Children are stored bottom to top, so the reverse walk meets the topmost first.
    for (auto it = parent.m_children.rbegin(); it != parent.m_children.rend(); ++it) {
        Window& child = **it;
        // Only visibility is tested: a disabled child still covers what lies beneath it, and
        // deliverMouse then drops the message.
        if (!child.m_visible || !inside(child.m_rect, x, y)) continue;
        const float cx = x - static_cast<float>(child.Left() + child.m_border);
        const float cy = y - static_cast<float>(child.Top() + child.m_border);
        if (Window* inner = topmostAt(child, cx, cy, localX, localY)) return inner;
        localX = cx;
        localY = cy;
        return &child;
    }
    return nullptr;
}

Window* WindowSystem::windowAt(float x, float y, float& localX, float& localY) const {
    if (!m_top || !m_top->m_visible) return nullptr;
    if (Window* w = topmostAt(*m_top, x, y, localX, localY)) return w;
    if (!inside(m_top->clientRect(), x, y)) return nullptr;
    localX = x;
    localY = y;
    return m_top;
}

bool WindowSystem::toLocal(const Window& window, float x, float y, float& localX, float& localY) const {
    Point origin;
    Point top;
    if (!m_top || !clientOrigin(window, origin) || !clientOrigin(*m_top, top)) return false;
    // The screen position cancels out: with client origins at 113 and 102, x = 15 becomes 4. Under
    // capture the result may be negative or beyond the window's size.
    localX = x - static_cast<float>(origin.x - top.x);
    localY = y - static_cast<float>(origin.y - top.y);
    return true;
}

void WindowSystem::deliverMouse(int kind, int16_t button, int16_t shift, float x, float y) {
    float lx = 0;
    float ly = 0;
    Window* target = m_capture;
    if (target) {
        if (!toLocal(*target, x, y, lx, ly)) return;
    } else {
        target = windowAt(x, y, lx, ly);
    }
    if (kind == kUp) {
        // The target was chosen above, so the last release still reaches the capturing window.
        // With buttons 1 and 2 held (3), releasing 1 leaves 2 and keeps the capture; releasing 2
        // leaves 0 and ends it.
        m_buttons = static_cast<int16_t>(m_buttons & ~button);
        if (m_buttons == 0) m_capture = nullptr;
    }
    if (!target || !target->reachable()) return;

    const MouseInput input{button, shift, lx, ly};
    switch (kind) {
        case kDown:
            if (target->takesFocus()) setFocus(target);
            if (!target->reachable()) return;  // its focus handlers hid it
            // Recorded before the handler runs, so that a handler that hides or detaches the
            // window can clear them; set afterwards, they would point at it again.
            m_capture = target;
            m_pressed = target;
            m_lastPress = {button, shift, x, y};
            m_buttons = static_cast<int16_t>(m_buttons | button);
            target->onMouseDown(input);
            break;
        case kUp: target->onMouseUp(input); break;
        default: target->onMouseMove(input); break;
    }
}

void WindowSystem::postMouseDown(int16_t button, int16_t shift, float x, float y) {
    m_queue.post([=, this] { deliverMouse(kDown, button, shift, x, y); });
}

void WindowSystem::postMouseUp(int16_t button, int16_t shift, float x, float y) {
    m_queue.post([=, this] { deliverMouse(kUp, button, shift, x, y); });
}

void WindowSystem::postMouseMove(int16_t buttons, int16_t shift, float x, float y) {
    m_queue.post([=, this] { deliverMouse(kMove, buttons, shift, x, y); });
}

void WindowSystem::postClick() {
    m_queue.post([this] {
        // A release does not clear m_pressed, so a click posted after it still finds its window.
        if (m_pressed && m_pressed->reachable()) m_pressed->onClick();
    });
}

void WindowSystem::postDblClick() {
    m_queue.post([this] {
        if (!m_pressed || !m_pressed->reachable()) return;
        if (m_pressed->takesDoubleClicks()) m_pressed->onDblClick();
        else deliverMouse(kDown, m_lastPress.button, m_lastPress.shift, m_lastPress.x, m_lastPress.y);
    });
}

void WindowSystem::postKeyDown(int16_t keyCode, int16_t shift) {
    m_queue.post([=, this] {
        if (m_focus && m_focus->reachable()) m_focus->onKeyDown(keyCode, shift);
    });
}

void WindowSystem::postKeyPress(int16_t keyAscii) {
    m_queue.post([=, this] {
        // The handler takes the key by reference and gets this local copy; what it writes there
        // goes no further.
        int16_t key = keyAscii;
        if (m_focus && m_focus->reachable()) m_focus->onKeyPress(key);
    });
}

void WindowSystem::postKeyUp(int16_t keyCode, int16_t shift) {
    m_queue.post([=, this] {
        if (m_focus && m_focus->reachable()) m_focus->onKeyUp(keyCode, shift);
    });
}

void WindowSystem::postWheel(int32_t rotation) {
    m_queue.post([=, this] {
        if (m_focus && m_focus->reachable()) m_focus->onWheel(rotation);
    });
}

void WindowSystem::postFocusAway() {
    m_queue.post([this] { setFocus(nullptr); });
}

// --- Timers ---------------------------------------------------------------------

int64_t WindowSystem::now() const { return m_clock(); }

void WindowSystem::setClock(Clock clock) { m_clock = clock ? std::move(clock) : Clock(steadyMilliseconds); }

std::optional<int64_t> WindowSystem::msUntilWork() const {
    if (!m_queue.empty()) return 0;
    if (m_timers.empty()) return std::nullopt;
    int64_t due = m_timers.front().due;
    for (const Timer& timer : m_timers) due = std::min(due, timer.due);
    return std::max<int64_t>(due - now(), 0);
}

void WindowSystem::setTimer(Window& window, int32_t id, int32_t intervalMs) {
    // Keeps one entry per window and id.
    killTimer(window, id);
    const int32_t interval = std::max(intervalMs, 1);
    m_timers.push_back({&window, id, interval, now() + interval});
}

void WindowSystem::killTimer(Window& window, int32_t id) {
    std::erase_if(m_timers, [&](const Timer& t) { return t.window == &window && t.id == id; });
}

void WindowSystem::runTimers() {
    if (m_timers.empty()) return;
    const int64_t t = now();
    // A handler may set or kill timers: take the due ones first, then find
    // each again before calling it.
    std::vector<std::pair<Window*, int32_t>> due;
    for (Timer& timer : m_timers) {
        if (timer.due > t) continue;
        // Counted from this pass, so missed intervals are not made up: due at 1000 with interval
        // 100, a pass at 1350 fires once and sets 1450.
        timer.due = t + timer.interval;
        due.emplace_back(timer.window, timer.id);
    }
    for (const auto& entry : due) {
        Window* const window = entry.first;
        const int32_t id = entry.second;
        // Compares the pointer without following it, since an earlier handler may have destroyed
        // the window; detach has then erased its timers.
        const bool alive = std::any_of(m_timers.begin(), m_timers.end(),
                                       [&](const Timer& timer) { return timer.window == window && timer.id == id; });
        if (alive) window->onTimer(id);
    }
}

void WindowSystem::pump() {
    runTimers();
    m_queue.pump();
}

}  // namespace marlwick
