#include "marlwick/HeadlessHost.h"

#include "control/TabulonAccess.h"
#include "platform/container/FormStorage.h"
#include "platform/container/HeadlessContainer.h"

namespace marlwick {

struct HeadlessHost::Parts {
    Parts(int32_t width, int32_t height) : container(width, height) {}
    HeadlessContainer container;
    std::unique_ptr<Tabulon> control;
};

HeadlessHost::HeadlessHost(int32_t width, int32_t height)
    : m_parts(std::make_unique<Parts>(width, height)) {
    // Creation runs the control's initialisation; then the container's order:
    // initialise properties (a new placement), resize, show.
    HeadlessContainer& container = m_parts->container;
    m_parts->control = TabulonAccess::create(container);
    Control& control = TabulonAccess::control(*m_parts->control);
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

HeadlessHost::~HeadlessHost() {
    m_parts->container.attach(nullptr);
    TabulonAccess::control(*m_parts->control).OnTerminate();
}

Tabulon& HeadlessHost::control() { return *m_parts->control; }

std::string HeadlessHost::storedProperties() const {
    FormStorage storage;
    TabulonAccess::control(*m_parts->control).OnWriteProperties(storage);
    return storage.text();
}

const std::vector<std::string>& HeadlessHost::propertyChanges() const {
    return m_parts->container.changedProperties();
}

void HeadlessHost::setEventSink(TabulonEvents* sink) { m_parts->container.setEventSink(sink); }

void HeadlessHost::setNumberLocale(std::string_view localeName) {
    m_parts->container.setNumberFormat(NumberFormat::fromLocale(localeName));
}

void HeadlessHost::resize(int32_t width, int32_t height) { m_parts->container.resize(width, height); }
void HeadlessHost::pumpMessages() { m_parts->container.DoEvents(); }

Image HeadlessHost::snapshot() const {
    const PixelBuffer shown = m_parts->container.snapshot();
    const auto pixels = shown.pixels();
    return Image(shown.width(), shown.height(), std::vector<uint32_t>(pixels.begin(), pixels.end()));
}

HeadlessContainer& TabulonAccess::container(HeadlessHost& host) { return host.m_parts->container; }

}  // namespace marlwick
