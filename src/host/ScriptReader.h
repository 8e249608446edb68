#pragma once
// The headless script language, read whole before anything runs, so a
// script with a mistake on its last line changes nothing. UTF-8, one command
// a line (LF or CR LF), words separated by spaces, '#' starting a comment
// line, strings in double quotes with \t \r \n \" and \\, numbers as
// written (an optional minus, digits, an optional fraction), true, false.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/CommandLine.h"
#include "host/MessageText.h"
#include "marlwick/Enums.h"
#include "marlwick/Variant.h"

namespace marlwick::host {

enum class ScriptOp {
    Call, Get, Let,                    // members through the dispatch interface
    MouseDown, MouseUp, MouseMove,     // B S X Y
    Click, DoubleClick,                // X Y
    Key,                               // CODE [SHIFT]
    Wheel,                             // ROTATION X Y
    Resize,                            // W H
    FocusAway,
    Screenshot,                        // FILE.png
    Match,                             // works | name | pps, then keep | replace
    Import,                            // FILE.csv | .json | .sqlite | .db
    // The grid's extensions, which the dispatch interface does not carry:
    AllowColumnResize,                 // true | false
    KeyboardNavigation,                // true | false
    EmployeeListDetails,               // true | false
    FitLineNumbers,                    // true | false
    ColumnWidth,                       // COL PIXELS
    SetChecked,                        // LINE true | false
    CheckMatched,                      // check the matched lines only
};

struct ScriptCommand {
    std::size_t line = 0;
    ScriptOp op = ScriptOp::FocusAway;
    std::string member;            // Call, Get, Let
    std::vector<Variant> values;   // Call, Get, Let: the arguments in order
    std::vector<double> numbers;   // the input commands' and Resize's numbers, checked for range
    std::string path;              // Screenshot, Import
    bool flag = false;             // the extensions' switches, SetChecked
    GridMatchKey key = eNoMatch;   // Match
    bool keepHandMatches = false;  // Match: the lines matched by hand left as they are
    OutputFormat format = OutputFormat::Csv;  // Import
};

// The first mistake in a script: its line (from 1) and what is wrong there.
struct ScriptError {
    std::size_t line = 0;
    std::string message;
};

// Whether two member names are the same, ASCII case ignored, as the
// dispatch interface finds a member by its name.
bool sameMemberName(std::string_view a, std::string_view b);

// The script's commands in order, or nullopt with `error` naming the first
// mistake (nothing of a script with a mistake is kept).
std::optional<std::vector<ScriptCommand>> readScript(std::string_view text, ScriptError& error);

}  // namespace marlwick::host
