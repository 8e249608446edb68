#pragma once
// The control as a component: what libMarlwick.so offers a host that loads it
// with dlopen instead of linking it. Four C entry points, and a few abstract
// interfaces laid out as tables of virtual functions, each reached through
// QueryInterface by its fixed identifier (marlwick/Identifiers.h).
//
//   DllGetClassObject(&kTabulonClassId, &kClassFactoryInterfaceId, &f)
//     -> ClassFactory::CreateInstance(site, kTabulonInterfaceId, &control)
//          -> TabulonInterface   the dispatch interface _Tabulon and its events
//          -> HeadlessView       (QueryInterface) size, input, picture, focus
//
// Rules every interface keeps:
// - Nothing throws across the boundary: every call returns a status (0
//   success, negative failure; Automation.h and below list them).
// - An out pointer is checked: null gives kE_POINTER. A failed
//   QueryInterface or creation sets *out to null.
// - Objects are counted by reference: what QueryInterface, CreateInstance or
//   DllGetClassObject hands out holds one reference, which the caller gives
//   back with Release. The object goes when its last reference does. A host
//   keeps them in a Ref<T> (below), which gives the reference back when it
//   goes, and asks for them with the typed calls (Ref::query,
//   createInstance<T>), so that it never counts by hand.
// - The control runs on one thread, the host's: calls on one control (and
//   the events it raises) must come from the thread that created it.
//   Reference counts and the library's counts are atomic.
// - Values cross as the public C++ types (Variant, StdFont, EventSink), so
//   a host is built with the same C++ library as libMarlwick.so (the
//   system's libstdc++).
#include <cstddef>
#include <cstdint>
#include <utility>

#include "marlwick/Automation.h"
#include "marlwick/Identifiers.h"
#include "marlwick/Input.h"
#include "marlwick/StdFont.h"
#include "marlwick/Variant.h"

namespace marlwick {

// Statuses of the component boundary, besides those of Automation.h.
inline constexpr int32_t kS_FALSE = 1;
inline constexpr int32_t kE_NOINTERFACE = static_cast<int32_t>(0x80004002u);
inline constexpr int32_t kE_INVALIDARG = static_cast<int32_t>(0x80070057u);
inline constexpr int32_t kE_NOT_SUFFICIENT_BUFFER = static_cast<int32_t>(0x8007007Au);
inline constexpr int32_t kCLASS_E_CLASSNOTAVAILABLE = static_cast<int32_t>(0x80040111u);
// The registry has no such class (or ProgID), or its entry names no library.
inline constexpr int32_t kREGDB_E_CLASSNOTREG = static_cast<int32_t>(0x80040154u);
// The library a registration names cannot be loaded, or lacks an entry point.
inline constexpr int32_t kE_MOD_NOT_FOUND = static_cast<int32_t>(0x8007007Eu);
inline constexpr int32_t kE_PROC_NOT_FOUND = static_cast<int32_t>(0x8007007Fu);

// The base of every interface (identifier kUnknownInterfaceId). Asking any
// interface of an object for kUnknownInterfaceId gives the same pointer, the
// object's identity.
class Unknown {
public:
    static constexpr const Guid& kInterfaceId = kUnknownInterfaceId;

    // kS_OK with *out set and one reference added; kE_NOINTERFACE with *out
    // null for an interface the object does not have.
    virtual int32_t QueryInterface(const Guid& iid, void** out) = 0;
    // The count after the change (for tests and diagnostics only).
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    ~Unknown() = default;  // objects go through Release, never delete
};

// The container a host gives the control: it outlives every control created
// on it. Its calls come from inside the control's calls and must not throw.
class Site {
public:
    // The client size to create the control with, in pixels.
    virtual void GetClientSize(int32_t* width, int32_t* height) = 0;
    // The control's miscellaneous status bits (kTabulonMiscStatus), told
    // once when the control is created, before anything else reaches the
    // site.
    virtual void OnMiscStatus(uint32_t status) = 0;
    // A property's storage key (as in the form-storage text, "BackColor",
    // "Font", ...), each time the control reports it changed: the host's
    // form needs saving. The text lives only for the call.
    virtual void OnPropertyChanged(const char* key) = 0;

protected:
    ~Site() = default;
};

// The class object of Tabulon (kClassFactoryInterfaceId).
class ClassFactory : public Unknown {
public:
    static constexpr const Guid& kInterfaceId = kClassFactoryInterfaceId;

