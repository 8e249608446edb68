#pragma once
// An import: every checked line written as one record to a file in one of
// the output formats, the mappings saved beside it. Refused with one line
// saying why, and nothing written, whenever what would be written is
// not what the person meant: nothing mapped, the input named as the output,
// an output already there that the request does not say to replace, an
// amount field or amount cell that is no amount, a required field's cell
// empty.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "marlwick/TargetField.h"
#include "marlwick/Tabulon.h"

namespace marlwick::importing {

enum class OutputFormat { Csv, Json, Sqlite };

// What an import does when its output is there already: refuse and say what
// is there (the default), replace the file (or the SQLite table, in the
// transaction that writes the new rows), or add the rows to a SQLite table
// of the same columns.
enum class IfExists { Fail, Replace, Append };
std::optional<IfExists> ifExistsOf(std::string_view word);  // fail, replace, append

// What a CSV output does with a text that a spreadsheet would run as a
// formula: one that starts with '=', '+', '-', '@', a tab or a carriage
// return and does not read as a number (an optional sign, digits with at
// most one '.', at least one digit, an optional exponent: "-3.5", "+1e-3").
// Quote writes it after an apostrophe ("'=SUM(A1)"), which a spreadsheet
// shows and does not run; Keep writes it as it is. JSON and SQLite keep
// every text as it is.
enum class CsvFormulas { Quote, Keep };
std::optional<CsvFormulas> csvFormulasOf(std::string_view word);  // quote, keep

// Called between batches of records, so a window can repaint.
using ImportProgress = std::function<void(std::size_t written, std::size_t total)>;

inline constexpr std::size_t kImportBatch = 2000;

// The SQLite table an import writes to.
inline constexpr const char* kSqliteTable = "import";

struct ImportSummary {
    std::size_t lines = 0;      // data lines (the header line not counted)
    std::size_t checked = 0;    // checked lines, the header line included when checked
    std::size_t matched = 0;    // checked lines matched to an employee
    std::size_t unmatched = 0;  // checked lines that match no employee
    std::size_t rounded = 0;    // amount cells with more than four decimals, rounded
    std::size_t written = 0;    // records written
    std::size_t formulas = 0;   // CSV texts (field names too) written after an apostrophe
    // Columns mapped to a field an earlier column is mapped to (ASCII case
    // ignored): each is written as a field of its own, "Gross (2)".
    std::size_t sameField = 0;
    std::string where;          // "FILE" or "FILE (table import)"
};

struct ImportRequest {
    std::string path;
    OutputFormat format = OutputFormat::Csv;
    IfExists ifExists = IfExists::Fail;
    CsvFormulas csvFormulas = CsvFormulas::Quote;
    // The field list, when there is one: its amount fields are written as
    // numbers, and a checked line's cell for a required field may not be
    // empty.
    std::vector<TargetField> fields;
    // Further fields written as amounts; each must be one of `fields` when
    // that is given, spelt as it is there.
    std::vector<std::string> amountFields;
    // The file the grid loaded: the output may not be it, under any name.
    std::string inputPath;
    ImportProgress progress;
    // Told what will be written once the checks have passed, before the
    // first byte is.
    std::function<void(const ImportSummary&)> starting;
    // Asked between batches; true stops the import, leaving the old output
    // as it was.
    std::function<bool()> cancelled;
    // Called once every record is written, just before the commit that
    // cannot be undone (the last flush and the rename, or COMMIT); then
    // `cancelled` is asked once more and the output committed. From this
    // call on, a host lets nothing cancel the import, so a committed one is
    // never reported as cancelled.
    std::function<void()> committing;
};

// "13 lines, 12 checked, 10 matched, 2 checked lines match no employee",
// then the columns mapped to the same field as another, the amounts rounded
// and the texts written after an apostrophe when there are any.
std::string summaryText(const ImportSummary& summary);

// Why an import was refused, when the one importing has a choice to offer:
// its message says what is there, and a host adds what can be done in its
// own words (an option to give, a question to ask). None for every other
// outcome.
enum class ImportRefusal {
    None,
    OutputExists,       // a CSV or JSON output is there, and the request does not replace it
    TableHasRows,       // the SQLite table holds rows, and the request neither replaces nor appends
    AppendNeedsSqlite,  // rows can be appended to a SQLite table only
    OutputAppeared,     // a SQLite output appeared while the import ran
};

struct ImportOutcome {
    bool ok = false;  // the records were committed to the output
    bool cancelled = false;
    // The records were committed, but the mappings file beside them could
    // not be saved (the message says why).
    bool mappingsFailed = false;
    std::size_t records = 0;
    ImportRefusal refusal = ImportRefusal::None;
    ImportSummary summary;
    std::string message;  // one line: the summary and where it went, or what failed
};

// The mappings file beside an output: the output's path with ".mappings".
std::string mappingsPathFor(const std::string& outputPath);

// Everything checked before a byte is written: the refusals above, and the
// summary of what would be written. `error` is set, and the summary empty,
// when the import would be refused; `refusal`, when given, says why.
ImportSummary checkImport(const Tabulon& grid, const ImportRequest& request, std::string& error,
                          ImportRefusal* refusal = nullptr);

ImportOutcome runImport(const Tabulon& grid, const ImportRequest& request);

}  // namespace marlwick::importing
