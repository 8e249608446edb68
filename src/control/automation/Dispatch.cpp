// The dispatch interface: name lookup and argument checks come from the
// description, each member's call from the bindings below, and the events
// from a relay the control's container feeds after the host's C++ sink.
#include "control/automation/Dispatch.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "control/TabulonAccess.h"
#include "platform/container/ControlSurface.h"
#include "marlwick/Automation.h"
#include "marlwick/Events.h"
#include "support/Checked.h"

namespace marlwick {
namespace automation {
namespace {

// --- Coercion ------------------------------------------------------------------

bool equalsIgnoringCase(const std::string& text, std::string_view word) { return sameNameIgnoringCase(text, word); }

// The value rounded to a whole number (a half to the even neighbour), as a
// double: exact for every value a 32-bit target can take.
int32_t roundedWhole(const Variant& value, double& out) {
    // Null is refused here and in the Boolean, Single and Currency coercions; only String and
    // Variant parameters take one.
    if (value.isNull()) return kDISP_E_TYPEMISMATCH;
    if (value.type() == Variant::Type::Currency) {
        // Rounded in integers, exactly, where a 32-bit integer can hold it;
        // beyond that only the range matters, and the double is near enough.
        if (const auto whole = value.toInt32()) {
            out = *whole;
            return kS_OK;
        }
    }
    // A currency too large for a 32-bit integer also lands here. Its double may be slightly off,
    // but any such amount still falls outside the Integer and Long ranges.
    const auto number = value.toNumber();
    if (!number) return kDISP_E_TYPEMISMATCH;
    if (!std::isfinite(*number)) return kDISP_E_OVERFLOW;
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    out = roundHalfEven(*number);
    return kS_OK;
}

// The range is tested after rounding, so for an Integer 32767.4 becomes 32767 and passes, while
// 32767.5 rounds to 32768 and overflows. `out` may hold the rejected number, so callers read it
// only on kS_OK.
int32_t coerceWhole(const Variant& value, double low, double high, double& out) {
    const int32_t status = roundedWhole(value, out);
    if (status != kS_OK) return status;
    if (!(out >= low && out <= high)) return kDISP_E_OVERFLOW;
    return kS_OK;
}

// Text is tried as the words true and false in any case, then as a number like every other type.
// `out` is set only on success.
int32_t coerceBoolean(const Variant& value, bool& out) {
    if (value.isNull()) return kDISP_E_TYPEMISMATCH;
    if (const std::string* text = value.asString()) {
        if (equalsIgnoringCase(*text, "true")) {
            out = true;
            return kS_OK;
        }
        if (equalsIgnoringCase(*text, "false")) {
            out = false;
            return kS_OK;
        }
    }
    // A currency is compared with a zero currency in its own type, so no conversion to a number
    // decides whether a tiny amount counts as true.
    if (value.type() == Variant::Type::Currency) {
        out = value != Variant(Currency{});
        return kS_OK;
    }
    // Text that is neither word falls through to here, and is a type mismatch unless toNumber can
    // read it.
    const auto number = value.toNumber();
    if (!number) return kDISP_E_TYPEMISMATCH;
    out = *number != 0;
    return kS_OK;
}

// std::to_chars without a precision writes the fewest digits that read back as the same T,
// whatever the locale. The type therefore matters: 0.1 held as a float prints as 0.1, but the same
// value widened to double would print as 0.10000000149011612.
template <class T>
std::string shortest(T v) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

std::string toText(const Variant& value) {
    switch (value.type()) {
        case Variant::Type::Empty:
        case Variant::Type::Null: return {};
        case Variant::Type::String: return *value.asString();
        case Variant::Type::Bool: return *value.toNumber() != 0 ? "True" : "False";
        case Variant::Type::Int16:
        case Variant::Type::Int32: return std::to_string(*value.toInt32());
        case Variant::Type::Single: return shortest(static_cast<float>(*value.toNumber()));
        case Variant::Type::Double: return shortest(*value.toNumber());
        case Variant::Type::Currency: return value.asCurrency()->toText();
    }
    return {};
}

// `out` is written only when the status is kS_OK, which lets takeBack and Invoke drop a failed
// value. On success it has the exact form that the argument readers below dereference unchecked,
// so a change to a case here must be matched there.
int32_t coerce(const Variant& value, ValueType type, Variant& out) {
    double whole = 0;
    int32_t status = kS_OK;
    switch (type) {
        case ValueType::Long:
        case ValueType::GridMatchKey:
        case ValueType::ImportFormats:
        case ValueType::EmpArray:
            // Enumerations are held only to the 32-bit range; a number that names no member of the
            // enumeration still passes through to the control.
            status = coerceWhole(value, -2147483648.0, 2147483647.0, whole);
            if (status == kS_OK) out = Variant(static_cast<int32_t>(whole));
            return status;
        case ValueType::Integer:
            status = coerceWhole(value, -32768.0, 32767.0, whole);
            if (status == kS_OK) out = Variant(static_cast<int16_t>(whole));
            return status;
        case ValueType::OleColor:
            // A colour is unsigned, but hosts often hold one in a signed
            // 32-bit integer (a system colour is then negative): both name
            // the same 32 bits.
            status = coerceWhole(value, -2147483648.0, 4294967295.0, whole);
            // The cast goes through int64_t because converting a negative double straight to
            // uint32_t is undefined. Both -1 and 4294967295 become 0xFFFFFFFF and are stored as
            // the Int32 -1.
            if (status == kS_OK)
                out = Variant(static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(whole))));
            return status;
        case ValueType::Boolean: {
            bool b = false;
            status = coerceBoolean(value, b);
            if (status == kS_OK) out = Variant(b);
            return status;
        }
        case ValueType::Single: {
            if (value.isNull()) return kDISP_E_TYPEMISMATCH;
            const auto number = value.toNumber();
            if (!number) return kDISP_E_TYPEMISMATCH;
            // A finite number beyond float's largest, about 3.4e38, overflows, for example 1e39.
            // Infinity and NaN are turned away by the next test with the same status.
            if (std::isfinite(*number) && std::fabs(*number) > std::numeric_limits<float>::max())
                return kDISP_E_OVERFLOW;
            if (!std::isfinite(*number)) return kDISP_E_OVERFLOW;
            out = Variant(static_cast<float>(*number));
            return kS_OK;
        }
        case ValueType::String:
            // A null string is taken as the empty one, as the control's
            // members take a null string.
            out = Variant(toText(value));
            // No value is refused for a String parameter: numbers and booleans are written out as
            // text.
            return kS_OK;
        case ValueType::Currency: {
            if (value.type() == Variant::Type::Currency) {
                // Passed on untouched, because a trip through double could change an amount of
                // more than 2^53 units.
                out = value;
                return kS_OK;
            }
            if (value.isNull()) return kDISP_E_TYPEMISMATCH;
            const auto number = value.toNumber();
            if (!number) return kDISP_E_TYPEMISMATCH;
            // Scaled to ten-thousandths and rounded there, so 1.23456 becomes 12345.6, then 12346
            // units, which is 1.2346.
            const double units = roundHalfEven(*number * 10000.0);
            if (!(units >= -9223372036854775808.0 && units < 9223372036854775808.0)) return kDISP_E_OVERFLOW;
            out = Variant(Currency{static_cast<int64_t>(units)});
            return kS_OK;
        }
        // Handed on with its own type, Null included, so the control's member has to deal with
        // whatever the host sent.
        case ValueType::Variant: out = value; return kS_OK;
        case ValueType::Font:
        case ValueType::None: return kDISP_E_TYPEMISMATCH;
    }
    return kDISP_E_TYPEMISMATCH;
}

// --- Bindings --------------------------------------------------------------------

namespace {

using Args = std::span<const Variant>;

// Arguments arrive coerced (see Call), so these read them without checks.
int32_t asLong(const Variant& v) { return *v.toInt32(); }
// Narrowing loses nothing, since coerce has already held the value to -32768 through 32767.
int16_t asInteger(const Variant& v) { return static_cast<int16_t>(*v.toInt32()); }
bool asBoolean(const Variant& v) { return *v.toNumber() != 0; }
// Undoes the signed storage chosen by coerce for OleColor: the Int32 -1 is the colour 0xFFFFFFFF
// again.
uint32_t asColor(const Variant& v) { return static_cast<uint32_t>(*v.toInt32()); }
// The reference points into the coerced arguments that Invoke owns, so it is good only for the
// length of the call.
const std::string& asString(const Variant& v) { return *v.asString(); }
// Colours of 0x80000000 and above come out as negative numbers with the same 32 bits, the form
// that coerce also accepts.
Variant colorResult(uint32_t color) { return Variant(static_cast<int32_t>(color)); }

constexpr Binding kBindings[] = {
    {dispid::kGetChecked, MemberKind::Method,
     [](Tabulon& t, Args a, Variant& r) { r = Variant(t.GetChecked(asLong(a[0]))); return kS_OK; }, nullptr},
    {dispid::kCheckedRowsCount, MemberKind::PropertyGet,
     [](Tabulon& t, Args, Variant& r) { r = Variant(t.CheckedRowsCount()); return kS_OK; }, nullptr},
    {dispid::kCols, MemberKind::PropertyGet,
     [](Tabulon& t, Args, Variant& r) { r = Variant(t.Cols()); return kS_OK; }, nullptr},
    {dispid::kRows, MemberKind::PropertyGet,
     [](Tabulon& t, Args, Variant& r) { r = Variant(t.Rows()); return kS_OK; }, nullptr},
    {dispid::kGetFieldMappingForCol, MemberKind::Method,
     [](Tabulon& t, Args a, Variant& r) { r = Variant(t.GetFieldMappingForCol(a[0])); return kS_OK; }, nullptr},
    {dispid::kGetAllFieldMappings, MemberKind::Method,
     [](Tabulon& t, Args, Variant& r) { r = Variant(t.GetAllFieldMappings()); return kS_OK; }, nullptr},
    {dispid::kSetAllFieldMappings, MemberKind::Method,
     [](Tabulon& t, Args a, Variant&) { t.SetAllFieldMappings(asString(a[0])); return kS_OK; }, nullptr},
    {dispid::kGetCellText, MemberKind::Method,
     [](Tabulon& t, Args a, Variant& r) { r = Variant(t.GetCellText(asLong(a[0]), asLong(a[1]))); return kS_OK; },
     nullptr},
    {dispid::kGetCellValue, MemberKind::Method,
     [](Tabulon& t, Args a, Variant& r) { r = Variant(t.GetCellValue(asLong(a[0]), asLong(a[1]))); return kS_OK; },
     nullptr},
    {dispid::kBackColor, MemberKind::PropertyGet,
     [](Tabulon& t, Args, Variant& r) { r = colorResult(t.BackColor()); return kS_OK; }, nullptr},
    {dispid::kMatchWith, MemberKind::PropertyGet,
     [](Tabulon& t, Args, Variant& r) { r = Variant(static_cast<int32_t>(t.MatchWith())); return kS_OK; }, nullptr},
    {dispid::kMatchWith, MemberKind::PropertyLet,
     [](Tabulon& t, Args a, Variant&) { t.MatchWith(asLong(a[0])); return kS_OK; }, nullptr},
    {dispid::kBackColor, MemberKind::PropertyLet,
     [](Tabulon& t, Args a, Variant&) { t.BackColor(asColor(a[0])); return kS_OK; }, nullptr},
    {dispid::kForeColor, MemberKind::PropertyGet,
     [](Tabulon& t, Args, Variant& r) { r = colorResult(t.ForeColor()); return kS_OK; }, nullptr},
    {dispid::kForeColor, MemberKind::PropertyLet,
     [](Tabulon& t, Args a, Variant&) { t.ForeColor(asColor(a[0])); return kS_OK; }, nullptr},
    {dispid::kEnabled, MemberKind::PropertyGet,
     [](Tabulon& t, Args, Variant& r) { r = Variant(t.Enabled()); return kS_OK; }, nullptr},
    {dispid::kEnabled, MemberKind::PropertyLet,
     [](Tabulon& t, Args a, Variant&) { t.Enabled(asBoolean(a[0])); return kS_OK; }, nullptr},
    {dispid::kFont, MemberKind::PropertyGet, nullptr, [](Tabulon& t, StdFont& f) { f = t.Font(); return kS_OK; }},
    {dispid::kFont, MemberKind::PropertySet, nullptr, [](Tabulon& t, StdFont& f) { t.Font(f); return kS_OK; }},
    {dispid::kBackStyle, MemberKind::PropertyGet,
     [](Tabulon& t, Args, Variant& r) { r = Variant(t.BackStyle()); return kS_OK; }, nullptr},
    {dispid::kBackStyle, MemberKind::PropertyLet,
     [](Tabulon& t, Args a, Variant&) { t.BackStyle(asInteger(a[0])); return kS_OK; }, nullptr},
    {dispid::kBorderStyle, MemberKind::PropertyGet,
     [](Tabulon& t, Args, Variant& r) { r = Variant(t.BorderStyle()); return kS_OK; }, nullptr},
    {dispid::kBorderStyle, MemberKind::PropertyLet,
     [](Tabulon& t, Args a, Variant&) { t.BorderStyle(asInteger(a[0])); return kS_OK; }, nullptr},
    {dispid::kRefresh, MemberKind::Method, [](Tabulon& t, Args, Variant&) { t.Refresh(); return kS_OK; }, nullptr},
    {dispid::kLayoutRectangles, MemberKind::Method,
     [](Tabulon& t, Args, Variant&) { t.LayoutRectangles(); return kS_OK; }, nullptr},
    // The description gives OpenFile no result; whether the file loaded comes
    // back as a Bool that a host may ignore.
    {dispid::kOpenFile, MemberKind::Method,
     [](Tabulon& t, Args a, Variant& r) {
         r = Variant(t.OpenFile(asString(a[0]), static_cast<ImportFormats>(asLong(a[1]))));
         return kS_OK;
     },
     nullptr},
    {dispid::kSetEmpList, MemberKind::Method,
     [](Tabulon& t, Args a, Variant&) { t.SetEmpList(asString(a[0])); return kS_OK; }, nullptr},
    {dispid::kHasHeaders, MemberKind::PropertyGet,
     [](Tabulon& t, Args, Variant& r) { r = Variant(t.HasHeaders()); return kS_OK; }, nullptr},
    {dispid::kHasHeaders, MemberKind::PropertyLet,
     [](Tabulon& t, Args a, Variant&) { t.HasHeaders(asBoolean(a[0])); return kS_OK; }, nullptr},
    {dispid::kSelectAll, MemberKind::Method, [](Tabulon& t, Args, Variant&) { t.SelectAll(); return kS_OK; }, nullptr},
    {dispid::kSelectNone, MemberKind::Method,
     [](Tabulon& t, Args, Variant&) { t.SelectNone(); return kS_OK; }, nullptr},
    {dispid::kFindBy, MemberKind::Method,
     [](Tabulon& t, Args a, Variant& r) {
         r = Variant(t.FindBy(asString(a[0]), static_cast<EmpArray>(asLong(a[1]))));
         return kS_OK;
     },
     nullptr},
    {dispid::kMatchUp, MemberKind::Method, [](Tabulon& t, Args, Variant&) { t.MatchUp(); return kS_OK; }, nullptr},
    {dispid::kSetMapList, MemberKind::Method,
     [](Tabulon& t, Args a, Variant&) { t.SetMapList(asString(a[0])); return kS_OK; }, nullptr},
    {dispid::kGetEmployeeDataForLine, MemberKind::Method,
     [](Tabulon& t, Args a, Variant& r) {
         r = t.GetEmployeeDataForLine(asLong(a[0]), static_cast<EmpArray>(asLong(a[1])));
         return kS_OK;
     },
     nullptr},
    // The one member whose failure is the call's status.
    {dispid::kMouseWheel, MemberKind::Method,
     [](Tabulon& t, Args a, Variant&) {
         return t.MouseWheel(asLong(a[0]), asLong(a[1]), asLong(a[2]), asLong(a[3]));
     },
     nullptr},
};

// The identifier alone is not enough, since a property's get and let share one.
const Binding* findBinding(int32_t dispid, MemberKind kind) {
    for (const Binding& b : kBindings)
        if (b.dispid == dispid && b.kind == kind) return &b;
    return nullptr;
}

// The described member a call means: the first of its kinds, in the order
// method, get, let, set, that the flags name.
const MemberDesc* resolve(int32_t dispid, uint16_t kind) {
    // Hosts may set several flags at once. Rows called with both the method and get flags has no
    // method under its identifier, so the search moves on and finds the get.
    static constexpr std::pair<uint16_t, MemberKind> kKinds[] = {{kInvokeMethod, MemberKind::Method},
                                                                 {kInvokePropertyGet, MemberKind::PropertyGet},
                                                                 {kInvokePropertyPut, MemberKind::PropertyLet},
                                                                 {kInvokePropertyPutRef, MemberKind::PropertySet}};
    for (const auto& [flag, memberKind] : kKinds)
        if ((kind & flag) != 0)
            if (const MemberDesc* m = findMember(dispid, memberKind)) return m;
    return nullptr;
}

}  // namespace

// The table is a constant with static storage, so the span stays valid for the whole program.
std::span<const Binding> bindings() { return kBindings; }

}  // namespace automation

