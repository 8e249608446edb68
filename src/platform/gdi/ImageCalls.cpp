// LoadImageA: bitmaps from the library's resources or from .bmp files.
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/file/FileInput.h"
#include "platform/gdi/BmpReader.h"
#include "platform/gdi/EmbeddedResources.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/HandleTable.h"
#include "support/ResourcePack.h"
#include "support/Fault.h"

namespace marlwick {
namespace {

constexpr uint64_t kLibraryInstance = 0x4D574B0000;
constexpr uint32_t kKnownFlags = LR_LOADFROMFILE | LR_DEFAULTSIZE | LR_CREATEDIBSECTION;

// "#<decimal id>", the id from 1 to 65535.
std::optional<uint32_t> resourceId(std::string_view name) {
    // Six characters hold "#" and at most five digits, so the sum below peaks at 99999 and cannot
    // wrap before the range check.
    if (name.size() < 2 || name.size() > 6 || name[0] != '#') return std::nullopt;
    uint32_t id = 0;
    for (char c : name.substr(1)) {
        if (c < '0' || c > '9') return std::nullopt;
        id = id * 10 + static_cast<uint32_t>(c - '0');
    }
    if (id == 0 || id > 0xFFFF) return std::nullopt;
    return id;
}

// Nearest-neighbour scaling: each output pixel takes the source pixel at its position times the
// source size over the output size, rounded down. Widening 2 columns to 4 reads columns 0, 0, 1,
// 1. The products are 64-bit so that large sides cannot overflow, and a zero output side never
// reaches the division.
PixelBuffer scaled(const PixelBuffer& image, int32_t width, int32_t height) {
    if (width == image.width() && height == image.height()) return image;
    PixelBuffer out(width, height);
    for (int32_t y = 0; y < height; ++y) {
        const auto sy = static_cast<int32_t>(int64_t{y} * image.height() / height);
        for (int32_t x = 0; x < width; ++x)
            out.row(y)[x] = image.row(sy)[static_cast<int32_t>(int64_t{x} * image.width() / width)];
    }
    return out;
}

// With LR_LOADFROMFILE the name is a path and the instance is ignored. Otherwise the instance must
// be the library's own and the name a "#id" string.
std::optional<PixelBuffer> loadBitmap(HINSTANCE instance, const char* name, uint32_t flags) {
    if (flags & LR_LOADFROMFILE) {
        const std::optional<ByteBuffer> file = readWholeFile(name);
        if (!file) return std::nullopt;
        return decodeBmp({reinterpret_cast<const uint8_t*>(file->data()), file->size()});
    }
    if (instance != libraryInstance()) return std::nullopt;
    const std::optional<uint32_t> id = resourceId(name);
    if (!id) return std::nullopt;
    const auto bytes = findResource(*id);
    if (!bytes) return std::nullopt;
    return decodeBmp(*bytes);
}

}  // namespace

std::optional<std::span<const uint8_t>> findResource(std::string_view type, uint32_t id) {
    return findPackedResource(embeddedResourcePack(), type, id);
}

std::optional<std::span<const uint8_t>> findResource(uint32_t id) { return findResource(kBitmapResourceType, id); }

HINSTANCE libraryInstance() { return HINSTANCE(kLibraryInstance); }

HANDLE LoadImageA(HINSTANCE instance, const char* name, uint32_t type, int32_t width, int32_t height, uint32_t flags) {
    return guarded(HANDLE{}, [&]() -> HANDLE {
        if (type != IMAGE_BITMAP || !name || (flags & ~kKnownFlags) || width < 0 || height < 0) return nullptr;
        std::optional<PixelBuffer> image = loadBitmap(instance, name, flags);
        if (!image) return nullptr;
        // Each zero side falls back to the image's own, independently and without keeping
        // proportions: a 32x16 image asked for as 64x0 becomes 64x16.
        const int32_t w = width ? width : image->width();
        const int32_t h = height ? height : image->height();
        PixelBuffer pixels = scaled(*image, w, h);
        // The lock is taken only now, so reading, decoding and scaling do not hold up other
        // drawing calls.
        auto lock = HandleTable::lock();
        return HGDIOBJ(HandleTable::instance().add(BitmapObject{std::move(pixels), 0}));
    });
}

}  // namespace marlwick
