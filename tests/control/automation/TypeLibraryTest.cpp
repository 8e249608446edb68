// The type library the library carries: it reads back, it says member by
// member what the description says, every member it lists is reached through
// the dispatch interface with the listed kind and every bound member is
// listed, and the reader refuses cut, altered and hostile bytes.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "control/automation/Dispatch.h"
#include "control/automation/TabulonDescription.h"
#include "control/automation/TypeLibraryModel.h"
#include "marlwick/Automation.h"
#include "marlwick/Identifiers.h"
#include "marlwick/TypeLibrary.h"
#include "control/automation/InvokeSamples.h"
#include "support/HostFixture.h"

namespace marlwick::test {
namespace {

using automation::MemberDesc;
using automation::MemberKind;

std::vector<uint8_t> readFixture(const std::string& name) {
    std::ifstream in(std::string(MARLWICK_FIXTURES) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies the bytes into a vector of its own, so that tests can cut and alter them without touching
// the embedded ones.
std::vector<uint8_t> embeddedBytes() {
    const std::span<const uint8_t> bytes = embeddedTypeLibrary();
    return {bytes.begin(), bytes.end()};
}

// A read error is reported here but doesn't end the calling test, which then goes on with the
// library as the reader left it, and that is empty after a refusal. Callers therefore assert sizes
// before they index into it.
TypeLibrary embedded() {
    const TypeLibReadResult read = readTypeLibrary(embeddedTypeLibrary());
    EXPECT_EQ(read.error, TypeLibError::None) << "at " << read.offset;
    return read.library;
}

// --- Reading back --------------------------------------------------------------

TEST(TypeLibrary, TheEmbeddedBytesAreTheDescriptionSerialisedAndReadBackWhole) {
    const std::vector<uint8_t> bytes = embeddedBytes();
    ASSERT_FALSE(bytes.empty());
    // Ties the embedded bytes to the description: a change to the described members, names or help
    // texts makes this fail until the embedded bytes match again.
    EXPECT_EQ(bytes, writeTypeLibrary(automation::describedTypeLibrary()));
    const TypeLibReadResult read = readTypeLibrary(bytes);
    ASSERT_EQ(read.error, TypeLibError::None) << "at " << read.offset;
    EXPECT_EQ(read.library, automation::describedTypeLibrary());
    // Together with the comparison above this closes the circle: the reader loses nothing the
    // writer needs, and a library has one serialised form, byte for byte.
    EXPECT_EQ(writeTypeLibrary(read.library), bytes);
}

// The class points to its interfaces by index, so both indices are checked against the list before
// they are used.
TEST(TypeLibrary, LibraryClassAndInterfacesCarryTheirIdentifiersAndVersion) {
    const TypeLibrary lib = embedded();
    EXPECT_EQ(lib.id, kLibraryId);
    EXPECT_EQ(lib.name, "Marlwick");
    EXPECT_EQ(lib.help, "Marlwick");
    EXPECT_EQ(lib.versionMajor, 3);
    EXPECT_EQ(lib.versionMinor, 7);
    EXPECT_EQ(lib.locale, 0x409u);

    EXPECT_EQ(lib.coclass.id, kTabulonClassId);
    EXPECT_EQ(lib.coclass.name, "Tabulon");
    EXPECT_EQ(lib.coclass.flags, kTypeLibClassControl);
    ASSERT_EQ(lib.interfaces.size(), 2u);
    ASSERT_LT(lib.coclass.defaultInterface, lib.interfaces.size());
    ASSERT_LT(lib.coclass.sourceInterface, lib.interfaces.size());
    const TypeLibInterface& dispatch = lib.interfaces[lib.coclass.defaultInterface];
    const TypeLibInterface& events = lib.interfaces[lib.coclass.sourceInterface];
    EXPECT_EQ(dispatch.id, kTabulonInterfaceId);
    EXPECT_EQ(dispatch.name, "_Tabulon");
    // The flags are compared as a whole, so an extra flag fails as well as a missing one.
    EXPECT_EQ(dispatch.flags, kTypeLibHidden | kTypeLibDual | kTypeLibNonExtensible | kTypeLibOleAutomation);
    EXPECT_EQ(events.id, kTabulonEventsId);
    EXPECT_EQ(events.name, "__Tabulon");
    EXPECT_EQ(events.flags, kTypeLibSource);
}

TEST(TypeLibrary, AliasesNameTheDispatchInterfaceWithTheirOwnIdentifiers) {
    const TypeLibrary lib = embedded();
    const Guid ids[] = {kTabulonAlias0Id, kTabulonAlias1Id, kTabulonAlias2Id,
                        kTabulonAlias3Id, kTabulonAlias4Id, kTabulonAlias5Id};
    ASSERT_EQ(lib.aliases.size(), std::size(ids));
    for (std::size_t i = 0; i < std::size(ids); ++i) {
        EXPECT_EQ(lib.aliases[i].name, "Tabulon___v" + std::to_string(i));
        EXPECT_EQ(lib.aliases[i].id, ids[i]) << i;
        EXPECT_EQ(lib.aliases[i].interfaceIndex, lib.coclass.defaultInterface) << i;
        EXPECT_EQ(lib.aliases[i].flags, kTypeLibHidden) << i;
    }
}

// Fixes the order of the enumerations and of their members as well as the values, since entries
// are compared position by position.
TEST(TypeLibrary, EnumerationsListTheirMembersAndValues) {
    struct Expected {
        std::string_view name;
        Guid id;
        std::vector<std::pair<std::string_view, int32_t>> members;
    };
    const Expected expected[] = {
        {"EmpArray", kEmpArrayId, {{"EMPGUID", 0}, {"EmpName", 1}, {"EMPWorks", 2}, {"EmpPPS", 3}, {"EmpNameKey", 4}}},
        {"GridMatchKey", kGridMatchKeyId, {{"eNoMatch", 0}, {"eWorksNo", 1}, {"eName", 2}, {"ePPS", 3}}},
        {"ImportFormats", kImportFormatsId, {{"eTabFormat", 0}, {"eCommaFormat", 1}}},
    };
    const TypeLibrary lib = embedded();
    ASSERT_EQ(lib.enums.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(std::string(expected[i].name));
        EXPECT_EQ(lib.enums[i].name, expected[i].name);
        EXPECT_EQ(lib.enums[i].id, expected[i].id);
        // Has to be an assertion, because the inner loop indexes both lists up to the expected
        // size.
        ASSERT_EQ(lib.enums[i].members.size(), expected[i].members.size());
        for (std::size_t j = 0; j < expected[i].members.size(); ++j) {
            EXPECT_EQ(lib.enums[i].members[j].name, expected[i].members[j].first);
            EXPECT_EQ(lib.enums[i].members[j].value, expected[i].members[j].second);
        }
    }
    // The C++ enumerations hold the same values.
    EXPECT_EQ(EmpNameKey, 4);
    EXPECT_EQ(ePPS, 3);
    EXPECT_EQ(eCommaFormat, 1);
}

// The types are compared by their numeric value. An ASSERT in here leaves only this helper, so
// after a differing count the calling test carries on with the next member.
void expectSameParams(const std::vector<TypeLibParam>& listed, std::span<const automation::ParamDesc> described) {
    ASSERT_EQ(listed.size(), described.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(listed[i].name, described[i].name) << i;
        EXPECT_EQ(static_cast<uint8_t>(listed[i].type), static_cast<uint8_t>(described[i].type)) << i;
    }
}

TEST(TypeLibrary, DispatchMembersAreTheDescriptionsInOrder) {
    const TypeLibrary lib = embedded();
    ASSERT_EQ(lib.interfaces.size(), 2u);
    const std::vector<TypeLibMember>& members = lib.interfaces[automation::kDispatchInterfaceIndex].members;
    // Equal sizes are needed for the loop, and they also show that the library lists nothing
    // beyond the description.
    ASSERT_EQ(members.size(), automation::kMembers.size());
    // Compares by position, so the order of kMembers is part of what the library promises. Moving
    // an entry changes the serialised bytes too.
    for (std::size_t i = 0; i < members.size(); ++i) {
        const MemberDesc& d = automation::kMembers[i];
        SCOPED_TRACE(std::string(d.name));
        EXPECT_EQ(members[i].name, d.name);
        EXPECT_EQ(static_cast<uint8_t>(members[i].kind), static_cast<uint8_t>(d.kind));
        EXPECT_EQ(members[i].dispid, d.dispid);
        EXPECT_EQ(static_cast<uint8_t>(members[i].result), static_cast<uint8_t>(d.result));
        EXPECT_EQ(members[i].help, d.help);
        expectSameParams(members[i].params, d.params);
    }
}

// An event description has no kind or result to compare with, so the library is held to fixed
// ones: each event is listed as a method that returns nothing.
TEST(TypeLibrary, EventMembersAreTheDescribedEventsInOrder) {
    const TypeLibrary lib = embedded();
    ASSERT_EQ(lib.interfaces.size(), 2u);
    const std::vector<TypeLibMember>& members = lib.interfaces[automation::kEventInterfaceIndex].members;
    ASSERT_EQ(members.size(), automation::kEvents.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        const automation::EventDesc& e = automation::kEvents[i];
        SCOPED_TRACE(std::string(e.name));
        EXPECT_EQ(members[i].name, e.name);
        EXPECT_EQ(members[i].kind, TypeLibMemberKind::Method);
        EXPECT_EQ(members[i].dispid, e.dispid);
        EXPECT_EQ(members[i].result, TypeLibType::None);
        EXPECT_EQ(members[i].help, e.help);
        expectSameParams(members[i].params, e.params);
    }
}

// --- Against the dispatch interface ------------------------------------------------


class TypeLibraryDispatchTest : public HostFixture {
protected:
    // Bound to the fixture's grid, so direct calls on the grid and calls through the dispatch
    // interface meet the same control.
    TabulonDispatch dispatch{grid};
};

// Here the type library leads, not the description: names, kinds and argument types come from the
// bytes that were read back, as a host would get them.
TEST_F(TypeLibraryDispatchTest, EveryListedMemberIsInvocableByNameAndIdentifierWithItsKind) {
    load("Works No\tEmployee Name\r\nW1\tMary Smith\r\n");
    const TypeLibrary lib = embedded();
    ASSERT_EQ(lib.interfaces.size(), 2u);
    // A reference into lib, which must stay alive for the whole test; taking it from a temporary
    // library would leave it dangling.
    const std::vector<TypeLibMember>& members = lib.interfaces[automation::kDispatchInterfaceIndex].members;
    // Without this an empty list would pass, as the loop would have nothing to check.
    ASSERT_FALSE(members.empty());
    for (const TypeLibMember& m : members) {
        SCOPED_TRACE(m.name);
        int32_t id = 0;
        ASSERT_EQ(dispatch.GetIDsOfNames(m.name, id), kS_OK);
        EXPECT_EQ(id, m.dispid);
        const bool font = m.result == TypeLibType::Font || (m.params.size() == 1 && m.params[0].type == TypeLibType::Font);
        if (font) {
            // A set gets the font the grid already has, so trying it leaves the control as it was
            // for the members that follow.
            StdFont f = grid.Font();
            EXPECT_EQ(dispatch.InvokeFont(m.dispid, flagOf(m.kind), f), kS_OK);
            continue;
        }
        std::vector<Variant> args;
        for (const TypeLibParam& p : m.params) args.push_back(sampleOf(p.type));
        Variant result = Variant::null();
        const int32_t status = dispatch.Invoke(m.dispid, flagOf(m.kind), args, &result);
        if (m.name == "MouseWheel") {
            // The wheel method returns its own status, so the expected value comes from a direct
            // call with the same zeros that sampleOf supplies for Long.
            EXPECT_EQ(status, grid.MouseWheel(0, 0, 0, 0));
        } else {
            EXPECT_EQ(status, kS_OK);
        }
        // One argument fewer or more than listed is refused as a count.
        if (!m.params.empty()) {
            // The arguments that remain are still of the right types, so the count alone is the
            // reason for the refusal. Members without parameters are skipped because there is
            // nothing to take away.
            args.pop_back();
            EXPECT_EQ(dispatch.Invoke(m.dispid, flagOf(m.kind), args, nullptr), kDISP_E_BADPARAMCOUNT);
        }
    }
}

// The reverse of the test above: a kind the library leaves out must not work either. For a method
// that means three refused kinds, for a property with a get and a let two.
TEST_F(TypeLibraryDispatchTest, KindsNotListedForAnIdentifierAreNotFound) {
    const TypeLibrary lib = embedded();
    ASSERT_EQ(lib.interfaces.size(), 2u);
    std::set<std::pair<int32_t, TypeLibMemberKind>> listed;
    for (const TypeLibMember& m : lib.interfaces[automation::kDispatchInterfaceIndex].members)
        listed.emplace(m.dispid, m.kind);
    const TypeLibMemberKind kinds[] = {TypeLibMemberKind::Method, TypeLibMemberKind::PropertyGet,
                                       TypeLibMemberKind::PropertyLet, TypeLibMemberKind::PropertySet};
    for (const auto& [dispid, kind] : listed)
        for (TypeLibMemberKind other : kinds)
            if (!listed.count({dispid, other})) {
                Variant result;
                // No arguments are passed, even for a let. The kind has to be looked up before the
                // arguments are counted, or the status would complain about the count instead.
                EXPECT_EQ(dispatch.Invoke(dispid, flagOf(other), {}, &result), kDISP_E_MEMBERNOTFOUND)
                    << dispid << " kind " << int(other);
            }
}

TEST(TypeLibrary, EveryBoundMemberIsListed) {
    const TypeLibrary lib = embedded();
    ASSERT_EQ(lib.interfaces.size(), 2u);
    // The kind is stored as a number in both sets, which gives them the same type and lets them be
    // compared directly.
    std::set<std::pair<int32_t, uint8_t>> listed;
    for (const TypeLibMember& m : lib.interfaces[automation::kDispatchInterfaceIndex].members)
        EXPECT_TRUE(listed.emplace(m.dispid, static_cast<uint8_t>(m.kind)).second) << m.name << " listed twice";
    std::set<std::pair<int32_t, uint8_t>> bound;
    for (const automation::Binding& b : automation::bindings())
        bound.emplace(b.dispid, static_cast<uint8_t>(b.kind));
    // Equality works in both directions: it fails for a binding the library doesn't list and for a
    // listed member without a binding.
    EXPECT_EQ(bound, listed);
}

// --- Refusing bad bytes -------------------------------------------------------------

TEST(TypeLibraryReader, RefusesEveryTruncationOfTheRealBytes) {
    const std::vector<uint8_t> bytes = embeddedBytes();
    ASSERT_FALSE(bytes.empty());
    // Takes each proper prefix, from no bytes up to all but the last. Every cut must be reported
    // as Truncated, wherever it falls: inside the magic, a length, a text or a count.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const TypeLibReadResult read = readTypeLibrary(std::span(bytes.data(), n));
        EXPECT_EQ(read.error, TypeLibError::Truncated) << n;
        // The reported offset must lie within the input or at its end, so a caller can use it to
        // point at the trouble.
        EXPECT_LE(read.offset, n) << n;
        // A refused read returns an empty library, never the part that was read before the cut.
        EXPECT_EQ(read.library, TypeLibrary{}) << n;
    }
}

// Writes the low byte first, so 0x0102 is stored as 02 01. The bounds-checked at() throws if a
// computed position is past the end, instead of writing outside the vector.
void putU16(std::vector<uint8_t>& b, std::size_t at, uint16_t v) {
    b.at(at) = static_cast<uint8_t>(v);
    b.at(at + 1) = static_cast<uint8_t>(v >> 8);
}

TEST(TypeLibraryReader, RefusesAlteredAndHostileBytes) {
    const std::vector<uint8_t> real = embeddedBytes();
    const TypeLibrary lib = automation::describedTypeLibrary();
    ASSERT_EQ(real, writeTypeLibrary(lib));
    // Where the fields are, from the layout in marlwick/TypeLibrary.h.
    const std::size_t libraryName = 8 + 16;
    const std::size_t classStart = libraryName + 2 + lib.name.size() + 2 + lib.help.size() + 2 + 2 + 4;
    const std::size_t classFlags = classStart + 16 + 2 + lib.coclass.name.size();
    const std::size_t defaultInterface = classFlags + 4;
    const std::size_t interfaceCount = defaultInterface + 4;
    const std::size_t firstInterface = interfaceCount + 2;
    const std::size_t interfaceFlags = firstInterface + 16 + 2 + lib.interfaces[0].name.size();
    const std::size_t memberCount = interfaceFlags + 4;
    const std::size_t firstMember = memberCount + 2;
    const std::size_t memberKind = firstMember + 2 + lib.interfaces[0].members[0].name.size();
    const std::size_t memberResult = memberKind + 1 + 4;
    const std::size_t lastAliasInterface = real.size() - 2;
    const std::size_t lastAliasFlags = lastAliasInterface - 4;

    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> alter;
        TypeLibError error;
    };
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }, TypeLibError::Truncated},
        {"wrong magic", [](auto& b) { b[0] = 'X'; }, TypeLibError::BadMagic},
        {"magic in another case", [](auto& b) { b[3] = 'l'; }, TypeLibError::BadMagic},
        {"format 0", [](auto& b) { putU16(b, 4, 0); }, TypeLibError::BadVersion},
        {"format 3", [](auto& b) { putU16(b, 4, 3); }, TypeLibError::BadVersion},
        {"format 0xffff", [](auto& b) { putU16(b, 4, 0xffff); }, TypeLibError::BadVersion},
        {"reserved not 0", [](auto& b) { putU16(b, 6, 1); }, TypeLibError::BadValue},
        {"a byte left over", [](auto& b) { b.push_back(0); }, TypeLibError::TrailingBytes},
        {"the bytes twice", [](auto& b) { b.insert(b.end(), b.begin(), b.end()); }, TypeLibError::TrailingBytes},
        {"name longer than the input", [&](auto& b) { putU16(b, libraryName, 0xffff); }, TypeLibError::Truncated},
        {"unknown class flag", [&](auto& b) { b[classFlags] |= 2; }, TypeLibError::BadValue},
        {"default interface past the list", [&](auto& b) { putU16(b, defaultInterface, 2); }, TypeLibError::BadValue},
        {"source interface past the list", [&](auto& b) { putU16(b, defaultInterface + 2, 0xffff); },
         TypeLibError::BadValue},
        {"one interface more than there are", [&](auto& b) { putU16(b, interfaceCount, 3); }, TypeLibError::Truncated},
        {"huge interface count", [&](auto& b) { putU16(b, interfaceCount, 0xffff); }, TypeLibError::Truncated},
        {"unknown interface flag", [&](auto& b) { b[interfaceFlags + 1] = 0x80; }, TypeLibError::BadValue},
        {"huge member count", [&](auto& b) { putU16(b, memberCount, 0xffff); }, TypeLibError::Truncated},
        {"unknown member kind", [&](auto& b) { b[memberKind] = 4; }, TypeLibError::BadValue},
        {"unknown result type", [&](auto& b) { b[memberResult] = kTypeLibTypeCount; }, TypeLibError::BadValue},
        {"result type 0xff", [&](auto& b) { b[memberResult] = 0xff; }, TypeLibError::BadValue},
        {"alias naming no interface", [&](auto& b) { putU16(b, lastAliasInterface, 2); }, TypeLibError::BadValue},
        {"unknown alias flag", [&](auto& b) { b[lastAliasFlags] |= 2; }, TypeLibError::BadValue},
        {"only the header", [](auto& b) { b.resize(8); }, TypeLibError::Truncated},
        {"all 0xff", [](auto& b) { std::fill(b.begin(), b.end(), 0xff); }, TypeLibError::BadMagic},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = real;
        c.alter(bytes);
        const TypeLibReadResult read = readTypeLibrary(bytes);
        EXPECT_EQ(read.error, c.error) << c.what;
        EXPECT_LE(read.offset, bytes.size()) << c.what;
        EXPECT_EQ(read.library, TypeLibrary{}) << c.what;
    }
    // The positions above are those of the real bytes: unaltered, they read.
    EXPECT_EQ(readTypeLibrary(real).error, TypeLibError::None);
    EXPECT_EQ(real.at(memberKind), static_cast<uint8_t>(lib.interfaces[0].members[0].kind));
    EXPECT_EQ(real.at(memberResult), static_cast<uint8_t>(lib.interfaces[0].members[0].result));
    EXPECT_EQ(real.at(lastAliasFlags), kTypeLibHidden);
}

