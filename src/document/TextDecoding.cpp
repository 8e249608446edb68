#include "document/TextDecoding.h"

#include <cstdint>
#include <cstring>

namespace marlwick {
namespace {

constexpr unsigned char kMark[3] = {0xEF, 0xBB, 0xBF};

// 0x80..0x9F of Windows-1252; the five undefined bytes map to the C1
// controls of the same value, so no byte is ever lost.
constexpr char16_t kHigh1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Length of the valid UTF-8 sequence at p (at most n bytes), or 0.
std::size_t validSequence(const unsigned char* p, std::size_t n) {
    const unsigned char c = p[0];
    if (c < 0x80) return 1;
    auto cont = [&](std::size_t i) { return i < n && (p[i] & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        if (c == 0xE0 && p[1] < 0xA0) return 0;  // overlong
        if (c == 0xED && p[1] > 0x9F) return 0;  // surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        if (c == 0xF0 && p[1] < 0x90) return 0;  // overlong
        if (c == 0xF4 && p[1] > 0x8F) return 0;  // beyond U+10FFFF
        return 4;
    }
    return 0;
}

void appendCodePoint(ByteBuffer& out, std::size_t& used, char32_t cp) {
    auto* o = reinterpret_cast<unsigned char*>(out.data()) + used;
    if (cp < 0x80) {
        o[0] = static_cast<unsigned char>(cp);
        used += 1;
    } else if (cp < 0x800) {
        o[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
        o[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        used += 2;
    } else {
        o[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
        o[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
        o[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        used += 3;
    }
}

char32_t windows1252(unsigned char b) {
    return (b >= 0x80 && b <= 0x9F) ? char32_t{kHigh1252[b - 0x80]} : char32_t{b};
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        // Runs of ASCII eight bytes at a time.
        while (i + 8 <= n) {
            uint64_t word;
            std::memcpy(&word, p + i, 8);
            if (word & 0x8080808080808080ull) break;
            i += 8;
        }
        if (i >= n) break;
        const std::size_t len = validSequence(p + i, n - i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

FileEncoding detectEncoding(std::string_view bytes) {
    if (bytes.size() >= 3 && std::memcmp(bytes.data(), kMark, 3) == 0) return FileEncoding::Utf8WithMark;
    return isValidUtf8(bytes) ? FileEncoding::Utf8 : FileEncoding::Windows1252;
}

DecodedText decodeFileText(ByteBuffer raw) {
    const std::string_view bytes(raw.data(), raw.size());
    DecodedText out;
    out.encoding = detectEncoding(bytes);
    const auto* p = reinterpret_cast<const unsigned char*>(raw.data());
    const std::size_t n = raw.size();

    if (out.encoding == FileEncoding::Utf8 ||
        (out.encoding == FileEncoding::Utf8WithMark && isValidUtf8(bytes.substr(3)))) {
        out.start = out.encoding == FileEncoding::Utf8WithMark ? 3 : 0;
        out.size = n - out.start;
        out.bytes = std::move(raw);
        return out;
    }

    // Every input byte becomes at most three output bytes.
    ByteBuffer decoded(n * 3 + 1);
    std::size_t used = 0;
    if (out.encoding == FileEncoding::Utf8WithMark) {
        std::size_t i = 3;
        while (i < n) {
            const std::size_t len = validSequence(p + i, n - i);
            if (len == 0) {
                appendCodePoint(decoded, used, U'\uFFFD');
                ++i;
            } else {
                std::memcpy(decoded.data() + used, p + i, len);
                used += len;
                i += len;
            }
        }
    } else {
        for (std::size_t i = 0; i < n; ++i) appendCodePoint(decoded, used, windows1252(p[i]));
    }
    decoded.resize(used);
    out.bytes = std::move(decoded);
    out.start = 0;
    out.size = used;
    return out;
}

}  // namespace marlwick
