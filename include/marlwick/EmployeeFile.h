#pragma once
// Employee files as people have them. The control's employee list is lines
// of identifier, name, works number and PPS number, tab-separated, with no
// title line; an HR export is a CSV or tab file whose first line has
// titles, in any order, among other columns.
//
// A first line is taken for titles when, ASCII case and surrounding spaces
// ignored, one of its cells is a name title and another a title of a key
// (identifier, works number or PPS number): a list without titles holds a
// person's name and numbers there, never those words. Its separator is a
// tab when the line holds one, else a comma; cells may be quoted as CSV
// quotes them.
#include <optional>
#include <string>
#include <string_view>

namespace marlwick::importing {

// A titled file's employees in the control's form (lines ended by "\n", a
// tab, CR or LF in a cell written as a space, lines with every cell empty
// left out). nullopt with `error` empty when the first line is not titles
// (the text is the control's form, or no employee file); nullopt with
// `error` set when it is, but not all four columns are found: the error
// names the titles looked for of each column missing.
std::optional<std::string> titledEmployees(std::string_view text, std::string& error);

}  // namespace marlwick::importing