// --- The first format ------------------------------------------------------------

// `bytes`, which serialise `lib`, in the first format: version 1, and the
// aliases, which come last, without their flags.
std::vector<uint8_t> inFirstFormat(const std::vector<uint8_t>& bytes, const TypeLibrary& lib) {
    std::size_t at = bytes.size() - 2;
    for (const TypeLibAlias& a : lib.aliases) at -= 16 + 2 + a.name.size() + 4 + 2;
    std::vector<uint8_t> out(bytes.data(), bytes.data() + at + 2);
    putU16(out, 4, 1);
    at += 2;
    for (const TypeLibAlias& a : lib.aliases) {
        const std::size_t flags = at + 16 + 2 + a.name.size();
        out.insert(out.end(), bytes.data() + at, bytes.data() + flags);
        out.insert(out.end(), bytes.data() + flags + 4, bytes.data() + flags + 6);
        at = flags + 6;
    }
    EXPECT_EQ(at, bytes.size());
    return out;
}

TEST(TypeLibraryReader, ReadsTheFirstFormatItsAliasesWithoutFlags) {
    const TypeLibrary lib = automation::describedTypeLibrary();
    const std::vector<uint8_t> current = writeTypeLibrary(lib);
    const std::vector<uint8_t> first = inFirstFormat(current, lib);
    ASSERT_EQ(first.size(), current.size() - 4 * lib.aliases.size());
    TypeLibrary expected = lib;
    for (TypeLibAlias& a : expected.aliases) a.flags = 0;
    const TypeLibReadResult read = readTypeLibrary(first);
    ASSERT_EQ(read.error, TypeLibError::None) << "at " << read.offset;
    EXPECT_EQ(read.library, expected);
    // Written again, it is in the current format.
    EXPECT_EQ(writeTypeLibrary(read.library)[4], kTypeLibFormatVersion);

    // The current bytes labelled as the first format do not read.
    std::vector<uint8_t> mislabelled = current;
    putU16(mislabelled, 4, 1);
    EXPECT_NE(readTypeLibrary(mislabelled).error, TypeLibError::None);
    // Nor do the first format's labelled as the current one.
    std::vector<uint8_t> relabelled = first;
    putU16(relabelled, 4, kTypeLibFormatVersion);
    EXPECT_NE(readTypeLibrary(relabelled).error, TypeLibError::None);
}

