#include "marlwick/HeadlessHost.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "control/Properties.h"
#include "control/Control.h"
#include "control/TabulonAccess.h"
#include "platform/container/FormStorage.h"
#include "platform/container/HeadlessContainer.h"

namespace marlwick {

namespace {
// Frames remember which host they were presented from: never zero.
std::atomic<uint64_t> nextHostSerial{1};
}  // namespace

struct HeadlessHost::Parts {
    Parts(int32_t width, int32_t height) : container(width, height) {
        container.setChangeListener([this](const GridChanges& changes) { announce(changes); });
    }
    HeadlessContainer container;
    std::unique_ptr<Tabulon> control;
    const uint64_t serial = nextHostSerial++;
    uint64_t presents = 0;
    std::function<void(const GridChanges&)> changeListener;
    std::function<void(int32_t, int32_t)> currentCellListener;

    // The current cell's own listener hears first, then the whole change.
    void announce(const GridChanges& changes) {
        if (changes.currentCell && currentCellListener)
            currentCellListener(control->CurrentLine(), control->CurrentColumn());
        if (changeListener) changeListener(changes);
    }
};

HeadlessHost::HeadlessHost(int32_t width, int32_t height)
    : m_parts(std::make_unique<Parts>(width, height)) {
    // Creation runs the control's initialisation; then the container's order:
    // initialise properties (a new placement), resize, show.
    HeadlessContainer& container = m_parts->container;
    m_parts->control = TabulonAccess::create(container);
    Control& control = TabulonAccess::control(*m_parts->control);
    // The control must be attached before resize and show, whose notifications go to the attached
    // client.
    container.attach(&control);
    control.OnInitProperties();
    container.resize(width, height);
    container.show();
}

HeadlessHost::HeadlessHost(int32_t width, int32_t height, std::string_view storedProperties)
    : m_parts(std::make_unique<Parts>(width, height)) {
    // As a new placement, but the control reads its properties instead of
    // initialising them.
    HeadlessContainer& container = m_parts->container;
    m_parts->control = TabulonAccess::create(container);
    Control& control = TabulonAccess::control(*m_parts->control);
    container.attach(&control);
    control.OnReadProperties(FormStorage::parse(storedProperties));
    container.resize(width, height);
    container.show();
}

HeadlessHost::~HeadlessHost() { close(); }

HeadlessHost::HeadlessHost(HeadlessHost&& other) noexcept = default;

HeadlessHost& HeadlessHost::operator=(HeadlessHost&& other) noexcept {
    if (this != &other) {
        close();
        m_parts = std::move(other.m_parts);
    }
    return *this;
}

void HeadlessHost::close() noexcept {
    if (!m_parts) return;
    m_parts->container.attach(nullptr);
    TabulonAccess::control(*m_parts->control).OnTerminate();
    m_parts.reset();
}

Tabulon& HeadlessHost::control() { return *m_parts->control; }

std::string HeadlessHost::storedProperties() const {
    // A fresh storage for each call, so the text holds only the properties that differ from their
    // defaults now.
    FormStorage storage;
    TabulonAccess::control(*m_parts->control).OnWriteProperties(storage);
    return storage.text();
}

const std::vector<std::string>& HeadlessHost::propertyChanges() const {
    return m_parts->container.changedProperties();
}

void HeadlessHost::setPropertyChangeListener(std::function<void(std::string_view key)> listener) {
    m_parts->container.setPropertyChangeListener(std::move(listener));
}

Cursor HeadlessHost::cursor() const { return m_parts->container.cursor(); }

void HeadlessHost::setCursorListener(std::function<void(Cursor)> listener) {
    m_parts->container.setCursorListener(std::move(listener));
}

void HeadlessHost::setCurrentCellListener(std::function<void(int32_t line, int32_t column)> listener) {
    m_parts->currentCellListener = std::move(listener);
}

void HeadlessHost::setChangeListener(std::function<void(const GridChanges& changes)> listener) {
    m_parts->changeListener = std::move(listener);
}

void HeadlessHost::setPaintListener(std::function<void()> listener) {
    m_parts->container.setPaintListener(std::move(listener));
}

void HeadlessHost::setEventSink(TabulonEvents* sink) { m_parts->container.setEventSink(sink); }

bool HeadlessHost::setNumberLocale(std::string_view localeName) {
    // An empty name skips the lookup and cannot fail. Any other name must be found, and an unknown
    // one returns false with the current number format left in place.
    if (localeName.empty()) {
        m_parts->container.setNumberFormat(NumberFormat::fromLocale(localeName));
        return true;
    }
    auto format = NumberFormat::find(localeName);
    if (!format) return false;
    m_parts->container.setNumberFormat(std::move(*format));
    return true;
}

bool HeadlessHost::setAmbientFont(const StdFont& font) {
    return m_parts->container.setAmbientFont(properties::toFontDesc(font));
}

void HeadlessHost::resize(int32_t width, int32_t height) { m_parts->container.resize(width, height); }
void HeadlessHost::pumpMessages() { m_parts->container.DoEvents(); }

std::optional<int32_t> HeadlessHost::nextWorkMs() const {
    const std::optional<int64_t> ms = m_parts->container.windows().msUntilWork();
    if (!ms) return std::nullopt;
    return static_cast<int32_t>(std::min<int64_t>(*ms, INT32_MAX));
}

Image HeadlessHost::snapshot() const {
    const HeadlessContainer& c = m_parts->container;
    return Image(c.windowSize().width, c.windowSize().height, c.snapshot());
}

bool HeadlessHost::present(Frame& frame) {
    HeadlessContainer& c = m_parts->container;
    const Size size = c.windowSize();
    // A frame can be updated in part only if it took this host's latest present and still has the
    // window's size. With two frames used in turn, the first holds serial 4 when the count is
    // already 5, so it has missed changes and is filled whole.
    const bool whole = frame.m_source != m_parts->serial || frame.m_serial != m_parts->presents ||
                       frame.m_width != size.width || frame.m_height != size.height;
    frame.m_source = m_parts->serial;
    // The count goes up even when nothing changed, which makes every other frame out of date.
    frame.m_serial = ++m_parts->presents;
    if (whole) {
        frame.m_width = size.width;
        frame.m_height = size.height;
        // The buffer must have its full size before the container writes through the raw pointer
        // below.
        frame.m_pixels.resize(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
    }
    frame.m_changed.clear();
    // The container reports edges, the frame keeps position and size: edges 10, 20, 110, 50 become
    // x 10, y 20, width 100, height 30.
    for (const Rect& r : c.present(frame.m_pixels.data(), whole))
        frame.m_changed.push_back({r.left, r.top, r.right - r.left, r.bottom - r.top});
    return !frame.m_changed.empty();
}

// --- Input -----------------------------------------------------------------------

namespace {

// The top-level window's client point of a surface client point.
void toTopLevel(HeadlessContainer& c, float& x, float& y) {
    Point surface;
    Point top;
    WindowSystem& w = c.windows();
    // If either origin cannot be had, the point stays as it was given.
    if (!w.clientOrigin(c.surfaceWindow(), surface) || !w.topLevel() || !w.clientOrigin(*w.topLevel(), top)) return;
    // Both origins are in screen coordinates, so their difference is the surface's offset in the
    // top-level window. With origins 130 and 100, an x of 5 becomes 35.
    x += static_cast<float>(surface.x - top.x);
    y += static_cast<float>(surface.y - top.y);
}

// The character a key gives, or 0 for a key that gives none.
int16_t characterOf(int16_t keyCode, int16_t shift) {
    const bool shifted = (shift & kShiftMask) != 0;
    if (keyCode >= 'A' && keyCode <= 'Z') return shifted ? keyCode : static_cast<int16_t>(keyCode - 'A' + 'a');
    if (keyCode >= '0' && keyCode <= '9' && !shifted) return keyCode;
    switch (keyCode) {
        case kKeyBack: case kKeyTab: case kKeyReturn: case kKeyEscape: case kKeySpace: return keyCode;
        default: return 0;
    }
}

}  // namespace

void HeadlessHost::mouseDown(int16_t button, int16_t shift, float x, float y) {
    toTopLevel(m_parts->container, x, y);
    m_parts->container.windows().postMouseDown(button, shift, x, y);
    pumpMessages();
}

void HeadlessHost::mouseUp(int16_t button, int16_t shift, float x, float y) {
    toTopLevel(m_parts->container, x, y);
    m_parts->container.windows().postMouseUp(button, shift, x, y);
    pumpMessages();
}

void HeadlessHost::mouseMove(int16_t button, int16_t shift, float x, float y) {
    toTopLevel(m_parts->container, x, y);
    m_parts->container.windows().postMouseMove(button, shift, x, y);
    pumpMessages();
}

void HeadlessHost::press(float x, float y) {
    toTopLevel(m_parts->container, x, y);
    WindowSystem& w = m_parts->container.windows();
    // All three messages are queued before the single pump, so they are handled as one sequence.
    w.postMouseDown(kLeftButton, 0, x, y);
    w.postMouseUp(kLeftButton, 0, x, y);
    w.postClick();
    pumpMessages();
}

void HeadlessHost::doubleClick(float x, float y) {
    toTopLevel(m_parts->container, x, y);
    WindowSystem& w = m_parts->container.windows();
    // The second press of a double click arrives as the double-click message, not as another mouse
    // down, and is followed by its own mouse up.
    w.postMouseDown(kLeftButton, 0, x, y);
    w.postMouseUp(kLeftButton, 0, x, y);
    w.postClick();
    w.postDblClick();
    w.postMouseUp(kLeftButton, 0, x, y);
    pumpMessages();
}

void HeadlessHost::click() {
    m_parts->container.windows().postClick();
    pumpMessages();
}

void HeadlessHost::dblClick() {
    m_parts->container.windows().postDblClick();
    pumpMessages();
}

void HeadlessHost::key(int16_t keyCode, int16_t shift) {
    WindowSystem& w = m_parts->container.windows();
    w.postKeyDown(keyCode, shift);
    // A key without a character, such as an arrow, sends only down and up.
    if (const int16_t c = characterOf(keyCode, shift)) w.postKeyPress(c);
    w.postKeyUp(keyCode, shift);
    pumpMessages();
}

void HeadlessHost::keyDown(int16_t keyCode, int16_t shift) {
    m_parts->container.windows().postKeyDown(keyCode, shift);
    pumpMessages();
}

void HeadlessHost::keyPress(int16_t keyAscii) {
    m_parts->container.windows().postKeyPress(keyAscii);
    pumpMessages();
}

void HeadlessHost::keyUp(int16_t keyCode, int16_t shift) {
    m_parts->container.windows().postKeyUp(keyCode, shift);
    pumpMessages();
}

int32_t HeadlessHost::wheel(int32_t rotation, float x, float y) {
    HeadlessContainer& c = m_parts->container;
    const auto sx = static_cast<int32_t>(std::floor(x)) + screenLeft();
    const auto sy = static_cast<int32_t>(std::floor(y)) + screenTop();
    int32_t status = 0;
    Tabulon* grid = m_parts->control.get();
    c.queue().post([grid, rotation, sx, sy, &status] { status = grid->MouseWheel(0, rotation, sx, sy); });
    c.windows().postWheel(rotation);
    pumpMessages();
    return status;
}

void HeadlessHost::scrollLines(int32_t lines) {
    ScrollBar& bar = m_parts->container.VScroll1();
    m_parts->container.queue().post([&bar, lines] {
        // The bar's own keys move it as its arrows do, in range and with its
        // change notification, without taking the focus.
        const int16_t key = lines < 0 ? kKeyUp : kKeyDown;
        // Negative counts go up, positive ones down, and 0 moves nothing. Reachability is tested
        // before each line, because a change notification may alter the bar during the loop.
        for (int32_t i = 0; i < std::abs(lines) && bar.reachable(); ++i) bar.onKeyDown(key, 0);
    });
    pumpMessages();
}

void HeadlessHost::focusAway() {
    m_parts->container.windows().postFocusAway();
    pumpMessages();
}

std::string HeadlessHost::focusedWindow() const {
    const Window* focus = m_parts->container.windows().focus();
    // Focus on the top-level window itself counts as no focused child and gives the same empty
    // name as no focus.
    if (!focus || focus == m_parts->container.windows().topLevel()) return {};
    return focus->name();
}

HeadlessHost::WindowState HeadlessHost::window(std::string_view name) const {
    for (const Window* child : m_parts->container.Controls()) {
        // The first child with the name wins; an unknown name gives a default WindowState.
        if (child->name() != name) continue;
        return {child->Visible(), child->Enabled(), child->Left(), child->Top(), child->Width(), child->Height()};
    }
    return {};
}

int32_t HeadlessHost::screenLeft() const {
    Point origin;
    m_parts->container.windows().clientOrigin(m_parts->container.surfaceWindow(), origin);
    return origin.x;
}

int32_t HeadlessHost::screenTop() const {
    Point origin;
    m_parts->container.windows().clientOrigin(m_parts->container.surfaceWindow(), origin);
    return origin.y;
}

// Defined here because the host's Parts is a complete type only in this file.
HeadlessContainer& TabulonAccess::container(HeadlessHost& host) { return host.m_parts->container; }

}  // namespace marlwick
