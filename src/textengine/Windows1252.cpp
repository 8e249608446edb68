// Windows-1252 only ever grows: a byte becomes one, two or three bytes of
// UTF-8. So the buffer is grown to the decoded size first and the text is
// decoded in place from the end backwards, where the write position never
// falls below the bytes still to read.
//
// On the workers the input is cut into chunks and decoded as
// document/ChunkedGrowth.h describes.
#include "textengine/Windows1252.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "textengine/ChunkedGrowth.h"

namespace marlwick {
namespace {

using blocks::kBlock;

// 0x80..0x9F of Windows-1252; the five undefined bytes map to the C1
// controls of the same value, so no byte is ever lost.
constexpr char16_t kHigh1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char32_t windows1252(unsigned char b) {
    return (b >= 0x80 && b <= 0x9F) ? char32_t{kHigh1252[b - 0x80]} : char32_t{b};
}

// The UTF-8 form of every byte read as Windows-1252, padded to four bytes so
// that a byte converts with one fixed-size store.
struct Utf8Of1252 {
    unsigned char bytes[256][4] = {};
    unsigned char length[256] = {};
    constexpr Utf8Of1252() {
        for (unsigned b = 0; b < 256; ++b) {
            const char32_t cp = windows1252(static_cast<unsigned char>(b));
            unsigned char* out = bytes[b];
            if (cp < 0x80) {
                out[0] = static_cast<unsigned char>(cp);
                length[b] = 1;
            } else if (cp < 0x800) {
                out[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
                out[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
                length[b] = 2;
            } else {
                out[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
                out[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
                out[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
                length[b] = 3;
            }
        }
    }
};
constexpr Utf8Of1252 kUtf8Of1252;

// Without a popcount instruction in the baseline, four steps of clearing the
// lowest set bit are cheaper than counting.
constexpr bool moreThanFourBits(uint64_t x) {
    for (int i = 0; i < 4; ++i) x &= x - 1;
    return x != 0;
}

// The UTF-8 length of the n bytes at p; blocks of ASCII count whole.
template <class Isa>
std::size_t decodedLength(const unsigned char* p, std::size_t n) {
    std::size_t length = n;
    std::size_t i = 0;
    for (; n - i >= kBlock; i += kBlock)
        for (uint64_t high = Isa::high(p + i); high; high &= high - 1)
            length += kUtf8Of1252.length[p[i + static_cast<std::size_t>(std::countr_zero(high))]] - 1u;
    for (; i < n; ++i) length += kUtf8Of1252.length[p[i]] - 1u;
    return length;
}

// On one thread: the bytes gain their extra length first, then are converted
// from the last block to the first, so the write position (from the end)
// never falls below the bytes still to read. A block with few high bytes
// moves as runs between them; a denser one is converted into a side buffer
// and copied back whole.
template <class Isa>
ByteBuffer decodeBackwards(ByteBuffer raw) {
    const std::size_t n = raw.size();
    const std::size_t decodedSize = decodedLength<Isa>(reinterpret_cast<const unsigned char*>(raw.data()), n);
    raw.resize(decodedSize);
    auto* b = reinterpret_cast<unsigned char*>(raw.data());

    std::size_t r = n;            // bytes still to convert: [0, r)
    std::size_t w = decodedSize;  // converted text: [w, decodedSize)
    auto convertBack = [&](std::size_t from, std::size_t len) {
        unsigned char converted[3 * kBlock + 4];
        std::size_t used = 0;
        for (std::size_t k = 0; k < len; ++k) {
            const unsigned char c = b[from + k];
            std::memcpy(converted + used, kUtf8Of1252.bytes[c], 4);
            used += kUtf8Of1252.length[c];
        }
        w -= used;
        std::memcpy(b + w, converted, used);
    };
    auto convertOneBack = [&](unsigned char c) {
        const unsigned len = kUtf8Of1252.length[c];
        w -= len;
        std::memcpy(b + w, kUtf8Of1252.bytes[c], len);
    };
    auto moveBack = [&](std::size_t from, std::size_t len) {
        w -= len;
        std::memmove(b + w, b + from, len);
    };
    while (r >= kBlock) {
        const std::size_t blockStart = r - kBlock;
        uint64_t high = Isa::high(b + blockStart);
        if (moreThanFourBits(high)) {
            convertBack(blockStart, kBlock);
        } else {
            std::size_t end = kBlock;  // bytes [0, end) of the block are left
            while (high) {
                const auto top = static_cast<unsigned>(63 - std::countl_zero(high));
                moveBack(blockStart + top + 1, end - top - 1);
                convertOneBack(b[blockStart + top]);
                end = top;
                high &= ~(uint64_t{1} << top);
            }
            moveBack(blockStart, end);
        }
        r = blockStart;
    }
    convertBack(0, r);
    return raw;
}

// The n bytes at in, converted to out (room for 3 n + 3 bytes: each byte is
// stored as four); returns the bytes of UTF-8 written. Blocks of few high
// bytes copy as runs between them.
template <class Isa>
std::size_t convertForwards(const unsigned char* in, std::size_t n, unsigned char* out) {
    std::size_t w = 0;
    auto convertOne = [&](unsigned char c) {
        std::memcpy(out + w, kUtf8Of1252.bytes[c], 4);
        w += kUtf8Of1252.length[c];
    };
    auto copy = [&](const unsigned char* from, std::size_t len) {
        std::memcpy(out + w, from, len);
        w += len;
    };
    std::size_t i = 0;
    for (; n - i >= kBlock; i += kBlock) {
        uint64_t high = Isa::high(in + i);
        if (moreThanFourBits(high)) {
            for (std::size_t k = 0; k < kBlock; ++k) convertOne(in[i + k]);
            continue;
        }
        std::size_t at = 0;  // bytes [at, kBlock) of the block are left
        for (; high; high &= high - 1) {
            const auto next = static_cast<std::size_t>(std::countr_zero(high));
            copy(in + i + at, next - at);
            convertOne(in[i + next]);
            at = next + 1;
        }
        copy(in + i + at, kBlock - at);
    }
    for (; i < n; ++i) convertOne(in[i]);
    return w;
}

// On the workers, in chunks of equal length (every byte decodes alone).
template <class Isa>
ByteBuffer decodeInChunks(ByteBuffer raw, unsigned workers) {
    const std::size_t n = raw.size();
    const std::size_t chunk = growthChunk(n, workers);
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < n; at += chunk) starts.push_back(at);
    starts.push_back(n);
    growInChunks(
        raw, starts, workers, [](const unsigned char* in, std::size_t len) { return decodedLength<Isa>(in, len); },
        [](const unsigned char* in, std::size_t len, unsigned char* out) { return convertForwards<Isa>(in, len, out); });
    return raw;
}

template <class Isa>
ByteBuffer decodeWith(ByteBuffer raw, const LoadThreads& threads) {
    return loadsInPieces(threads, raw.size()) ? decodeInChunks<Isa>(std::move(raw), loadWorkers(threads))
                                              : decodeBackwards<Isa>(std::move(raw));
}

}  // namespace

ByteBuffer decodeWindows1252(blocks::SimdLevel level, ByteBuffer raw, const LoadThreads& threads) {
    return level == blocks::SimdLevel::Portable ? decodeWith<blocks::Portable>(std::move(raw), threads)
                                                : decodeWith<blocks::Baseline>(std::move(raw), threads);
}

}  // namespace marlwick
