/*
 * Decodes an uncompressed BMP held in memory into a PixelBuffer whose row 0 is the top of the
 * picture. Reader fetches little-endian numbers without checking bounds, so decodeBmp must call
 * has for each block before reading from it. It checks the headers, the size limits, the palette
 * and the extent of the pixel data in that order, giving nothing at the first failure, and creates
 * the image only after all of them pass.
 */
#include "platform/gdi/BmpReader.h"

#include <cstdlib>
#include <vector>

#include "support/Fault.h"

namespace marlwick {
namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBiRgb = 0;

class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
    // Written as a subtraction so that a huge offset plus count cannot wrap round. In 14 bytes,
    // offset 10 with count 8 fails because only 4 are left.
    bool has(uint64_t offset, uint64_t count) const { return offset <= m_bytes.size() && count <= m_bytes.size() - offset; }
    uint32_t u8(uint64_t at) const { return m_bytes[at]; }
    uint32_t u16(uint64_t at) const { return u8(at) | (u8(at + 1) << 8); }
    uint32_t u32(uint64_t at) const { return u16(at) | (u16(at + 2) << 16); }
    int32_t i32(uint64_t at) const { return static_cast<int32_t>(u32(at)); }
    int32_t i16(uint64_t at) const { return static_cast<int16_t>(u16(at)); }

private:
    std::span<const uint8_t> m_bytes;
};

// Bytes 10, 20, 30 in hex become 0x302010. The fourth byte of a 32-bit pixel or palette entry is
// not read.
uint32_t bgr(const Reader& r, uint64_t at) { return (r.u8(at + 2) << 16) | (r.u8(at + 1) << 8) | r.u8(at); }

}  // namespace

std::optional<PixelBuffer> decodeBmp(std::span<const uint8_t> bytes) {
    const Reader r(bytes);
    // The extra 4 bytes cover the header's own size field, read just below.
    if (!r.has(0, kFileHeaderSize + 4) || r.u8(0) != 'B' || r.u8(1) != 'M') return std::nullopt;
    const uint64_t pixelOffset = r.u32(10);
    const uint64_t headerSize = r.u32(kFileHeaderSize);
    const bool core = headerSize == kCoreHeaderSize;
    // Headers longer than 40 bytes are accepted; only their leading fields are used, and the
    // palette is looked for after the full headerSize.
    if (!core && headerSize < kInfoHeaderSize) return std::nullopt;
    if (!r.has(kFileHeaderSize, headerSize)) return std::nullopt;

    const uint64_t h = kFileHeaderSize;
    const int32_t width = core ? r.i16(h + 4) : r.i32(h + 4);
    const int32_t rawHeight = core ? r.i16(h + 6) : r.i32(h + 8);
    const uint32_t planes = r.u16(h + (core ? 8 : 12));
    const uint32_t bpp = r.u16(h + (core ? 10 : 14));
    const uint32_t compression = core ? kBiRgb : r.u32(h + 16);
    const uint32_t colorsUsed = core ? 0 : r.u32(h + 32);
    if (planes != 1 || compression != kBiRgb) return std::nullopt;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return std::nullopt;
    // INT32_MIN has no positive counterpart, so std::abs below could not represent it.
    if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) return std::nullopt;
    const bool topDown = rawHeight < 0;
    const int32_t height = std::abs(rawHeight);
    if (width > PixelBuffer::kMaxSide || height > PixelBuffer::kMaxSide ||
        int64_t{width} * height > PixelBuffer::kMaxPixels)
        return std::nullopt;

    std::vector<uint32_t> palette;
    if (bpp <= 8) {
        const uint64_t maxColors = uint64_t{1} << bpp;
        const uint64_t colors = colorsUsed == 0 ? maxColors : colorsUsed;
        const uint64_t entrySize = core ? 3 : 4;
        // Bounding the count first keeps the palette to 256 entries at most, whatever the header
        // claims.
        if (colors > maxColors || !r.has(h + headerSize, colors * entrySize)) return std::nullopt;
        for (uint64_t i = 0; i < colors; ++i) palette.push_back(bgr(r, h + headerSize + i * entrySize));
    }

    // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32
    // * 4 gives 16 bytes.
    const uint64_t stride = ((uint64_t{static_cast<uint32_t>(width)} * bpp + 31) / 32) * 4;
    // This one check covers every pixel read in the loops below.
    if (!r.has(pixelOffset, stride * static_cast<uint64_t>(height))) return std::nullopt;

    PixelBuffer image(width, height);
    for (int32_t y = 0; y < height; ++y) {
        const uint64_t rowStart = pixelOffset + stride * static_cast<uint64_t>(topDown ? y : height - 1 - y);
        uint32_t* out = image.row(y);
        for (int32_t x = 0; x < width; ++x) {
            const uint64_t ux = static_cast<uint64_t>(x);
            if (bpp == 24 || bpp == 32) {
                out[x] = bgr(r, rowStart + ux * (bpp / 8));
                continue;
            }
            const uint64_t bit = ux * bpp;
            const uint32_t byte = r.u8(rowStart + bit / 8);
            // The leftmost pixel sits in a byte's highest bits.
            const uint32_t shift = 8 - bpp - static_cast<uint32_t>(bit % 8);
            // At 4 bits, pixel 3 starts at bit 12: byte 1, shift 0, so the mask keeps that byte's
            // low half.
            const uint32_t index = (byte >> shift) & ((1u << bpp) - 1);
            // An index past a short palette is black, as no colour is given.
            out[x] = index < palette.size() ? palette[index] : 0;
        }
    }
    return image;
}

}  // namespace marlwick
