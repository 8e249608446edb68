#pragma once
// Columns that start mapped: a header text that names a target field, and
// the mappings a person saved for a file of the same layout. All through the
// control's public members (GetCellText of row 0, SetAllFieldMappings); the
// person changes any of them as usual afterwards.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "marlwick/TargetField.h"
#include "marlwick/Tabulon.h"

namespace marlwick::importing {

// The mappings file written beside an import: the mapping string
// (GetAllFieldMappings) on its first line and, for a file with a header line,
// the header texts on the second, tab-separated (a tab or line break inside
// a header written as a space). A file of one line holds mappings by position.
// When some columns were given widths of their own, a third line (the second
// empty for a file without a header line) holds each column's width in
// pixels, tab-separated, empty for a column at the width most columns share;
// a file without it gives no widths. Whether the file was read with a header
// line is told by the second line holding its texts; where those are empty
// (one column, its title empty) a fourth line `header line` says so, the
// third then there even without widths.
struct SavedMappings {
    std::vector<std::string> mappings;
    std::optional<std::vector<std::string>> headers;
    std::vector<int32_t> widths;  // by saved column; 0 for none
    bool headerLine = false;      // the file was read with a header line
};

std::string savedMappingsText(const Tabulon& grid);
SavedMappings parseSavedMappings(std::string_view text);

struct MappingHelpResult {
    int byHeader = 0;  // columns mapped because their header names a field
    int restored = 0;  // columns given a saved mapping other than "(Ignore)"
    int widths = 0;    // columns given a saved width
    bool byPosition = false;  // the saved mappings were applied by position
    // Saved mappings naming a field that `targetFields` lacks, each once:
    // their columns are left unmapped. (Without a field list there is
    // nothing to check them against, and they are applied.)
    std::vector<std::string> unknown;
};

// "saved mappings name fields the field list lacks: A, B; their columns are
// left unmapped", or "" when there are none.
std::string unknownMappingsText(const MappingHelpResult& result);

// With a header line, a column whose header equals a target field's name
// (ASCII case and surrounding spaces ignored) is mapped to it. Saved
// mappings then decide every column they cover: by header text when both
// the file and the saved mappings have a header line, by position otherwise.
// A column a saved mapping covers takes that saved column's width too, and
// the grid is repainted once when any width was restored.
MappingHelpResult applyMappingHelp(Tabulon& grid, const std::vector<std::string>& targetFields,
                                   const SavedMappings* saved);

// The fields of a field-list file, one a line, empty lines skipped: "Name"
// (a text field), "Name<TAB>amount", "Name<TAB>text<TAB>required"; spaces
// around each part removed. A name holding a comma (the control's list
// separator) or a fieldNameFault (a tab is the kind's separator, so no name
// holds one), an unknown kind word or flag, or a name listed again with
// another kind is an error naming its line. A name listed again alike is
// kept once.
std::optional<std::vector<TargetField>> parseFieldList(std::string_view text, std::string& error);
// The field-list file parseFieldList reads back as `fields`: a text field
// not required as its name alone, every other with its kind word.
std::string fieldListText(const std::vector<TargetField>& fields);

// What keeps a text from being a field name: "a tab" (the mappings are
// tab-separated), "a NUL" or "a line break" (the mappings file holds the
// names on one line, and messages are one line); empty when nothing does.
std::string_view fieldNameFault(std::string_view name);

}  // namespace marlwick::importing
