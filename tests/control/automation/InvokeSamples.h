#pragma once
// What the automation tests pass to the dispatch interface for a member as
// the description and the type library list it: the invoke flag of its kind
// and an argument of each parameter's type, in the form a host would pass it.
#include <cstdint>

#include "marlwick/Automation.h"
#include "marlwick/Currency.h"
#include "marlwick/Enums.h"
#include "marlwick/TypeLibrary.h"
#include "marlwick/Variant.h"

namespace marlwick::test {

inline uint16_t flagOf(TypeLibMemberKind kind) {
    switch (kind) {
        case TypeLibMemberKind::Method: return kInvokeMethod;
        case TypeLibMemberKind::PropertyGet: return kInvokePropertyGet;
        case TypeLibMemberKind::PropertyLet: return kInvokePropertyPut;
        case TypeLibMemberKind::PropertySet: return kInvokePropertyPutRef;
    }
    return 0;
}

// Font and None take no Variant argument: Empty.
inline Variant sampleOf(TypeLibType type) {
    switch (type) {
        case TypeLibType::Long:
        case TypeLibType::Variant: return Variant(int32_t{0});
        case TypeLibType::Integer: return Variant(int16_t{1});
        case TypeLibType::Boolean: return Variant(true);
        case TypeLibType::Single: return Variant(1.5f);
        case TypeLibType::String: return Variant("Name");
        case TypeLibType::Currency: return Variant(Currency{10000});
        case TypeLibType::OleColor: return Variant(int32_t{0x00332211});
        case TypeLibType::GridMatchKey: return Variant(int32_t{eName});
        case TypeLibType::ImportFormats: return Variant(int32_t{eTabFormat});
        case TypeLibType::EmpArray: return Variant(int32_t{EmpName});
        case TypeLibType::Font:
        case TypeLibType::None: break;
    }
    return Variant();
}

}  // namespace marlwick::test
