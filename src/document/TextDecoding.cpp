// Decoding works in the file's own buffer. Valid UTF-8 stays where it is;
// the other two cases grow the buffer to the decoded size first and then
// decode in place (Windows-1252 from the end backwards, a marked file with
// broken sequences forwards from a copy shifted to the end), so a load never
// holds the file twice.
#include "document/TextDecoding.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "document/ByteBlocks.h"

namespace marlwick {
namespace {

using blocks::Baseline;
using blocks::kBlock;
using blocks::lowBits;

constexpr unsigned char kMark[3] = {0xEF, 0xBB, 0xBF};
constexpr char32_t kReplacement = U'\uFFFD';

// 0x80..0x9F of Windows-1252; the five undefined bytes map to the C1
// controls of the same value, so no byte is ever lost.
constexpr char16_t kHigh1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t windows1252(unsigned char b) {
    return (b >= 0x80 && b <= 0x9F) ? char32_t{kHigh1252[b - 0x80]} : char32_t{b};
}

std::size_t utf8Length(char32_t cp) { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3; }

// Writes the UTF-8 form of a code point below U+10000 at out; returns its length.
std::size_t encode(char32_t cp, unsigned char* out) {
    if (cp < 0x80) {
        out[0] = static_cast<unsigned char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
        out[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        return 2;
    }
    out[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
    out[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    return 3;
}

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

// Position of the first byte that starts no valid sequence, or n. Blocks of
// ASCII are skipped whole; within a block only the non-ASCII bytes are
// looked at.
std::size_t firstInvalid(const unsigned char* p, std::size_t n) {
    std::size_t i = 0;
    while (n - i >= kBlock) {
        const uint64_t high = Baseline::high(p + i);
        const std::size_t blockEnd = i + kBlock;
        std::size_t at = i;
        for (uint64_t rest = high; rest; rest = at < blockEnd ? high & ~lowBits(static_cast<unsigned>(at - i)) : 0) {
            at = i + static_cast<std::size_t>(std::countr_zero(rest));
            const std::size_t len = validSequence(p + at, n - at);
            if (len == 0) return at;
            at += len;
        }
        i = at > blockEnd ? at : blockEnd;
    }
    while (i < n) {
        const std::size_t len = validSequence(p + i, n - i);
        if (len == 0) return i;
        i += len;
    }
    return n;
}

// Windows-1252 to UTF-8 within the buffer: the bytes gain their extra length
// first, then are converted from the last to the first, so the write position
// (from the end) never falls below the bytes still to read.
std::size_t extraBytes1252(unsigned char c) { return utf8Length(windows1252(c)) - 1; }

DecodedText decodeWindows1252(ByteBuffer raw) {
    auto* b = reinterpret_cast<unsigned char*>(raw.data());
    const std::size_t n = raw.size();
    std::size_t decodedSize = n;
    std::size_t i = 0;
    for (; n - i >= kBlock; i += kBlock)
        for (uint64_t high = Baseline::high(b + i); high; high &= high - 1)
            decodedSize += extraBytes1252(b[i + static_cast<std::size_t>(std::countr_zero(high))]);
    for (; i < n; ++i)
        if (b[i] & 0x80) decodedSize += extraBytes1252(b[i]);
    raw.resize(decodedSize);
    b = reinterpret_cast<unsigned char*>(raw.data());

    std::size_t r = n;             // bytes still to convert: [0, r)
    std::size_t w = decodedSize;   // converted text: [w, decodedSize)
    auto moveBack = [&](std::size_t from, std::size_t len) {
        w -= len;
        std::memmove(b + w, b + from, len);
    };
    auto convert = [&](unsigned char c) {
        unsigned char out[3];
        const std::size_t len = encode(windows1252(c), out);
        w -= len;
        std::memcpy(b + w, out, len);
    };
    while (r >= kBlock) {
        const std::size_t blockStart = r - kBlock;
        std::size_t end = kBlock;  // bytes [0, end) of the block are left
        uint64_t high = Baseline::high(b + blockStart);
        while (high) {
            const auto top = static_cast<unsigned>(63 - std::countl_zero(high));
            moveBack(blockStart + top + 1, end - top - 1);
            convert(b[blockStart + top]);
            end = top;
            high &= ~(uint64_t{1} << top);
        }
        moveBack(blockStart, end);
        r = blockStart;
    }
    while (r > 0) {
        const unsigned char c = b[--r];
        if (c & 0x80)
            convert(c);
        else
            b[--w] = c;
    }

    DecodedText out;
    out.encoding = FileEncoding::Windows1252;
    out.bytes = std::move(raw);
    out.start = 0;
    out.size = decodedSize;
    return out;
}

// A marked file with broken sequences: each byte that starts no valid
// sequence becomes U+FFFD (three bytes). The text is first moved to the end
// of the grown buffer and then decoded forwards to its start: reading gains
// one byte on writing for each valid byte and loses two for each broken one,
// and the gap starts at exactly twice the number of broken bytes.
DecodedText decodeMarkedWithErrors(ByteBuffer raw) {
    const std::size_t n = raw.size();
    const auto* p = reinterpret_cast<const unsigned char*>(raw.data()) + 3;
    std::size_t broken = 0;
    for (std::size_t i = 0; i < n - 3; ++i) {
        i += firstInvalid(p + i, n - 3 - i);
        if (i < n - 3) ++broken;
    }
    const std::size_t decodedSize = n - 3 + 2 * broken;
    const std::size_t gap = decodedSize + 3 - n;
    raw.resize(decodedSize + 3);
    auto* b = reinterpret_cast<unsigned char*>(raw.data());
    std::memmove(b + gap, b, n);

    std::size_t r = gap + 3;
    std::size_t w = 0;
    const std::size_t end = decodedSize + 3;
    while (r < end) {
        const std::size_t valid = firstInvalid(b + r, end - r);
        std::memmove(b + w, b + r, valid);
        w += valid;
        r += valid;
        if (r < end) {
            ++r;
            w += encode(kReplacement, b + w);
        }
    }
    raw.resize(decodedSize);

    DecodedText out;
    out.encoding = FileEncoding::Utf8WithMark;
    out.bytes = std::move(raw);
    out.start = 0;
    out.size = decodedSize;
    return out;
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
    return firstInvalid(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == bytes.size();
}

FileEncoding detectEncoding(std::string_view bytes) {
    if (bytes.size() >= 3 && std::memcmp(bytes.data(), kMark, 3) == 0) return FileEncoding::Utf8WithMark;
    return isValidUtf8(bytes) ? FileEncoding::Utf8 : FileEncoding::Windows1252;
}

DecodedText decodeFileText(ByteBuffer raw) {
    const std::string_view bytes(raw.data(), raw.size());
    const FileEncoding encoding = detectEncoding(bytes);
    if (encoding == FileEncoding::Windows1252) return decodeWindows1252(std::move(raw));
    if (encoding == FileEncoding::Utf8WithMark && !isValidUtf8(bytes.substr(3)))
        return decodeMarkedWithErrors(std::move(raw));

    DecodedText out;
    out.encoding = encoding;
    out.start = encoding == FileEncoding::Utf8WithMark ? 3 : 0;
    out.size = raw.size() - out.start;
    out.bytes = std::move(raw);
    return out;
}

}  // namespace marlwick
