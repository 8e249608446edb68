#include "marlwick/HeadlessHost.h"

#include "control/Control.h"
#include "platform/container/HeadlessContainer.h"

namespace marlwick {

HeadlessHost::HeadlessHost(int32_t width, int32_t height)
    : m_container(std::make_unique<HeadlessContainer>(width, height)) {
    // Creation runs the control's initialisation; then the container's order:
    // initialise properties (a new placement), resize, show.
    m_control = std::make_unique<Tabulon>(*m_container);
    m_container->attach(&m_control->internals());
    m_control->internals().OnInitProperties();
    m_container->resize(width, height);
    m_container->show();
}

HeadlessHost::~HeadlessHost() {
    m_container->attach(nullptr);
    m_control->internals().OnTerminate();
}

void HeadlessHost::setEventSink(TabulonEvents* sink) { m_container->setEventSink(sink); }

void HeadlessHost::setNumberLocale(std::string_view localeName) {
    m_container->setNumberFormat(NumberFormat::fromLocale(localeName));
}

void HeadlessHost::resize(int32_t width, int32_t height) { m_container->resize(width, height); }
void HeadlessHost::pumpMessages() { m_container->DoEvents(); }

Image HeadlessHost::snapshot() const {
    const PixelBuffer shown = m_container->snapshot();
    const auto pixels = shown.pixels();
    return Image(shown.width(), shown.height(), std::vector<uint32_t>(pixels.begin(), pixels.end()));
}

}  // namespace marlwick
