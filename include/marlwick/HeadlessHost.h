#pragma once
// A host without a display: a container with a control surface of the given
// client size and a Tabulon on it, created, initialised and shown in the
// order a windowed container uses.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "marlwick/Events.h"
#include "marlwick/Image.h"
#include "marlwick/Tabulon.h"

namespace marlwick {

class HeadlessHost {
public:
    HeadlessHost(int32_t width, int32_t height);
    // A saved placement: the control reads its properties from
    // `storedProperties` (text as storedProperties() gives it; what cannot be
    // read keeps its default) instead of initialising them, then the host
    // resizes and shows it. With a border (BorderStyle 1) the sizes given
    // here and to resize are the window's: the client area lies inside the
    // border, and snapshot() shows the whole window, border included.
    HeadlessHost(int32_t width, int32_t height, std::string_view storedProperties);
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    Tabulon& control();

    // The control's properties as the host saves them: the form-storage text
    // (see README.md), values equal to their defaults left out.
    std::string storedProperties() const;
    // The storage keys the control reported changed, in order.
    const std::vector<std::string>& propertyChanges() const;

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
