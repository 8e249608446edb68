#pragma once
// The control's automation boundary: the dispatch interface _Tabulon (its
// members looked up by name and called by dispatch identifier with variant
// arguments) and the event interface __Tabulon (events delivered to
// registered sinks with their arguments by reference). Written so that a C
// boundary can wrap it as it is: nothing throws, every call returns a
// status, and only plain values and the public types cross.
//
// Arguments are passed in the member's order, left to right: args[0] is its
// first parameter and a property's new value is args[0]. Named arguments are
// not supported (a wrapper that receives them must reorder or refuse them).
// Every argument is coerced to its parameter's type as automation does (see
// README.md, "Automation"); a call that fails changes nothing, the result
// included.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "marlwick/StdFont.h"
#include "marlwick/Tabulon.h"
#include "marlwick/Variant.h"

namespace marlwick {

// Statuses, as automation hosts know them (negative as signed 32-bit values).
inline constexpr int32_t kS_OK = 0;
inline constexpr int32_t kDISP_E_MEMBERNOTFOUND = static_cast<int32_t>(0x80020003u);
inline constexpr int32_t kDISP_E_TYPEMISMATCH = static_cast<int32_t>(0x80020005u);
inline constexpr int32_t kDISP_E_UNKNOWNNAME = static_cast<int32_t>(0x80020006u);
inline constexpr int32_t kDISP_E_OVERFLOW = static_cast<int32_t>(0x8002000Au);
inline constexpr int32_t kDISP_E_BADPARAMCOUNT = static_cast<int32_t>(0x8002000Eu);
inline constexpr int32_t kE_POINTER = static_cast<int32_t>(0x80004003u);
inline constexpr int32_t kE_FAIL = static_cast<int32_t>(0x80004005u);
inline constexpr int32_t kE_OUTOFMEMORY = static_cast<int32_t>(0x8007000Eu);
inline constexpr int32_t kCONNECT_E_NOCONNECTION = static_cast<int32_t>(0x80040200u);

// How a member is called; the usual flag values, which may be combined (a
// host that does not know whether a name is a method or a property passes
// Method | PropertyGet). A call takes the first of the member's kinds, in the
// order method, get, let, set, that the flags name.
enum InvokeKind : uint16_t {
    kInvokeMethod = 1,
    kInvokePropertyGet = 2,
    kInvokePropertyPut = 4,     // let: a value
    kInvokePropertyPutRef = 8,  // set: an object (the Font)
};

// A host's receiver of the control's events. `dispid` is the event's number
// (TabulonEvent: 1 Click to 8 MouseUp); `args` its arguments in order, by
// reference: Integer arguments as Int16 variants, Single ones as Single
// variants. A handler may change them (any value that coerces to the
// argument's type); what it leaves flows back into the event. A value that
// does not coerce leaves that argument as it was. Exceptions a handler
// throws are caught and dropped at the boundary.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void Invoke(int32_t dispid, std::span<Variant* const> args) = 0;
};

// The dispatch interface over one control. It registers with the control's
// container for the events, so it must be destroyed before the control; a
// host may keep more than one, each with its own sinks. The C++ event sink
// (TabulonEvents) hears each event first, then this object's sinks in the
// order they were advised, all with the same arguments.
class TabulonDispatch {
public:
    explicit TabulonDispatch(Tabulon& control);
    ~TabulonDispatch();
    TabulonDispatch(const TabulonDispatch&) = delete;
    TabulonDispatch& operator=(const TabulonDispatch&) = delete;

    // A member's dispatch identifier by name, ignoring ASCII case. Unknown:
    // kDISP_E_UNKNOWNNAME, dispid unchanged.
    int32_t GetIDsOfNames(std::string_view name, int32_t& dispid) const;

    // Calls a member. `result` may be null when the caller does not want it;
    // a member without a result sets it to Empty, OpenFile to a Bool (true
    // when the file was loaded). Statuses: kS_OK; kDISP_E_MEMBERNOTFOUND for
    // an unknown identifier or a kind the member does not have;
    // kDISP_E_BADPARAMCOUNT; kDISP_E_TYPEMISMATCH for an argument that does
    // not coerce (and for the Font, which a Variant cannot carry: use
    // InvokeFont); kDISP_E_OVERFLOW for a value outside its parameter's
    // range; MouseWheel's own failure status. Booleans come back as Bool,
    // Integers as Int16, Longs, enumerations and colours as Int32 (a colour's
    // 32 bits as they are), Currency as Currency.
    int32_t Invoke(int32_t dispid, uint16_t kind, std::span<const Variant> args, Variant* result);

    // The Font property (dispatch identifier -512): kInvokePropertyGet fills
    // `font`, kInvokePropertyPutRef sets it. Another identifier:
    // kDISP_E_MEMBERNOTFOUND, as another kind is.
    int32_t InvokeFont(int32_t dispid, uint16_t kind, StdFont& font);

    // Registers an event sink; the cookie (never 0) unregisters it. Null:
    // kE_POINTER. A sink may advise or unadvise from inside an event: one
    // unadvised there hears no more of it, one advised there hears the next.
    int32_t Advise(EventSink* sink, uint32_t& cookie);
    // kCONNECT_E_NOCONNECTION for a cookie not advised.
    int32_t Unadvise(uint32_t cookie);

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace marlwick
