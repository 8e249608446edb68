#pragma once
// A font as a host reads and writes the control's Font: the family name, the
// size in points and the style. It behaves as a font object does: Bold and
// Weight are one fact, so setting either sets the other, and the natural
// read, change, write (`StdFont f = grid.Font(); f.Bold(true); grid.Font(f);`)
// does what it says for every member.
//
// Each member is a getter and a setter of the same name, as the control's own
// properties are; a setter returns the font, so that a new one reads in one
// expression: `StdFont("DejaVu Serif", 11).Bold(true).Italic(true)`.
#include <cstdint>
#include <string>
#include <utility>

namespace marlwick {

class StdFont {
public:
    static constexpr int16_t kNormalWeight = 400;
    static constexpr int16_t kBoldWeight = 700;

    StdFont() = default;
    StdFont(std::string name, double size) : m_name(std::move(name)), m_size(size) {}

    // The family name.
    const std::string& Name() const { return m_name; }
    StdFont& Name(std::string value) {
        m_name = std::move(value);
        return *this;
    }
    // Points.
    double Size() const { return m_size; }
    StdFont& Size(double value) {
        m_size = value;
        return *this;
    }
    // Weight >= 700. Setting it makes the weight 700, clearing it 400; a
    // weight that already agrees (900 set bold, 300 set not bold) stays.
    bool Bold() const { return m_weight >= kBoldWeight; }
    StdFont& Bold(bool value) {
        if (Bold() != value) m_weight = value ? kBoldWeight : kNormalWeight;
        return *this;
    }
    // 1 (thin) to 1000, normal 400 by default; the control takes 0 as 400.
    int16_t Weight() const { return m_weight; }
    StdFont& Weight(int16_t value) {
        m_weight = value;
        return *this;
    }
    bool Italic() const { return m_italic; }
    StdFont& Italic(bool value) {
        m_italic = value;
        return *this;
    }
    bool Underline() const { return m_underline; }
    StdFont& Underline(bool value) {
        m_underline = value;
        return *this;
    }
    bool Strikethrough() const { return m_strikethrough; }
    StdFont& Strikethrough(bool value) {
        m_strikethrough = value;
        return *this;
    }
    // Reported back only: the control draws UTF-8 whatever it says.
    int16_t Charset() const { return m_charset; }
    StdFont& Charset(int16_t value) {
        m_charset = value;
        return *this;
    }

    friend bool operator==(const StdFont&, const StdFont&) = default;

private:
    std::string m_name;
    double m_size = 0;
    int16_t m_weight = kNormalWeight;
    int16_t m_charset = 0;
    bool m_italic = false;
    bool m_underline = false;
    bool m_strikethrough = false;
};

}  // namespace marlwick
