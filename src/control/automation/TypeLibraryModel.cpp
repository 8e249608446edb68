#include "control/automation/TypeLibraryModel.h"

#include <string>

namespace marlwick::automation {
namespace {

std::vector<TypeLibParam> paramsOf(std::span<const ParamDesc> params) {
    std::vector<TypeLibParam> out;
    for (const ParamDesc& p : params) out.push_back({std::string(p.name), p.type});
    return out;
}

}  // namespace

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
        dispatch.members.push_back({std::string(m.name), m.kind, m.dispid, m.result,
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
        lib.aliases.push_back(
            {kTabulonAliasIds[i], "Tabulon___v" + std::to_string(i), kTypeLibHidden, kDispatchInterfaceIndex});
    return lib;
}

}  // namespace marlwick::automation
