/*
 * Turns each event into one line of text, name first and arguments after it, so a test can compare
 * a whole exchange with plain strings. Handlers receive their arguments by reference but only read
 * them, so logging leaves the sender's values as they were.
 */
#pragma once
// A host's event sink that writes down every event with its arguments, in
// the order they came.
#include <cstdio>
#include <string>
#include <vector>

#include "marlwick/Events.h"

namespace marlwick::test {

class EventLog : public TabulonEvents {
public:
    std::vector<std::string> seen;

    void Click() override { seen.push_back("Click"); }
    void DblClick() override { seen.push_back("DblClick"); }
    void KeyDown(int16_t& keyCode, int16_t& shift) override { key("KeyDown", keyCode, shift); }
    void KeyPress(int16_t& keyAscii) override { seen.push_back("KeyPress " + std::to_string(keyAscii)); }
    void KeyUp(int16_t& keyCode, int16_t& shift) override { key("KeyUp", keyCode, shift); }
    void MouseDown(int16_t& b, int16_t& s, float& x, float& y) override { mouse("MouseDown", b, s, x, y); }
    void MouseMove(int16_t& b, int16_t& s, float& x, float& y) override { mouse("MouseMove", b, s, x, y); }
    void MouseUp(int16_t& b, int16_t& s, float& x, float& y) override { mouse("MouseUp", b, s, x, y); }

    // The events whose text starts with `prefix`.
    std::vector<std::string> only(const std::string& prefix) const {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the start, so "Mouse" selects all
        // three mouse events and an empty prefix selects everything.
        for (const std::string& e : seen)
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }

private:
    // Code 65 with shift 1 is logged as "KeyDown 65 1".
    void key(const char* name, int16_t code, int16_t shift) {
        seen.push_back(std::string(name) + " " + std::to_string(code) + " " + std::to_string(shift));
    }
    void mouse(const char* name, int16_t b, int16_t s, float x, float y) {
        char text[96];
        // %g drops trailing zeros, so 12.0 is logged as "12" and 0.5 as "0.5".
        std::snprintf(text, sizeof text, "%s %d %d %g %g", name, b, s, static_cast<double>(x), static_cast<double>(y));
        seen.emplace_back(text);
    }
};

}  // namespace marlwick::test
