#pragma once
// The control's type library: a data description of the library, the class
// Tabulon, its two interfaces with their members, the enumerations and the
// aliases of _Tabulon. The library carries it as resource "TYPELIB" 1,
// written at build time from the same description the dispatch interface
// reads, so the two cannot disagree.
//
// Serialised form, version 2. Every number is little-endian; a string is a
// u16 byte count and that many bytes of UTF-8 (no terminator); a Guid is 16
// bytes: data1 u32, data2 u16, data3 u16, data4[8]. Counts come before their
// items; nothing is padded; the bytes end exactly after the last alias.
//
//   magic "MWTL" | format u16 = 2 | reserved u16 = 0
//   library:     Guid | name | help | major u16 | minor u16 | locale u32
//   class:       Guid | name | flags u32 | default interface u16 | source interface u16
//   interfaces:  count u16, each
//                  Guid | name | flags u32 | members u16, each
//                    name | kind u8 | dispid i32 | result u8 | help | params u8, each
//                      name | type u8
//   enumerations: count u16, each  Guid | name | members u16, each  name | value i32
//   aliases:     count u16, each  Guid | name | flags u32 | interface u16
//
// Version 1 is the same without the aliases' flags; it still reads, its
// aliases with no flags, and is never written.
//
// Interfaces are referred to by their index in the list. Kinds and types are
// the values of TypeLibMemberKind and TypeLibType; a value outside them, a
// flag bit not defined, a reference past the list, a count or string running
// past the end, or a byte left over is refused.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "marlwick/Identifiers.h"

namespace marlwick {

enum class TypeLibMemberKind : uint8_t { Method, PropertyGet, PropertyLet, PropertySet };

enum class TypeLibType : uint8_t {
    None,  // a member without a result
    Long,
    Integer,
    Boolean,
    Single,
    String,
    Currency,
    Variant,
    OleColor,
    Font,
    GridMatchKey,
    ImportFormats,
    EmpArray,
};
inline constexpr uint8_t kTypeLibTypeCount = 13;

// Class flags.
inline constexpr uint32_t kTypeLibClassControl = 1;
// Interface flags.
inline constexpr uint32_t kTypeLibHidden = 1;
inline constexpr uint32_t kTypeLibDual = 2;
inline constexpr uint32_t kTypeLibNonExtensible = 4;
inline constexpr uint32_t kTypeLibOleAutomation = 8;
inline constexpr uint32_t kTypeLibSource = 16;  // an event interface
// Alias flags: kTypeLibHidden alone.

struct TypeLibParam {
    std::string name;  // empty for a property's value
    TypeLibType type = TypeLibType::None;
    friend bool operator==(const TypeLibParam&, const TypeLibParam&) = default;
};

struct TypeLibMember {
    std::string name;
    TypeLibMemberKind kind = TypeLibMemberKind::Method;
    int32_t dispid = 0;
    TypeLibType result = TypeLibType::None;
    std::string help;
    std::vector<TypeLibParam> params;
    friend bool operator==(const TypeLibMember&, const TypeLibMember&) = default;
};

struct TypeLibInterface {
    Guid id;
    std::string name;
    uint32_t flags = 0;
    std::vector<TypeLibMember> members;
    friend bool operator==(const TypeLibInterface&, const TypeLibInterface&) = default;
};

struct TypeLibEnumMember {
    std::string name;
    int32_t value = 0;
    friend bool operator==(const TypeLibEnumMember&, const TypeLibEnumMember&) = default;
};

struct TypeLibEnum {
    Guid id;
    std::string name;
    std::vector<TypeLibEnumMember> members;
    friend bool operator==(const TypeLibEnum&, const TypeLibEnum&) = default;
};

struct TypeLibAlias {
    Guid id;
    std::string name;
    uint32_t flags = 0;
    uint16_t interfaceIndex = 0;  // the interface it names
    friend bool operator==(const TypeLibAlias&, const TypeLibAlias&) = default;
};

struct TypeLibClass {
    Guid id;
    std::string name;
    uint32_t flags = 0;
    uint16_t defaultInterface = 0;
    uint16_t sourceInterface = 0;
    friend bool operator==(const TypeLibClass&, const TypeLibClass&) = default;
};

struct TypeLibrary {
    Guid id;
    std::string name;
    std::string help;
    uint16_t versionMajor = 0;
    uint16_t versionMinor = 0;
    uint32_t locale = 0;
    TypeLibClass coclass;
    std::vector<TypeLibInterface> interfaces;
    std::vector<TypeLibEnum> enums;
    std::vector<TypeLibAlias> aliases;
    friend bool operator==(const TypeLibrary&, const TypeLibrary&) = default;
};

inline constexpr uint16_t kTypeLibFormatVersion = 2;

enum class TypeLibError : uint8_t {
    None,
    Truncated,       // a count, string or field runs past the end
    BadMagic,        // not a type library
    BadVersion,      // a format this reader does not know
    BadValue,        // a kind, type, flag, reference or reserved field out of range
    TrailingBytes,   // bytes after the last alias
};

struct TypeLibReadResult {
    TypeLibError error = TypeLibError::None;
    std::size_t offset = 0;  // where the error was found
    TypeLibrary library;     // filled only when error is None
};

// Parses serialised bytes; never reads outside `bytes`.
TypeLibReadResult readTypeLibrary(std::span<const uint8_t> bytes);

// Serialises a library. A library that the form cannot hold (a string longer
// than 65535 bytes, more than 65535 items, more than 255 parameters)
// serialises as an empty vector.
std::vector<uint8_t> writeTypeLibrary(const TypeLibrary& library);

// The bytes of resource "TYPELIB" 1 the library carries.
std::span<const uint8_t> embeddedTypeLibrary();

}  // namespace marlwick
