/*
 * Puts a control behind two binary interfaces: automation calls go to m_dispatch, and input, size
 * and snapshot calls go to m_host. Null pointers are turned away first where a method checks them;
 * the work then runs in guardedCall, which holds a reference and turns exceptions into statuses.
 * Property changes travel the other way, from the host through a listener to the site. The object
 * keeps only a reference to the site, so the site has to outlive it.
 */
#include "control/component/TabulonObject.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <span>
#include <string>

namespace marlwick::component {

namespace {

bool isTabulonInterface(const Guid& iid) {
    if (iid == kTabulonInterfaceId) return true;
    return std::find(std::begin(kTabulonAliasIds), std::end(kTabulonAliasIds), iid) != std::end(kTabulonAliasIds);
}

// The status of an exception caught at the boundary.
int32_t statusOfCurrentException() {
    // Throws the exception being handled once more to sort it by type. This works only when called
    // from a catch block, since a bare throw with no current exception ends the program.
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return kE_OUTOFMEMORY;
    } catch (...) {
        return kE_FAIL;
    }
}

}  // namespace

TabulonObject::TabulonObject(Site& site, int32_t width, int32_t height) : m_site(site), m_host(width, height) {
    // Nothing reports a change while a new placement is set up, but should
    // that change, the site still hears every key the container recorded.
    for (const std::string& key : m_host.propertyChanges()) m_site.OnPropertyChanged(key.c_str());
    m_host.setPropertyChangeListener([this](std::string_view key) {
        // A string_view need not end in a zero byte, so the key is copied before it goes out as a
        // C string.
        const std::string text(key);
        m_site.OnPropertyChanged(text.c_str());
    });
}

// The listener holds this, so it is removed before the members are destroyed; a change reported
// while they go down then no longer reaches the site.
TabulonObject::~TabulonObject() { m_host.setPropertyChangeListener({}); }

int32_t TabulonObject::create(Site* site, const Guid& iid, void** out) {
    if (!out) return kE_POINTER;
    *out = nullptr;
    if (!site) return kE_POINTER;
    try {
        // The site hears the status before it is asked for its size and before the control exists.
        // Anything thrown from here on becomes a status, including by the constructor, and then no
        // object is left behind.
        site->OnMiscStatus(kTabulonMiscStatus);
        int32_t width = 0;
        int32_t height = 0;
        site->GetClientSize(&width, &height);
        TabulonObject* object = new TabulonObject(*site, width, height);
        // The first reference belongs to this function. An unknown iid therefore leaves no other,
        // and the Release below deletes the new object.
        const int32_t status = object->QueryInterface(iid, out);
        object->Release();
        return status;
    } catch (...) {
        return statusOfCurrentException();
    }
}

int32_t TabulonObject::QueryInterface(const Guid& iid, void** out) {
    if (!out) return kE_POINTER;
    // The two interfaces are separate bases with different addresses, so each id needs its own
    // cast. The unknown id gets the TabulonInterface pointer whichever interface was asked, which
    // lets callers compare such pointers to tell whether two interfaces belong to one object. The
    // alias ids get that same pointer.
    if (iid == kUnknownInterfaceId || isTabulonInterface(iid)) {
        *out = static_cast<TabulonInterface*>(this);
    } else if (iid == kHeadlessViewInterfaceId) {
        *out = static_cast<HeadlessView*>(this);
    } else {
        *out = nullptr;
        return kE_NOINTERFACE;
    }
    AddRef();
    return kS_OK;
}

uint32_t TabulonObject::AddRef() { return m_refs.fetch_add(1) + 1; }

uint32_t TabulonObject::Release() {
    const uint32_t left = m_refs.fetch_sub(1) - 1;
    if (left == 0) delete this;
    return left;
}

template <class Call>
int32_t TabulonObject::guardedCall(Call&& call) {
    AddRef();
    int32_t status = kE_FAIL;
    try {
        status = call();
    } catch (...) {
        status = statusOfCurrentException();
    }
    // May delete the object, so it comes after the call and its error handling, and the status is
    // returned from a local variable. No member may be used after this line.
    Release();
    return status;
}

// --- TabulonInterface ---------------------------------------------------------------

int32_t TabulonObject::GetIDsOfNames(const char* name, int32_t* dispid) {
    if (!name || !dispid) return kE_POINTER;
    return guardedCall([&] { return m_dispatch.GetIDsOfNames(name, *dispid); });
}

