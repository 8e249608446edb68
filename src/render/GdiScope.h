#pragma once
// Scope guards for drawing objects, so that whatever a drawing step creates or
// selects is put back and released when the step ends, also when a fault
// abandons it. Declare the object first and its selection after it: the
// selection is undone before the object is deleted.
#include "platform/gdi/Gdi.h"

namespace marlwick {

// Selects an object into a DC and selects the previous one back on exit.
class ScopedSelect {
public:
    ScopedSelect(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(SelectObject(dc, object)) {}
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;
    ~ScopedSelect() {
        if (m_previous) SelectObject(m_dc, m_previous);
    }
    bool ok() const { return static_cast<bool>(m_previous); }

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

// Owns a created pen, brush or bitmap and deletes it on exit.
class OwnedObject {
public:
    explicit OwnedObject(HGDIOBJ object) : m_object(object) {}
    OwnedObject(const OwnedObject&) = delete;
    OwnedObject& operator=(const OwnedObject&) = delete;
    ~OwnedObject() {
        if (m_object) DeleteObject(m_object);
    }
    HGDIOBJ get() const { return m_object; }
    explicit operator bool() const { return static_cast<bool>(m_object); }

private:
    HGDIOBJ m_object;
};

// A memory DC compatible with another, deleted on exit.
class MemoryDC {
public:
    explicit MemoryDC(HDC compatibleWith) : m_dc(CreateCompatibleDC(compatibleWith)) {}
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    ~MemoryDC() {
        if (m_dc) DeleteDC(m_dc);
    }
    HDC get() const { return m_dc; }

private:
    HDC m_dc;
};

}  // namespace marlwick

namespace marlwick {

// One of the library's bitmap resources, loaded and selected into a memory DC
// for copying; released in the usual order on exit: the memory DC's previous
// bitmap back, the image deleted, the memory DC deleted.
class ResourceImage {
public:
    ResourceImage(HDC target, const char* name)
        : m_target(target),
          m_memory(target),
          m_image(LoadImageA(libraryInstance(), name, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)),
          m_select(m_memory.get(), m_image.get()) {}

    bool ok() const { return m_select.ok(); }
    // Copies the image's top-left width x height pixels to (x, y).
    bool copyTo(int32_t x, int32_t y, int32_t width, int32_t height) const {
        return ok() && BitBlt(m_target, x, y, width, height, m_memory.get(), 0, 0, SRCCOPY) != 0;
    }

private:
    HDC m_target;
    MemoryDC m_memory;
    OwnedObject m_image;
    ScopedSelect m_select;
};

}  // namespace marlwick
