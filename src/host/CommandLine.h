#pragma once
// The host program's command line: what the options mean and the one-line
// error a bad one gets. Parsing only: files are opened later, by the start-up.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "marlwick/Enums.h"
#include "marlwick/Import.h"
#include "marlwick/LineEnds.h"

namespace marlwick::host {

using importing::CsvFormulas;
using importing::IfExists;
using importing::OutputFormat;

struct Options {
    std::string file;  // the file to load; empty when only a script runs
    ImportFormats format = eTabFormat;
    bool formatGiven = false;  // --comma or --tab: the content does not decide
    bool headers = false;
    int width = 800;  // the control's client size in pixels
    int height = 600;
    bool sizeGiven = false;  // --size: the window takes it over the one it kept
    std::string fieldsFile;
    std::string employeesFile;
    GridMatchKey match = eNoMatch;
    std::string mappingsFile;
    std::string formFile;  // appearance properties: read at start, written at exit
    std::string outFile;
    OutputFormat outFormat = OutputFormat::Csv;
    IfExists ifExists = IfExists::Fail;
    CsvFormulas csvFormulas = CsvFormulas::Quote;  // texts a spreadsheet would run, in a CSV output
    std::vector<std::string> amounts;  // target fields written as amounts
    int zoom = 1;
    bool keepLf = false;
    bool headless = false;
    std::string scriptFile;  // "-" for standard input
    bool help = false;
};

// `args` without the program's name. Options take their value as the next
// argument or after '=' (--size=800x600). False with `error` (one line naming
// the bad option) and `options` untouched when a bad one is given.
bool parseCommandLine(std::span<const std::string_view> args, Options& options, std::string& error);

// The error for a headless run given neither a file nor a script.
inline constexpr std::string_view kNoFileGiven = "no file given (marlwick-host FILE [options]; --help tells more)";

// The format an output file's extension names (.csv, .json, .sqlite, .db).
std::optional<OutputFormat> outputFormatOf(std::string_view path);
// The key a --match or script word names (works, name, pps).
std::optional<GridMatchKey> matchKeyOf(std::string_view word);

// --help: every option, the keys of the window and an example.
std::string helpText();

}  // namespace marlwick::host
