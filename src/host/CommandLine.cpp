#include "host/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>

#include "host/HostCommands.h"
#include "marlwick/PathText.h"

namespace marlwick::host {
namespace {

// The result keeps its dot, so "Data.CSV" gives ".csv". A name without an extension gives an empty
// string, and so does a bare ".csv", which the library treats as a name.
std::string lowerExtension(std::string_view path) {
    std::string ext = std::filesystem::path(path).extension().string();
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char above 0x7F can be.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

// Only the space character is trimmed, not tabs. The result is a view into the caller's text and
// must not outlive it.
std::string_view trimSpaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The whole text must be one number in 1 to max. from_chars skips no spaces and accepts no plus
// sign, and it reports empty or overflowing input through ec.
std::optional<int> positiveInt(std::string_view text, int max) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The ptr test rejects trailing characters: "8x" parses as 8 but stops one short of the end.
    if (ec != std::errc() || ptr != end || value < 1 || value > max) return std::nullopt;
    return value;
}

// Options that take a value, and the flags that do not.
enum class Takes { Nothing, Value };

struct OptionInfo {
    std::string_view name;
    Takes takes;
};

constexpr OptionInfo kOptions[] = {
    {"--comma", Takes::Nothing},   {"--tab", Takes::Nothing},     {"--headers", Takes::Nothing},
    {"--size", Takes::Value},      {"--fields", Takes::Value},    {"--employees", Takes::Value},
    {"--match", Takes::Value},     {"--mappings", Takes::Value},  {"--form", Takes::Value},
    {"--out", Takes::Value},       {"--format", Takes::Value},    {"--amounts", Takes::Value},
    {"--zoom", Takes::Value},      {"--keep-lf", Takes::Nothing}, {"--headless", Takes::Nothing},
    {"--script", Takes::Value},    {"--help", Takes::Nothing},    {"--if-exists", Takes::Value},
    {"--csv-formulas", Takes::Value},
};

// Names must match exactly, without abbreviations. The pointer refers to the static table, so it
// stays valid.
const OptionInfo* findOption(std::string_view name) {
    for (const OptionInfo& o : kOptions)
        if (o.name == name) return &o;
    return nullptr;
}

class Parser {
public:
    bool run(std::span<const std::string_view> args, Options& options, std::string& error) {
        for (std::size_t i = 0; i < args.size() && m_error.empty(); ++i) {
            std::string_view arg = args[i];
            if (arg.size() < 2 || arg.substr(0, 2) != "--") {
                if (arg.size() > 1 && arg[0] == '-') fail("unknown option " + std::string(arg));
                else if (!m_options.file.empty()) fail("more than one file given: " + shownPath(arg));
                else if (arg.empty()) fail("an empty file name");
                else m_options.file = std::string(arg);
                continue;
            }
            std::string_view name = arg;
            std::optional<std::string_view> value;
            if (std::size_t eq = arg.find('='); eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
            }
            const OptionInfo* option = findOption(name);
            if (!option) {
                fail("unknown option " + std::string(name));
            } else if (option->takes == Takes::Nothing) {
                if (value) fail(std::string(name) + " takes no value");
                else flag(name);
            } else {
                if (!value) {
                    if (i + 1 >= args.size()) {
                        fail(std::string(name) + " needs a value");
                        continue;
                    }
                    value = args[++i];
                }
                setValue(name, *value);
            }
        }
        if (m_error.empty()) finish();
        if (!m_error.empty()) {
            error = std::move(m_error);
            return false;
        }
        options = std::move(m_options);
        return true;
    }

private:
    void fail(std::string message) {
        if (m_error.empty()) m_error = std::move(message);
    }

    void flag(std::string_view name) {
        if (name == "--comma" || name == "--tab") {
            ImportFormats format = name == "--comma" ? eCommaFormat : eTabFormat;
            // Repeating the same flag is allowed; only a contradiction fails.
            if (m_formatGiven && format != m_options.format) fail("--comma and --tab both given");
            m_options.format = format;
            m_formatGiven = true;
        } else if (name == "--headers") {
            m_options.headers = true;
        } else if (name == "--keep-lf") {
            m_options.keepLf = true;
        } else if (name == "--headless") {
            m_options.headless = true;
        } else if (name == "--help") {
            m_options.help = true;
        }
    }

