#include "control/automation/TypeLibraryModel.h"

#include <string>

namespace marlwick::automation {
namespace {

// The public type codes are the description's, value for value, so the
// conversion cannot map one type to another.
#define MARLWICK_SAME_TYPE(t) static_assert(static_cast<uint8_t>(ValueType::t) == static_cast<uint8_t>(TypeLibType::t))
MARLWICK_SAME_TYPE(None);
MARLWICK_SAME_TYPE(Long);
MARLWICK_SAME_TYPE(Integer);
MARLWICK_SAME_TYPE(Boolean);
MARLWICK_SAME_TYPE(Single);
MARLWICK_SAME_TYPE(String);
MARLWICK_SAME_TYPE(Currency);
MARLWICK_SAME_TYPE(Variant);
MARLWICK_SAME_TYPE(OleColor);
MARLWICK_SAME_TYPE(Font);
MARLWICK_SAME_TYPE(GridMatchKey);
MARLWICK_SAME_TYPE(ImportFormats);
MARLWICK_SAME_TYPE(EmpArray);
#undef MARLWICK_SAME_TYPE
static_assert(static_cast<uint8_t>(ValueType::EmpArray) + 1 == kTypeLibTypeCount);
static_assert(static_cast<uint8_t>(MemberKind::Method) == static_cast<uint8_t>(TypeLibMemberKind::Method));
static_assert(static_cast<uint8_t>(MemberKind::PropertyGet) == static_cast<uint8_t>(TypeLibMemberKind::PropertyGet));
static_assert(static_cast<uint8_t>(MemberKind::PropertyLet) == static_cast<uint8_t>(TypeLibMemberKind::PropertyLet));
static_assert(static_cast<uint8_t>(MemberKind::PropertySet) == static_cast<uint8_t>(TypeLibMemberKind::PropertySet));

std::vector<TypeLibParam> paramsOf(std::span<const ParamDesc> params) {
    std::vector<TypeLibParam> out;
    for (const ParamDesc& p : params) out.push_back({std::string(p.name), typeLibType(p.type)});
    return out;
}

}  // namespace

TypeLibType typeLibType(ValueType type) { return static_cast<TypeLibType>(type); }
TypeLibMemberKind typeLibKind(MemberKind kind) { return static_cast<TypeLibMemberKind>(kind); }

TypeLibrary describedTypeLibrary() {
    TypeLibrary lib;
    lib.id = kLibraryId;
    lib.name = std::string(kLibraryName);
    lib.help = std::string(kLibraryHelp);
    lib.versionMajor = kLibraryVersionMajor;
    lib.versionMinor = kLibraryVersionMinor;
    lib.locale = kLibraryLocale;

    lib.coclass = {kTabulonClassId, "Tabulon", kTypeLibClassControl, kDispatchInterfaceIndex, kEventInterfaceIndex};

    TypeLibInterface dispatch{kTabulonInterfaceId, "_Tabulon",
                              kTypeLibHidden | kTypeLibDual | kTypeLibNonExtensible | kTypeLibOleAutomation, {}};
    for (const MemberDesc& m : kMembers)
        dispatch.members.push_back({std::string(m.name), typeLibKind(m.kind), m.dispid, typeLibType(m.result),
                                    std::string(m.help), paramsOf(m.params)});
    TypeLibInterface events{kTabulonEventsId, "__Tabulon", kTypeLibSource, {}};
    for (const EventDesc& e : kEvents)
        events.members.push_back({std::string(e.name), TypeLibMemberKind::Method, e.dispid, TypeLibType::None,
                                  std::string(e.help), paramsOf(e.params)});
    lib.interfaces = {std::move(dispatch), std::move(events)};

    for (const EnumDesc& e : kEnums) {
        TypeLibEnum out{e.id, std::string(e.name), {}};
        for (const EnumMemberDesc& m : e.members) out.members.push_back({std::string(m.name), m.value});
        lib.enums.push_back(std::move(out));
    }

    for (std::size_t i = 0; i < std::size(kTabulonAliasIds); ++i)
        lib.aliases.push_back({kTabulonAliasIds[i], "Tabulon___v" + std::to_string(i), kDispatchInterfaceIndex});
    return lib;
}

}  // namespace marlwick::automation