// --- TabulonDispatch ---------------------------------------------------------------

using namespace automation;

// The relay: the container hears the control's events and passes them here
// (after the host's C++ sink), and this hands them to the advised sinks.
class TabulonDispatch::Impl final : public TabulonEvents {
public:
    explicit Impl(Tabulon& control) : m_control(control), m_surface(TabulonAccess::surface(control)) {
        m_surface.addEventListener(this);
    }
    ~Impl() override { m_surface.removeEventListener(this); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    Tabulon& control() { return m_control; }

    // The sink is held as a plain pointer and not owned, so it must stay alive until it is
    // unadvised or the dispatch object is gone. Advising one sink twice gives two cookies, and it
    // then hears each event twice.
    uint32_t advise(EventSink* sink) {
        const uint32_t cookie = m_nextCookie++;
        if (m_nextCookie == 0) m_nextCookie = 1;  // 0 is never a cookie
        m_sinks.emplace_back(cookie, sink);
        return cookie;
    }
    // False means the cookie is unknown, which includes one that was already unadvised.
    bool unadvise(uint32_t cookie) {
        const auto it = std::find_if(m_sinks.begin(), m_sinks.end(), [&](const auto& s) { return s.first == cookie; });
        if (it == m_sinks.end()) return false;
        m_sinks.erase(it);
        return true;
    }

    // TabulonEvents
    void Click() override { raise(evClick, {}); }
    void DblClick() override { raise(evDblClick, {}); }
    void KeyDown(int16_t& keyCode, int16_t& shift) override { key(evKeyDown, keyCode, shift); }
    // The handler may change the key: the value goes out in a Variant, and what is left there is
    // written back through the reference for the caller to see.
    void KeyPress(int16_t& keyAscii) override {
        Variant args[] = {Variant(keyAscii)};
        raise(evKeyPress, args);
        takeBack(args[0], keyAscii);
    }
    void KeyUp(int16_t& keyCode, int16_t& shift) override { key(evKeyUp, keyCode, shift); }
    void MouseDown(int16_t& b, int16_t& s, float& x, float& y) override { mouse(evMouseDown, b, s, x, y); }
    void MouseMove(int16_t& b, int16_t& s, float& x, float& y) override { mouse(evMouseMove, b, s, x, y); }
    void MouseUp(int16_t& b, int16_t& s, float& x, float& y) override { mouse(evMouseUp, b, s, x, y); }

private:
    // The sinks share one set of arguments, so a later sink sees what an earlier one left. Only
    // the final values are taken back, after all have been called.
    void key(TabulonEvent id, int16_t& keyCode, int16_t& shift) {
        Variant args[] = {Variant(keyCode), Variant(shift)};
        raise(id, args);
        takeBack(args[0], keyCode);
        takeBack(args[1], shift);
    }
    // The arguments must stand in the order of params::kMouse, since sinks receive them by
    // position.
    void mouse(TabulonEvent id, int16_t& button, int16_t& shift, float& x, float& y) {
        Variant args[] = {Variant(button), Variant(shift), Variant(x), Variant(y)};
        raise(id, args);
        takeBack(args[0], button);
        takeBack(args[1], shift);
        takeBack(args[2], x);
        takeBack(args[3], y);
    }

    // What a handler left in an argument, if it coerces to the argument's type.
    static void takeBack(const Variant& value, int16_t& to) {
        Variant coerced;
        // A value that does not fit is ignored and the old one stands: a handler that leaves 40000
        // in a key code changes nothing, as that is beyond an Integer.
        if (coerce(value, ValueType::Integer, coerced) == kS_OK) to = static_cast<int16_t>(*coerced.toInt32());
    }
    static void takeBack(const Variant& value, float& to) {
        Variant coerced;
        if (coerce(value, ValueType::Single, coerced) == kS_OK) to = static_cast<float>(*coerced.toNumber());
    }

    void raise(TabulonEvent id, std::span<Variant> args) {
        if (m_sinks.empty()) return;
        // Four slots suffice for the longest event, a mouse event with button, shift, x and y. An
        // event with more parameters would need a larger array, because the span below takes its
        // length from `args`.
        Variant* byReference[4] = {};
        for (std::size_t i = 0; i < args.size() && i < 4; ++i) byReference[i] = &args[i];
        // A sink may advise or unadvise while it hears the event: each one
        // is looked up again by its cookie before it is called.
        const auto advised = m_sinks;
        // Walking a copy keeps the loop valid when a handler changes m_sinks, which may move or
        // erase its elements. A sink advised during the event is not in the copy and first hears
        // the next one.
        for (const auto& entry : advised) {
            const bool still =
                std::any_of(m_sinks.begin(), m_sinks.end(), [&](const auto& s) { return s.first == entry.first; });
            if (!still) continue;
            try {
                // A sink that throws does not stop the others; the loop goes on with the next, and
                // whatever it had already written to the arguments stays.
                entry.second->Invoke(id, std::span<Variant* const>(byReference, args.size()));
            } catch (...) {
                // A host's handler cannot throw into the control.
            }
        }
    }

    Tabulon& m_control;
    ControlSurface& m_surface;
    // Kept in the order of advising, which is also the order in which sinks hear an event.
    std::vector<std::pair<uint32_t, EventSink*>> m_sinks;
    uint32_t m_nextCookie = 1;
};

TabulonDispatch::TabulonDispatch(Tabulon& control) : m_impl(std::make_unique<Impl>(control)) {}
// Defined here, where Impl is a complete type, because unique_ptr needs that to delete it.
TabulonDispatch::~TabulonDispatch() = default;

// `dispid` is left alone when the name is unknown. A property answers the same identifier for
// reading and writing, and the flags given to Invoke tell them apart.
int32_t TabulonDispatch::GetIDsOfNames(std::string_view name, int32_t& dispid) const {
    const auto found = findDispid(name);
    if (!found) return kDISP_E_UNKNOWNNAME;
    dispid = *found;
    return kS_OK;
}

// The flags and identifier pick a described member, its binding is found, the arguments are
// coerced and the call is made. Each step has its own status, and exceptions are turned into one
// too, so none reaches the host.
int32_t TabulonDispatch::Invoke(int32_t dispid, uint16_t kind, std::span<const Variant> args, Variant* result) {
    try {
        const MemberDesc* member = resolve(dispid, kind);
        if (!member) return kDISP_E_MEMBERNOTFOUND;
        // Looked up by the kind that resolve settled on, not by the host's flags, which may name
        // several.
        const Binding* binding = findBinding(member->dispid, member->kind);
        if (!binding) return kDISP_E_MEMBERNOTFOUND;
        if (!binding->call) return kDISP_E_TYPEMISMATCH;  // the Font: InvokeFont
        // The count must match exactly, as no parameter is optional. The new value of a property
        // counts as its one argument, so a let without it fails here.
        if (args.size() != member->params.size()) return kDISP_E_BADPARAMCOUNT;
        // All arguments are coerced into a separate list before the call, so a bad last argument
        // is reported without the control having been touched.
        std::vector<Variant> coerced(args.size());
        for (std::size_t i = 0; i < args.size(); ++i) {
            const int32_t status = coerce(args[i], member->params[i].type, coerced[i]);
            if (status != kS_OK) return status;
        }
        Variant value;
        const int32_t status = binding->call(m_impl->control(), coerced, value);
        // The host's result is written only on success, and a null pointer means that it does not
        // want one. A member that sets no result leaves `value` as it was constructed.
        if (status == kS_OK && result) *result = std::move(value);
        return status;
    } catch (const std::bad_alloc&) {
        return kE_OUTOFMEMORY;
    } catch (...) {
        return kE_FAIL;
    }
}

// The Font travels as a StdFont and not as a Variant, hence this separate entry: a get fills
// `font` and a set reads it.
int32_t TabulonDispatch::InvokeFont(int32_t dispid, uint16_t kind, StdFont& font) {
    try {
        const MemberDesc* member = resolve(dispid, kind);
        if (!member) return kDISP_E_MEMBERNOTFOUND;
        const Binding* binding = findBinding(member->dispid, member->kind);
        // Any member but the Font has no font call and is reported as not found, where Invoke
        // answers a type mismatch for the Font.
        if (!binding || !binding->font) return kDISP_E_MEMBERNOTFOUND;
        return binding->font(m_impl->control(), font);
    } catch (const std::bad_alloc&) {
        return kE_OUTOFMEMORY;
    } catch (...) {
        return kE_FAIL;
    }
}

int32_t TabulonDispatch::Advise(EventSink* sink, uint32_t& cookie) {
    if (!sink) return kE_POINTER;
    try {
        // Assigned only once the sink is stored, so after a failure the caller's cookie is
        // unchanged.
        cookie = m_impl->advise(sink);
        return kS_OK;
    } catch (...) {
        return kE_OUTOFMEMORY;
    }
}

int32_t TabulonDispatch::Unadvise(uint32_t cookie) {
    return m_impl->unadvise(cookie) ? kS_OK : kCONNECT_E_NOCONNECTION;
}

}  // namespace marlwick