    void setValue(std::string_view name, std::string_view value) {
        const std::string bad = std::string(name) + ": bad value \"" + std::string(value) + "\"";
        if (value.empty() && name != "--amounts") {
            fail(std::string(name) + " needs a value");
        } else if (name == "--size") {
            std::size_t x = value.find('x');
            std::optional<int> w = x == std::string_view::npos ? std::nullopt : positiveInt(value.substr(0, x), 16384);
            std::optional<int> h = x == std::string_view::npos ? std::nullopt : positiveInt(value.substr(x + 1), 16384);
            if (!w || !h) fail(bad + " (WIDTHxHEIGHT in pixels, 1 to 16384 each)");
            else {
                m_options.width = *w;
                m_options.height = *h;
                m_options.sizeGiven = true;
            }
        } else if (name == "--zoom") {
            if (std::optional<int> z = positiveInt(value, 8)) m_options.zoom = *z;
            else fail(bad + " (a whole number from 1 to 8)");
        } else if (name == "--match") {
            if (std::optional<GridMatchKey> key = matchKeyOf(value)) m_options.match = *key;
            else fail(bad + " (works, name or pps)");
        } else if (name == "--format") {
            if (value == "csv") m_options.outFormat = OutputFormat::Csv;
            else if (value == "json") m_options.outFormat = OutputFormat::Json;
            else if (value == "sqlite") m_options.outFormat = OutputFormat::Sqlite;
            else fail(bad + " (csv, json or sqlite)");
            m_outFormatGiven = true;
        } else if (name == "--if-exists") {
            if (std::optional<IfExists> rule = importing::ifExistsOf(value)) m_options.ifExists = *rule;
            else fail(bad + " (fail, replace or append)");
            m_ifExistsGiven = true;
        } else if (name == "--csv-formulas") {
            if (std::optional<CsvFormulas> rule = importing::csvFormulasOf(value)) m_options.csvFormulas = *rule;
            else fail(bad + " (quote or keep)");
        } else if (name == "--amounts") {
            m_options.amounts.clear();
            if (value.empty()) return;  // none, as without the option
            std::size_t start = 0;
            while (start <= value.size()) {
                std::size_t comma = std::min(value.find(',', start), value.size());
                std::string_view field = trimSpaces(value.substr(start, comma - start));
                if (field.empty()) {
                    fail(bad + " (field names separated by commas)");
                    return;
                }
                m_options.amounts.emplace_back(field);
                start = comma + 1;
            }
        } else if (name == "--fields") {
            m_options.fieldsFile = value;
        } else if (name == "--employees") {
            m_options.employeesFile = value;
        } else if (name == "--mappings") {
            m_options.mappingsFile = value;
        } else if (name == "--form") {
            m_options.formFile = value;
        } else if (name == "--out") {
            m_options.outFile = value;
        } else if (name == "--script") {
            m_options.scriptFile = value;
        }
    }

    void finish() {
        if (m_options.help) return;
        // A window opens without a file (the person picks one there);
        // headless there is nothing to do without one.
        if (m_options.file.empty() && m_options.scriptFile.empty() && m_options.headless) {
            fail(std::string(kNoFileGiven));
            return;
        }
        // Without --comma or --tab the start-up tells the format from the
        // file's content; the name's is the guess until then.
        m_options.formatGiven = m_formatGiven;
        if (!m_formatGiven && !m_options.file.empty()) m_options.format = importing::formatOfName(m_options.file);
        if (m_outFormatGiven && m_options.outFile.empty()) fail("--format needs --out");
        // Without employees every line would match nobody, which looks like
        // a file of strangers rather than a forgotten option.
        if (m_options.match != eNoMatch && m_options.employeesFile.empty())
            fail("--match needs --employees FILE, the employees to match the lines with");
        if (m_ifExistsGiven && m_options.outFile.empty() && m_options.scriptFile.empty())
            fail("--if-exists needs --out (or a script that imports)");
        if (!m_outFormatGiven && !m_options.outFile.empty()) {
            if (std::optional<OutputFormat> f = outputFormatOf(m_options.outFile)) m_options.outFormat = *f;
            else fail("--out " + shownPath(m_options.outFile) + ": no format from its extension (.csv, .json, .sqlite, .db); give --format");
        }
        if (!m_options.scriptFile.empty()) m_options.headless = true;
    }