    // A new control on `site`, created, initialised and shown as a new
    // placement, handed out as `iid` (kTabulonInterfaceId, an alias of it,
    // kHeadlessViewInterfaceId or kUnknownInterfaceId). Null site or out:
    // kE_POINTER; another iid: kE_NOINTERFACE, and no control is left.
    virtual int32_t CreateInstance(Site* site, const Guid& iid, void** out) = 0;
    // Keeps the library from unloading while locked (DllCanUnloadNow answers
    // 1), even with no object alive. Locks count; unlocking more often than
    // locked gives kE_FAIL and changes nothing.
    virtual int32_t LockServer(bool lock) = 0;

protected:
    ~ClassFactory() = default;
};

// The dispatch interface _Tabulon (kTabulonInterfaceId, or any of
// kTabulonAliasIds) and its events: TabulonDispatch (Automation.h) behind a
// C-shaped call. Statuses and argument order are TabulonDispatch's.
class TabulonInterface : public Unknown {
public:
    static constexpr const Guid& kInterfaceId = kTabulonInterfaceId;

    // `name` NUL-terminated, ASCII case ignored.
    virtual int32_t GetIDsOfNames(const char* name, int32_t* dispid) = 0;
    // `args` holds `argCount` arguments, left to right (may be null when
    // argCount is 0); `result` may be null.
    virtual int32_t Invoke(int32_t dispid, uint16_t kind, const Variant* args, uint32_t argCount,
                           Variant* result) = 0;
    // The Font (-512): kInvokePropertyGet fills `font`, kInvokePropertyPutRef
    // sets it.
    virtual int32_t InvokeFont(int32_t dispid, uint16_t kind, StdFont* font) = 0;
    // The sink hears every event of __Tabulon until unadvised; it is not
    // counted by reference: the host keeps it alive until then.
    virtual int32_t Advise(EventSink* sink, uint32_t* cookie) = 0;
    virtual int32_t Unadvise(uint32_t cookie) = 0;

protected:
    ~TabulonInterface() = default;
};

// The control's window without a display (kHeadlessViewInterfaceId): what a
// windowing host does to it, and what it shows. Input goes through the
// control's message queue as a person's would, and is handled, events
// included, before the call returns. Positions are client pixels; buttons,
// shift states and key codes are marlwick/Input.h's.
class HeadlessView : public Unknown {
public:
    static constexpr const Guid& kInterfaceId = kHeadlessViewInterfaceId;

    virtual int32_t Resize(int32_t width, int32_t height) = 0;
    virtual int32_t MouseDown(int16_t button, int16_t shift, float x, float y) = 0;
    virtual int32_t MouseUp(int16_t button, int16_t shift, float x, float y) = 0;
    virtual int32_t MouseMove(int16_t button, int16_t shift, float x, float y) = 0;
    // The left button: down, up, click.
    virtual int32_t Click(float x, float y) = 0;
    // Down, up, click, double click, up.
    virtual int32_t DoubleClick(float x, float y) = 0;
    // A whole stroke to the focused window: down, press when the key gives a
    // character, up (virtual-key codes, as HeadlessHost::key takes).
    virtual int32_t Key(int16_t keyCode, int16_t shift) = 0;
    // The host's wheel: MouseWheel with the screen point, then the focused
    // window. MouseWheel's failure status is this call's.
    virtual int32_t Wheel(int32_t rotation, float x, float y) = 0;
    // The host's window loses the focus to another application.
    virtual int32_t FocusAway() = 0;
    // The picture as shown, 0x00RRGGBB a pixel, rows top down. Sets *width
    // and *height always; copies the pixels when `pixels` holds `capacity`
    // >= width * height of them (kE_NOT_SUFFICIENT_BUFFER otherwise; a null
    // `pixels` with capacity 0 just asks the size and answers kS_FALSE).
    virtual int32_t Snapshot(int32_t* width, int32_t* height, uint32_t* pixels, std::size_t capacity) = 0;
    // The focused window's name ("Tabulon", "List1", "List2", "HScroll1",
    // "VScroll1", or "" for none), NUL-terminated into `name`, which holds
    // `capacity` bytes (kE_NOT_SUFFICIENT_BUFFER when it does not fit).
    virtual int32_t FocusedWindow(char* name, std::size_t capacity) = 0;

protected:
    ~HeadlessView() = default;
};

// One reference to an object, as one of its interfaces T (an interface
// above: its kInterfaceId names it). Move-only; the reference is given back
// (Release) when the Ref is destroyed, reset or assigned over.
template <class T>
class Ref {
public:
    Ref() = default;
    // Takes over a reference the caller holds, as QueryInterface,
    // CreateInstance or DllGetClassObject handed it out; null for none.
    static Ref adopt(T* held) noexcept {
        Ref r;
        r.m_object = held;
        return r;
    }
    ~Ref() { reset(); }
    Ref(Ref&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            reset();
            m_object = std::exchange(other.m_object, nullptr);
        }
        return *this;
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    T* get() const noexcept { return m_object; }
    T* operator->() const noexcept { return m_object; }
    T& operator*() const noexcept { return *m_object; }
    explicit operator bool() const noexcept { return m_object != nullptr; }

