#pragma once
// The fixed identifiers of the control's automation boundary. Hosts store
// them (in their registrations and in saved forms that name the control), so
// none of these values may ever change: a new interface gets a new
// identifier instead.
#include <cstdint>
#include <string_view>

namespace marlwick {

// A 128-bit identifier in the usual four-part layout; written as text it is
// data1-data2-data3-data4[0..1]-data4[2..7] in hexadecimal.
struct Guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    uint8_t data4[8] = {};

    friend constexpr bool operator==(const Guid&, const Guid&) = default;
};

// the library: 2f30fc6d-3aad-7284-168f-517b9a71ee33
inline constexpr Guid kLibraryId{0x2f30fc6d, 0x3aad, 0x7284, {0x16, 0x8f, 0x51, 0x7b, 0x9a, 0x71, 0xee, 0x33}};
// the class Tabulon: 7d1c43a8-c60c-42b4-6c8d-6c10368ee9b7
inline constexpr Guid kTabulonClassId{0x7d1c43a8, 0xc60c, 0x42b4, {0x6c, 0x8d, 0x6c, 0x10, 0x36, 0x8e, 0xe9, 0xb7}};
// the dispatch interface _Tabulon: b5cfee90-fdcf-1601-dcb7-c054327dff4d
inline constexpr Guid kTabulonInterfaceId{0xb5cfee90, 0xfdcf, 0x1601, {0xdc, 0xb7, 0xc0, 0x54, 0x32, 0x7d, 0xff, 0x4d}};
// the event interface __Tabulon: 577f6459-52ef-23aa-d5b1-9160df5c972b
inline constexpr Guid kTabulonEventsId{0x577f6459, 0x52ef, 0x23aa, {0xd5, 0xb1, 0x91, 0x60, 0xdf, 0x5c, 0x97, 0x2b}};
// the enumeration EmpArray: d48fea7f-3e6a-4197-ee35-f4f0cb9c62ce
inline constexpr Guid kEmpArrayId{0xd48fea7f, 0x3e6a, 0x4197, {0xee, 0x35, 0xf4, 0xf0, 0xcb, 0x9c, 0x62, 0xce}};
// the enumeration GridMatchKey: 6217abc4-041a-8432-9e9c-13381f0b36b1
inline constexpr Guid kGridMatchKeyId{0x6217abc4, 0x041a, 0x8432, {0x9e, 0x9c, 0x13, 0x38, 0x1f, 0x0b, 0x36, 0xb1}};
// the enumeration ImportFormats: 65e6cebc-25f0-1e70-d0bf-12bd12cd47df
inline constexpr Guid kImportFormatsId{0x65e6cebc, 0x25f0, 0x1e70, {0xd0, 0xbf, 0x12, 0xbd, 0x12, 0xcd, 0x47, 0xdf}};
// The hidden aliases Tabulon___v0 to Tabulon___v5, which hosts that stored
// an older name of the interface still ask for.
// Tabulon___v0: a764d148-c970-d32d-1453-e7a82be28f03
inline constexpr Guid kTabulonAlias0Id{0xa764d148, 0xc970, 0xd32d, {0x14, 0x53, 0xe7, 0xa8, 0x2b, 0xe2, 0x8f, 0x03}};
// Tabulon___v1: d34ba632-b7c7-6432-32a7-d6cfb9d2355a
inline constexpr Guid kTabulonAlias1Id{0xd34ba632, 0xb7c7, 0x6432, {0x32, 0xa7, 0xd6, 0xcf, 0xb9, 0xd2, 0x35, 0x5a}};
// Tabulon___v2: 927cf88b-38b2-f1e6-a3cf-4024f5b23c5d
inline constexpr Guid kTabulonAlias2Id{0x927cf88b, 0x38b2, 0xf1e6, {0xa3, 0xcf, 0x40, 0x24, 0xf5, 0xb2, 0x3c, 0x5d}};
// Tabulon___v3: 18c25969-9ae4-6316-3da5-2f4031d2c728
inline constexpr Guid kTabulonAlias3Id{0x18c25969, 0x9ae4, 0x6316, {0x3d, 0xa5, 0x2f, 0x40, 0x31, 0xd2, 0xc7, 0x28}};
// Tabulon___v4: ff8774b0-ed4c-723f-21e6-873459f42b45
inline constexpr Guid kTabulonAlias4Id{0xff8774b0, 0xed4c, 0x723f, {0x21, 0xe6, 0x87, 0x34, 0x59, 0xf4, 0x2b, 0x45}};
// Tabulon___v5: ec6088a0-8fa0-c0ae-63eb-af81b609b371
inline constexpr Guid kTabulonAlias5Id{0xec6088a0, 0x8fa0, 0xc0ae, {0x63, 0xeb, 0xaf, 0x81, 0xb6, 0x09, 0xb3, 0x71}};

inline constexpr Guid kTabulonAliasIds[6] = {kTabulonAlias0Id, kTabulonAlias1Id, kTabulonAlias2Id,
                                             kTabulonAlias3Id, kTabulonAlias4Id, kTabulonAlias5Id};

// The component model's own interfaces (marlwick/Component.h).
// Unknown: 390a4f8a-85a0-40cb-8f72-af2e90dd924f
inline constexpr Guid kUnknownInterfaceId{0x390a4f8a, 0x85a0, 0x40cb, {0x8f, 0x72, 0xaf, 0x2e, 0x90, 0xdd, 0x92, 0x4f}};
// ClassFactory: ee9f4e4a-f809-4c34-b6cf-83144d04a5eb
inline constexpr Guid kClassFactoryInterfaceId{0xee9f4e4a, 0xf809, 0x4c34, {0xb6, 0xcf, 0x83, 0x14, 0x4d, 0x04, 0xa5, 0xeb}};
// HeadlessView: d788e7fa-1f25-4403-9ec7-21602997d027
inline constexpr Guid kHeadlessViewInterfaceId{0xd788e7fa, 0x1f25, 0x4403, {0x9e, 0xc7, 0x21, 0x60, 0x29, 0x97, 0xd0, 0x27}};

// The class's programmatic name, as registered.
inline constexpr std::string_view kTabulonProgId = "Marlwick.Tabulon";

// The library as hosts find it.
inline constexpr std::string_view kLibraryName = "Marlwick";
inline constexpr std::string_view kLibraryHelp = "Marlwick";
inline constexpr uint16_t kLibraryVersionMajor = 3;
inline constexpr uint16_t kLibraryVersionMinor = 7;
inline constexpr uint32_t kLibraryLocale = 0x409;

// The control's miscellaneous status bits, as a container asks for them.
inline constexpr uint32_t kTabulonMiscStatus = 0x20191;

}  // namespace marlwick
