#include "import/Utf16Text.h"

#include <string>

#include "import/FileChunks.h"

namespace marlwick::importing {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void appendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isHigh(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLow(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::optional<Utf16Order> utf16Order(std::string_view head) {
    if (head.size() < 2) return std::nullopt;
    const auto first = static_cast<unsigned char>(head[0]);
    const auto second = static_cast<unsigned char>(head[1]);
    if (first == 0xFF && second == 0xFE) return Utf16Order::LittleEndian;
    if (first == 0xFE && second == 0xFF) return Utf16Order::BigEndian;
    return std::nullopt;
}

void Utf16Decoder::decode(std::string_view bytes, std::string& out) {
    out.reserve(out.size() + bytes.size() + bytes.size() / 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (m_byte < 0) {
            m_byte = b;
            continue;
        }
        const auto first = static_cast<char32_t>(m_byte);
        m_byte = -1;
        take(m_bigEndian ? (first << 8 | b) : (char32_t{b} << 8 | first), out);
    }
}

void Utf16Decoder::take(char32_t unit, std::string& out) {
    if (m_first) {
        m_first = false;
        if (unit == 0xFEFF) return;
    }
    if (m_high != 0) {
        const char32_t high = m_high;
        m_high = 0;
        if (isLow(unit)) {
            appendUtf8(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00), out);
            return;
        }
        appendUtf8(kReplacement, out);
    }
    if (isHigh(unit)) m_high = unit;
    else appendUtf8(isLow(unit) ? kReplacement : unit, out);
}

void Utf16Decoder::finish(std::string& out) {
    if (m_high != 0) appendUtf8(kReplacement, out);
    if (m_byte >= 0) appendUtf8(kReplacement, out);
    m_high = 0;
    m_byte = -1;
}

bool CrLfCopy::writeUtf16(const std::string& source, Utf16Order order, bool crLf, std::string& error) {
    const std::optional<FileReader> in = FileReader::open(source, error);
    if (!in || !open(source, error)) return false;
    Utf16Decoder decoder(order);
    std::string text;
    auto put = [&] { return crLf ? append(text.data(), text.size(), error) : writeAll(text.data(), text.size(), error); };
    const bool read = readChunks(*in, source, error, [&](const char* data, std::size_t n) {
        text.clear();
        decoder.decode(std::string_view(data, n), text);
        return put();
    });
    if (!read) return false;
    text.clear();
    decoder.finish(text);
    return put();
}

}  // namespace marlwick::importing