    // Gives the reference back now; the Ref is empty afterwards.
    void reset() noexcept {
        if (T* object = std::exchange(m_object, nullptr)) object->Release();
    }
    // Hands the reference to the caller, who gives it back with Release.
    [[nodiscard]] T* detach() noexcept { return std::exchange(m_object, nullptr); }

    // QueryInterface as a typed call: the same object as U, holding a
    // reference of its own; empty when the object has no such interface (or
    // this Ref is empty).
    template <class U>
    Ref<U> query() const {
        void* out = nullptr;
        if (!m_object || m_object->QueryInterface(U::kInterfaceId, &out) != kS_OK) return {};
        return Ref<U>::adopt(static_cast<U*>(out));
    }

private:
    T* m_object = nullptr;
};

// ClassFactory::CreateInstance as a typed call: the new control as T in
// `out` (empty on a failure), and CreateInstance's status.
template <class T>
int32_t createInstance(ClassFactory& factory, Site& site, Ref<T>& out) {
    void* created = nullptr;
    const int32_t status = factory.CreateInstance(&site, T::kInterfaceId, &created);
    out = Ref<T>::adopt(static_cast<T*>(created));
    return status;
}

// The entry points' types, for a host that finds them with dlsym.
using DllRegisterServerFn = int32_t (*)();
using DllUnregisterServerFn = int32_t (*)();
using DllCanUnloadNowFn = int32_t (*)();
using DllGetClassObjectFn = int32_t (*)(const Guid* clsid, const Guid* iid, void** out);

}  // namespace marlwick

// The four entry points libMarlwick.so exports, with C linkage; nothing else
// of it is visible. Declared here so that the library defines exactly these.
//
// DllRegisterServer writes the class, its two interfaces, the type library
// and the ProgID "Marlwick.Tabulon" into the registry file (MARLWICK_REGISTRY,
// else $XDG_CONFIG_HOME/marlwick/registry, else ~/.config/marlwick/registry),
// naming the library by the absolute path it was loaded from; entries of other
// classes stay. DllUnregisterServer takes away exactly those entries (the
// ProgID only while it still names this class). Both return 0, or the
// registry file's failure status with the file left as it was (0x8007000D
// for a file that is not a registry, 0x80070005 for one that may not be
// written, 0x80004005 otherwise).
//
// DllGetClassObject hands out the class factory of kTabulonClassId as `iid`
// (kClassFactoryInterfaceId or kUnknownInterfaceId): kE_POINTER for a null
// pointer, kCLASS_E_CLASSNOTAVAILABLE for another class, kE_NOINTERFACE for
// another interface; *out is null on any failure.
//
// DllCanUnloadNow answers 0 when no object or class factory of the library is
// alive and no lock is held, else 1 (kS_FALSE).
#define MARLWICK_ENTRY_POINT extern "C" __attribute__((visibility("default")))
MARLWICK_ENTRY_POINT int32_t DllRegisterServer(void);
MARLWICK_ENTRY_POINT int32_t DllUnregisterServer(void);
MARLWICK_ENTRY_POINT int32_t DllGetClassObject(const marlwick::Guid* clsid, const marlwick::Guid* iid, void** out);
MARLWICK_ENTRY_POINT int32_t DllCanUnloadNow(void);
