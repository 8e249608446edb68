// The X server's pixels of one window, as a display shows them, compared
// with a picture the control made headless: every screen pixel (x, y) must be
// the picture's pixel (x / zoom, y / zoom), and the sizes must agree. With
// --locate the picture is looked for inside the window (the grid among a
// window's menus and bars): its place is printed as "X Y".
//
//   x11_capture WINDOW_ID OUT.png [--compare REF.png | --locate REF.png] [--zoom N]
// Exit 0 when captured (and equal, or found), 1 when they differ (or it is
// not there), 2 on an error.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/raster/PixelBuffer.h"
#include "platform/gdi/Png.h"

namespace {

// The position of a mask's lowest set bit, to shift a channel down.
int shiftOf(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++shift;
    return shift;
}

bool capture(const char* windowId, marlwick::PixelBuffer& out) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const Window window = std::strtoul(windowId, nullptr, 0);
    XWindowAttributes attributes{};
    bool ok = XGetWindowAttributes(display, window, &attributes) != 0;
    XImage* image = ok ? XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                                   static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap)
                       : nullptr;
    if (image) {
        const int rs = shiftOf(image->red_mask), gs = shiftOf(image->green_mask), bs = shiftOf(image->blue_mask);
        out.reset(image->width, image->height);
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                const auto r = static_cast<uint32_t>((p & image->red_mask) >> rs) & 0xFF;
                const auto g = static_cast<uint32_t>((p & image->green_mask) >> gs) & 0xFF;
                const auto b = static_cast<uint32_t>((p & image->blue_mask) >> bs) & 0xFF;
                out.setPixel(x, y, (r << 16) | (g << 8) | b);
            }
        XDestroyImage(image);
    }
    ok = image != nullptr;
    XCloseDisplay(display);
    return ok;
}

// The first difference, told in one line; 0 when equal.
int compare(const marlwick::PixelBuffer& shot, const marlwick::PixelBuffer& ref, int zoom) {
    if (shot.width() != ref.width() * zoom || shot.height() != ref.height() * zoom) {
        std::fprintf(stderr, "x11_capture: window %dx%d, picture %dx%d at zoom %d\n", shot.width(), shot.height(),
                     ref.width(), ref.height(), zoom);
        return 1;
    }
    long differing = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) != ref.pixel(x / zoom, y / zoom)) {
                if (differing++ == 0) firstX = x, firstY = y;
            }
    if (differing == 0) return 0;
    std::fprintf(stderr, "x11_capture: %ld pixels differ, the first at (%d, %d): screen %06X, picture %06X\n",
                 differing, firstX, firstY, shot.pixel(firstX, firstY), ref.pixel(firstX / zoom, firstY / zoom));
    return 1;
}

// Whether the picture, zoomed, lies in the shot with its corner at (left, top).
bool matchesAt(const marlwick::PixelBuffer& shot, const marlwick::PixelBuffer& ref, int zoom, int left, int top) {
    for (int y = 0; y < ref.height() * zoom; ++y)
        for (int x = 0; x < ref.width() * zoom; ++x)
            if (shot.pixel(left + x, top + y) != ref.pixel(x / zoom, y / zoom)) return false;
    return true;
}

int locate(const marlwick::PixelBuffer& shot, const marlwick::PixelBuffer& ref, int zoom) {
    for (int top = 0; top + ref.height() * zoom <= shot.height(); ++top)
        for (int left = 0; left + ref.width() * zoom <= shot.width(); ++left)
            if (shot.pixel(left, top) == ref.pixel(0, 0) && matchesAt(shot, ref, zoom, left, top)) {
                std::printf("%d %d\n", left, top);
                return 0;
            }
    std::fprintf(stderr, "x11_capture: the %dx%d picture at zoom %d is nowhere in the %dx%d window\n", ref.width(),
                 ref.height(), zoom, shot.width(), shot.height());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: x11_capture WINDOW_ID OUT.png [--compare REF.png | --locate REF.png] [--zoom N]\n");
        return 2;
    }
    std::string reference;
    bool locating = false;
    int zoom = 1;
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--compare" || a == "--locate") reference = argv[i + 1], locating = a == "--locate";
        else if (a == "--zoom") zoom = std::max(std::atoi(argv[i + 1]), 1);
    }
    marlwick::PixelBuffer shot;
    if (!capture(argv[1], shot) || !marlwick::savePng(shot, argv[2])) {
        std::fprintf(stderr, "x11_capture: cannot capture window %s into %s\n", argv[1], argv[2]);
        return 2;
    }
    if (reference.empty()) return 0;
    const auto ref = marlwick::loadPng(reference);
    if (!ref) {
        std::fprintf(stderr, "x11_capture: cannot read %s\n", reference.c_str());
        return 2;
    }
    return locating ? locate(shot, *ref, zoom) : compare(shot, *ref, zoom);
}
