#pragma once
// The one description of the control's automation boundary: the members of
// the dispatch interface _Tabulon in their fixed order with their fixed
// dispatch identifiers, and the events of __Tabulon. Name lookup, argument
// checks and coercion in Dispatch.cpp read it, the tests build their tables
// from it, and the build writes the type library (resource "TYPELIB" 1) from
// it and the enumerations below alone.
// The order and the identifiers never change: hosts bind to them.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "marlwick/Enums.h"
#include "marlwick/Identifiers.h"
#include "marlwick/TypeLibrary.h"

namespace marlwick::automation {

// The kinds of member and the types at the boundary are the type library's
// own, so the description and the library it is written into share them.
// Boolean is 16 bits, -1 true and 0 false; OleColor is an unsigned 32-bit
// colour; Font is the font object.
using MemberKind = TypeLibMemberKind;
using ValueType = TypeLibType;

struct ParamDesc {
    std::string_view name;  // empty for a property's value
    ValueType type;
};

struct MemberDesc {
    std::string_view name;
    MemberKind kind;
    std::span<const ParamDesc> params;
    ValueType result;
    int32_t dispid;
    std::string_view help;  // empty where none is given
};

struct EventDesc {
    std::string_view name;
    int32_t dispid;
    std::span<const ParamDesc> params;
    std::string_view help;
};

namespace params {
inline constexpr ParamDesc kRow[] = {{"iRow", ValueType::Long}};
inline constexpr ParamDesc kColVariant[] = {{"iCol", ValueType::Variant}};
inline constexpr ParamDesc kStrIn[] = {{"strIn", ValueType::String}};
inline constexpr ParamDesc kRowCol[] = {{"iRow", ValueType::Long}, {"iCol", ValueType::Long}};
inline constexpr ParamDesc kMatchKey[] = {{"", ValueType::GridMatchKey}};
inline constexpr ParamDesc kColor[] = {{"", ValueType::OleColor}};
inline constexpr ParamDesc kBoolean[] = {{"", ValueType::Boolean}};
inline constexpr ParamDesc kFont[] = {{"", ValueType::Font}};
inline constexpr ParamDesc kInteger[] = {{"", ValueType::Integer}};
inline constexpr ParamDesc kOpenFile[] = {{"strFilename", ValueType::String}, {"eFormat", ValueType::ImportFormats}};
inline constexpr ParamDesc kFindBy[] = {{"strFind", ValueType::String}, {"iKey", ValueType::EmpArray}};
inline constexpr ParamDesc kLineKey[] = {{"iLine", ValueType::Long}, {"iKey", ValueType::EmpArray}};
inline constexpr ParamDesc kMouseWheel[] = {{"MouseKeys", ValueType::Long},
                                            {"Rotation", ValueType::Long},
                                            {"Xpos", ValueType::Long},
                                            {"Ypos", ValueType::Long}};
inline constexpr ParamDesc kKey[] = {{"KeyCode", ValueType::Integer}, {"Shift", ValueType::Integer}};
inline constexpr ParamDesc kKeyAscii[] = {{"KeyAscii", ValueType::Integer}};
inline constexpr ParamDesc kMouse[] = {{"Button", ValueType::Integer},
                                       {"Shift", ValueType::Integer},
                                       {"X", ValueType::Single},
                                       {"Y", ValueType::Single}};
}  // namespace params

namespace help {
inline constexpr std::string_view kBackColor =
    "Returns/sets the background color used to display text and graphics in an object.";
inline constexpr std::string_view kForeColor =
    "Returns/sets the foreground color used to display text and graphics in an object.";
inline constexpr std::string_view kEnabled =
    "Returns/sets a value that determines whether an object can respond to user-generated events.";
inline constexpr std::string_view kFont = "Returns a Font object.";
inline constexpr std::string_view kBackStyle =
    "Indicates whether a Label or the background of a Shape is transparent or opaque.";
inline constexpr std::string_view kBorderStyle = "Returns/sets the border style for an object.";
inline constexpr std::string_view kRefresh = "Forces a complete repaint of a object.";
}  // namespace help

// Each member's dispatch identifier, named once: the description below and
// the bindings in Dispatch.cpp both use these.
namespace dispid {
inline constexpr int32_t kGetChecked = 0x600300e7;
inline constexpr int32_t kCheckedRowsCount = 0x68030112;
inline constexpr int32_t kCols = 0x680300b2;
inline constexpr int32_t kRows = 0x680300b1;
inline constexpr int32_t kGetFieldMappingForCol = 0x600300b3;
inline constexpr int32_t kGetAllFieldMappings = 0x60030113;
inline constexpr int32_t kSetAllFieldMappings = 0x60030114;
inline constexpr int32_t kGetCellText = 0x600300b4;
inline constexpr int32_t kGetCellValue = 0x600300b5;
inline constexpr int32_t kBackColor = 0x680300b0;
inline constexpr int32_t kMatchWith = 0x680300e8;
inline constexpr int32_t kForeColor = 0x680300af;
inline constexpr int32_t kEnabled = 0x680300ae;
inline constexpr int32_t kFont = -512;  // the id every control's font property has
inline constexpr int32_t kBackStyle = 0x680300ad;
inline constexpr int32_t kBorderStyle = 0x680300ac;
inline constexpr int32_t kRefresh = 0x600300b6;
inline constexpr int32_t kLayoutRectangles = 0x600300cc;
inline constexpr int32_t kOpenFile = 0x600300d1;
inline constexpr int32_t kSetEmpList = 0x600300d2;
inline constexpr int32_t kHasHeaders = 0x680300ab;
inline constexpr int32_t kSelectAll = 0x600300e2;
inline constexpr int32_t kSelectNone = 0x600300e3;
inline constexpr int32_t kFindBy = 0x600300e4;
inline constexpr int32_t kMatchUp = 0x600300e5;
inline constexpr int32_t kSetMapList = 0x600300e6;
inline constexpr int32_t kGetEmployeeDataForLine = 0x60030111;
inline constexpr int32_t kMouseWheel = 0x6003013f;
}  // namespace dispid

inline constexpr std::array<MemberDesc, 36> kMembers{{
    {"GetChecked", MemberKind::Method, params::kRow, ValueType::Boolean, dispid::kGetChecked, {}},
    {"CheckedRowsCount", MemberKind::PropertyGet, {}, ValueType::Long, dispid::kCheckedRowsCount, {}},
    {"Cols", MemberKind::PropertyGet, {}, ValueType::Long, dispid::kCols, {}},
    {"Rows", MemberKind::PropertyGet, {}, ValueType::Long, dispid::kRows, {}},
    {"GetFieldMappingForCol", MemberKind::Method, params::kColVariant, ValueType::String,
     dispid::kGetFieldMappingForCol, {}},
    {"GetAllFieldMappings", MemberKind::Method, {}, ValueType::String, dispid::kGetAllFieldMappings, {}},
    {"SetAllFieldMappings", MemberKind::Method, params::kStrIn, ValueType::None, dispid::kSetAllFieldMappings, {}},
    {"GetCellText", MemberKind::Method, params::kRowCol, ValueType::String, dispid::kGetCellText, {}},
    {"GetCellValue", MemberKind::Method, params::kRowCol, ValueType::Currency, dispid::kGetCellValue, {}},
    {"BackColor", MemberKind::PropertyGet, {}, ValueType::OleColor, dispid::kBackColor, help::kBackColor},
    {"MatchWith", MemberKind::PropertyGet, {}, ValueType::GridMatchKey, dispid::kMatchWith, {}},
    {"MatchWith", MemberKind::PropertyLet, params::kMatchKey, ValueType::None, dispid::kMatchWith, {}},
    {"BackColor", MemberKind::PropertyLet, params::kColor, ValueType::None, dispid::kBackColor, help::kBackColor},
    {"ForeColor", MemberKind::PropertyGet, {}, ValueType::OleColor, dispid::kForeColor, help::kForeColor},
    {"ForeColor", MemberKind::PropertyLet, params::kColor, ValueType::None, dispid::kForeColor, help::kForeColor},
    {"Enabled", MemberKind::PropertyGet, {}, ValueType::Boolean, dispid::kEnabled, help::kEnabled},
    {"Enabled", MemberKind::PropertyLet, params::kBoolean, ValueType::None, dispid::kEnabled, help::kEnabled},
    {"Font", MemberKind::PropertyGet, {}, ValueType::Font, dispid::kFont, help::kFont},
    {"Font", MemberKind::PropertySet, params::kFont, ValueType::None, dispid::kFont, help::kFont},
    {"BackStyle", MemberKind::PropertyGet, {}, ValueType::Integer, dispid::kBackStyle, help::kBackStyle},
    {"BackStyle", MemberKind::PropertyLet, params::kInteger, ValueType::None, dispid::kBackStyle, help::kBackStyle},
    {"BorderStyle", MemberKind::PropertyGet, {}, ValueType::Integer, dispid::kBorderStyle, help::kBorderStyle},
    {"BorderStyle", MemberKind::PropertyLet, params::kInteger, ValueType::None, dispid::kBorderStyle,
     help::kBorderStyle},
    {"Refresh", MemberKind::Method, {}, ValueType::None, dispid::kRefresh, help::kRefresh},
    {"LayoutRectangles", MemberKind::Method, {}, ValueType::None, dispid::kLayoutRectangles, {}},
    {"OpenFile", MemberKind::Method, params::kOpenFile, ValueType::None, dispid::kOpenFile, {}},
    {"SetEmpList", MemberKind::Method, params::kStrIn, ValueType::None, dispid::kSetEmpList, {}},
    {"HasHeaders", MemberKind::PropertyGet, {}, ValueType::Boolean, dispid::kHasHeaders, {}},
    {"HasHeaders", MemberKind::PropertyLet, params::kBoolean, ValueType::None, dispid::kHasHeaders, {}},
    {"SelectAll", MemberKind::Method, {}, ValueType::None, dispid::kSelectAll, {}},
    {"SelectNone", MemberKind::Method, {}, ValueType::None, dispid::kSelectNone, {}},
    {"FindBy", MemberKind::Method, params::kFindBy, ValueType::Long, dispid::kFindBy, {}},
    {"MatchUp", MemberKind::Method, {}, ValueType::None, dispid::kMatchUp, {}},
    {"SetMapList", MemberKind::Method, params::kStrIn, ValueType::None, dispid::kSetMapList, {}},
    {"GetEmployeeDataForLine", MemberKind::Method, params::kLineKey, ValueType::Variant,
     dispid::kGetEmployeeDataForLine, {}},
    {"MouseWheel", MemberKind::Method, params::kMouseWheel, ValueType::None, dispid::kMouseWheel, {}},
}};

inline constexpr std::array<EventDesc, 8> kEvents{{
    {"Click", 1, {}, "Occurs when the user presses and then releases a mouse button over an object."},
    {"DblClick", 2, {},
     "Occurs when the user presses and releases a mouse button and then presses and releases it again over an "
     "object."},
    {"KeyDown", 3, params::kKey, "Occurs when the user presses a key while an object has the focus."},
    {"KeyPress", 4, params::kKeyAscii, "Occurs when the user presses and releases an ANSI key."},
    {"KeyUp", 5, params::kKey, "Occurs when the user releases a key while an object has the focus."},
    {"MouseDown", 6, params::kMouse, "Occurs when the user presses the mouse button while an object has the focus."},
    {"MouseMove", 7, params::kMouse, "Occurs when the user moves the mouse."},
    {"MouseUp", 8, params::kMouse, "Occurs when the user releases the mouse button while an object has the focus."},
}};

// The enumerations at the boundary, with their members' names and values as
// hosts see them.
struct EnumMemberDesc {
    std::string_view name;
    int32_t value;
};

struct EnumDesc {
    std::string_view name;
    Guid id;
    ValueType type;  // the ValueType that names this enumeration
    std::span<const EnumMemberDesc> members;
};

namespace enums {
inline constexpr EnumMemberDesc kEmpArray[] = {
    {"EMPGUID", EMPGUID}, {"EmpName", EmpName}, {"EMPWorks", EMPWorks}, {"EmpPPS", EmpPPS}, {"EmpNameKey", EmpNameKey}};
inline constexpr EnumMemberDesc kGridMatchKey[] = {
    {"eNoMatch", eNoMatch}, {"eWorksNo", eWorksNo}, {"eName", eName}, {"ePPS", ePPS}};
inline constexpr EnumMemberDesc kImportFormats[] = {{"eTabFormat", eTabFormat}, {"eCommaFormat", eCommaFormat}};
}  // namespace enums

inline constexpr std::array<EnumDesc, 3> kEnums{{
    {"EmpArray", kEmpArrayId, ValueType::EmpArray, enums::kEmpArray},
    {"GridMatchKey", kGridMatchKeyId, ValueType::GridMatchKey, enums::kGridMatchKey},
    {"ImportFormats", kImportFormatsId, ValueType::ImportFormats, enums::kImportFormats},
}};

// The described member with this identifier and kind, if any.
constexpr const MemberDesc* findMember(int32_t dispid, MemberKind kind) {
    for (const MemberDesc& m : kMembers)
        if (m.dispid == dispid && m.kind == kind) return &m;
    return nullptr;
}

// ASCII letters compared without case, as automation hosts look names up.
constexpr bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The identifier of a member by name (every kind of a property shares it).
constexpr std::optional<int32_t> findDispid(std::string_view name) {
    for (const MemberDesc& m : kMembers)
        if (sameNameIgnoringCase(m.name, name)) return m.dispid;
    return std::nullopt;
}

}  // namespace marlwick::automation