TEST(TypeLibraryReader, ReadsATypeLibraryTheFirstFormatsWriterWrote) {
    const std::vector<uint8_t> bytes = readFixture("typelib/format1.tlb");
    ASSERT_EQ(bytes.at(4), 1) << "a file of the first format";
    const TypeLibReadResult read = readTypeLibrary(bytes);
    ASSERT_EQ(read.error, TypeLibError::None) << "at " << read.offset;
    EXPECT_EQ(read.library.id, kLibraryId);
    const std::vector<TypeLibAlias>& aliases = read.library.aliases;
    ASSERT_EQ(aliases.size(), std::size(kTabulonAliasIds));
    for (std::size_t i = 0; i < aliases.size(); ++i) {
        EXPECT_EQ(aliases[i].id, kTabulonAliasIds[i]) << i;
        EXPECT_EQ(aliases[i].name, "Tabulon___v" + std::to_string(i)) << i;
        EXPECT_EQ(aliases[i].flags, 0u) << i;
        EXPECT_EQ(aliases[i].interfaceIndex, read.library.coclass.defaultInterface) << i;
    }
}

// The writer reports failure by returning no bytes. Each limit is tried from both sides, one step
// over it and exactly on it.
TEST(TypeLibraryWriter, RefusesWhatTheFormCannotHold) {
    TypeLibrary lib = automation::describedTypeLibrary();
    TypeLibrary longName = lib;
    // A text's length is stored in 16 bits, so 65535 characters is the most it can have and 65536
    // is one too many.
    longName.name.assign(65536, 'x');
    EXPECT_TRUE(writeTypeLibrary(longName).empty());
    TypeLibrary manyParams = lib;
    // One more than the 255 parameters that still work below. It is set on a second copy, so the
    // long name can't be what gets refused.
    manyParams.interfaces[0].members[0].params.resize(256);
    EXPECT_TRUE(writeTypeLibrary(manyParams).empty());
    // At the limits it still writes, and reads back the same.
    TypeLibrary atLimits = lib;
    atLimits.name.assign(65535, 'x');
    // The added parameters are default ones with empty names; they have to survive the round trip
    // like the real ones.
    atLimits.interfaces[0].members[0].params.resize(255);
    const std::vector<uint8_t> bytes = writeTypeLibrary(atLimits);
    ASSERT_FALSE(bytes.empty());
    const TypeLibReadResult read = readTypeLibrary(bytes);
    ASSERT_EQ(read.error, TypeLibError::None);
    EXPECT_EQ(read.library, atLimits);
}

}  // namespace
}  // namespace marlwick::test