int32_t TabulonObject::Invoke(int32_t dispid, uint16_t kind, const Variant* args, uint32_t argCount,
                              Variant* result) {
    // A null list is accepted only with a count of 0 and then stands for a call without arguments.
    if (!args && argCount != 0) return kE_POINTER;
    return guardedCall([&] {
        const std::span<const Variant> list(args, args ? argCount : 0);
        return m_dispatch.Invoke(dispid, kind, list, result);
    });
}

int32_t TabulonObject::InvokeFont(int32_t dispid, uint16_t kind, StdFont* font) {
    if (!font) return kE_POINTER;
    return guardedCall([&] { return m_dispatch.InvokeFont(dispid, kind, *font); });
}

int32_t TabulonObject::Advise(EventSink* sink, uint32_t* cookie) {
    if (!sink || !cookie) return kE_POINTER;
    return guardedCall([&] { return m_dispatch.Advise(sink, *cookie); });
}

int32_t TabulonObject::Unadvise(uint32_t cookie) {
    return guardedCall([&] { return m_dispatch.Unadvise(cookie); });
}

// --- HeadlessView -------------------------------------------------------------------

int32_t TabulonObject::Resize(int32_t width, int32_t height) {
    return guardedCall([&] {
        m_host.resize(width, height);
        return kS_OK;
    });
}

int32_t TabulonObject::MouseDown(int16_t button, int16_t shift, float x, float y) {
    return guardedCall([&] {
        m_host.mouseDown(button, shift, x, y);
        return kS_OK;
    });
}

int32_t TabulonObject::MouseUp(int16_t button, int16_t shift, float x, float y) {
    return guardedCall([&] {
        m_host.mouseUp(button, shift, x, y);
        return kS_OK;
    });
}

int32_t TabulonObject::MouseMove(int16_t button, int16_t shift, float x, float y) {
    return guardedCall([&] {
        m_host.mouseMove(button, shift, x, y);
        return kS_OK;
    });
}

int32_t TabulonObject::Click(float x, float y) {
    return guardedCall([&] {
        m_host.press(x, y);
        return kS_OK;
    });
}

int32_t TabulonObject::DoubleClick(float x, float y) {
    return guardedCall([&] {
        m_host.doubleClick(x, y);
        return kS_OK;
    });
}

int32_t TabulonObject::Key(int16_t keyCode, int16_t shift) {
    return guardedCall([&] {
        m_host.key(keyCode, shift);
        return kS_OK;
    });
}

int32_t TabulonObject::Wheel(int32_t rotation, float x, float y) {
    // The host's wheel gives a status of its own, which is passed on; the other input calls answer
    // kS_OK unless something throws.
    return guardedCall([&] { return m_host.wheel(rotation, x, y); });
}

int32_t TabulonObject::FocusAway() {
    return guardedCall([&] {
        m_host.focusAway();
        return kS_OK;
    });
}

int32_t TabulonObject::Snapshot(int32_t* width, int32_t* height, uint32_t* pixels, std::size_t capacity) {
    if (!width || !height) return kE_POINTER;
    return guardedCall([&] {
        // The size is written before the buffer is checked, so it is known even when the buffer is
        // too small. Each call takes a new snapshot, so a size asked for earlier may no longer
        // fit.
        const Image shown = m_host.snapshot();
        *width = shown.width();
        *height = shown.height();
        const std::vector<uint32_t>& all = shown.pixels();
        // A null buffer with capacity 0 is a question for the size alone and gets kS_FALSE.
        // Capacity counts pixels, not bytes: for 12 pixels, 12 is enough and 11 is refused with
        // nothing copied.
        if (!pixels && capacity == 0) return kS_FALSE;
        if (!pixels) return kE_POINTER;
        if (capacity < all.size()) return kE_NOT_SUFFICIENT_BUFFER;
        std::copy(all.begin(), all.end(), pixels);
        return kS_OK;
    });
}

int32_t TabulonObject::FocusedWindow(char* name, std::size_t capacity) {
    if (!name) return kE_POINTER;
    return guardedCall([&] {
        const std::string focused = m_host.focusedWindow();
        // The closing zero byte needs room too: a name of 5 bytes needs a capacity of 6. When it
        // does not fit, the buffer is left untouched.
        if (capacity <= focused.size()) return kE_NOT_SUFFICIENT_BUFFER;
        std::memcpy(name, focused.c_str(), focused.size() + 1);
        return kS_OK;
    });
}

}  // namespace marlwick::component