    Options m_options;
    std::string m_error;
    bool m_formatGiven = false;
    bool m_outFormatGiven = false;
    bool m_ifExistsGiven = false;
};

}  // namespace

bool parseCommandLine(std::span<const std::string_view> args, Options& options, std::string& error) {
    return Parser().run(args, options, error);
}

// Case does not matter, as the extension is lowered first. An unknown or absent extension gives no
// value, which finish reports as an error unless --format was given.
std::optional<OutputFormat> outputFormatOf(std::string_view path) {
    const std::string ext = lowerExtension(path);
    if (ext == ".csv") return OutputFormat::Csv;
    if (ext == ".json") return OutputFormat::Json;
    if (ext == ".sqlite" || ext == ".db") return OutputFormat::Sqlite;
    return std::nullopt;
}

// The words are case-sensitive, so "Works" gives no value.
std::optional<GridMatchKey> matchKeyOf(std::string_view word) {
    if (word == "works") return eWorksNo;
    if (word == "name") return eName;
    if (word == "pps") return ePPS;
    return std::nullopt;
}

// The option list is written by hand, so a change to kOptions needs one here too; the key list
// comes from kHostKeys.
std::string helpText() {
    std::string text = R"(usage: marlwick-host FILE [options]
       marlwick-host [FILE] --script SCRIPT|- [options]

Opens a tab- or comma-separated FILE in the import grid: check the lines to
import, map the columns to target fields, match the lines to employees, and
write the checked lines out.

  --comma, --tab        the file's format (default from its content: the
                        separator that gives the same number of fields on
                        most of the first lines; its name decides a tie)
  --headers             the file's first line is a header line
  --size WxH            the control's client size in pixels (default 800x600)
  --fields FILE         the target fields, one name a line
  --employees FILE      the employees: identifier, name, works number and PPS
                        number separated by tabs, one employee a line
  --match works|name|pps  match lines by this key once its column is mapped
                        (needs --employees)
  --mappings FILE       saved mappings to restore (by header text with
                        --headers, by position otherwise)
  --form FILE           the grid's appearance: read at start, written at exit
                        (a file that is not form storage is refused)
  --out FILE            where the import goes (format from the extension:
                        .csv, .json, .sqlite or .db); the mappings are saved
                        beside it as FILE.mappings
  --format csv|json|sqlite  the output's format, whatever its extension
  --if-exists fail|replace|append  when the output is there already: refuse
                        and say what it holds (the default), replace it (a
                        SQLite table: its rows, in the import's transaction),
                        or add the rows to a SQLite table of the same columns
  --csv-formulas quote|keep  a CSV text or field name starting with = + - @,
                        a tab or a carriage return that is no number gets a
                        leading ' so a spreadsheet shows it and does not run
                        it (quote, the default), or is written as it is (keep)
  --amounts "F1,F2"     target fields written as amounts (decimal numbers)
  --zoom N              shows each pixel N x N times (1 to 8) in the window
  --keep-lf             load a file with LF line ends as it is (by default
                        it is loaded through a copy with CR LF line ends)
  --headless            no window (the default when there is no display)
  --script FILE|-       runs a script headless (- reads standard input)
  --help                this text

Exit status: 0 done; 1 something failed (an import that failed wrote
nothing); 2 a bad command line; 3 done, every import's records written, but
the mappings beside an output or the --form file could not be saved; 130 or
143 an import cancelled by SIGINT or SIGTERM (the old output as it was).

Keys in the window:
)";
    for (const HostKey& key : kHostKeys) {
        std::string keys(key.keysText);
        keys.resize(std::max<std::size_t>(keys.size(), 14), ' ');
        text += "  " + keys + "  " + std::string(key.description) + "\n";
    }
    text += R"(
Example:
  marlwick-host examples/timesheet.csv --headers \
      --fields examples/fields.txt --employees examples/employees.txt \
      --match works --amounts "Rate,Gross" --out import.sqlite
)";
    return text;
}

}  // namespace marlwick::host
