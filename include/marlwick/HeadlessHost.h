#pragma once
// A host without a display: a container with a control surface of the given
// client size and a Tabulon on it, created, initialised and shown in the
// order a windowed container uses.
#include <cstdint>
#include <memory>
#include <string_view>

#include "marlwick/Events.h"
#include "marlwick/Image.h"
#include "marlwick/Tabulon.h"

namespace marlwick {

class HeadlessHost {
public:
    HeadlessHost(int32_t width, int32_t height);
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    Tabulon& control();

    // Receives the control's events; nullptr for none.
    void setEventSink(TabulonEvents* sink);
    // Reads amounts with the separators of this locale ("" = the environment's).
    void setNumberLocale(std::string_view localeName);
    // Changes the client size, as a person resizing the window would.
    void resize(int32_t width, int32_t height);
    // Runs the pending window messages.
    void pumpMessages();
    // The control surface as shown: its pixels with the visible child windows
    // (scroll bars, drop-down lists) over them.
    Image snapshot() const;

private:
    friend class TabulonAccess;
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

}  // namespace marlwick
