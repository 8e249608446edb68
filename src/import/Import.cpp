#include "marlwick/Import.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <unordered_set>

#include "import/OutputCommit.h"
#include "import/RecordWriter.h"
#include "import/SqliteWriter.h"
#include "marlwick/ImportFiles.h"
#include "marlwick/ImportRecords.h"
#include "marlwick/MappingHelp.h"
#include "marlwick/PathText.h"

namespace marlwick::importing {
namespace {

constexpr std::size_t kQuoted = 80;    // at most this much of an offending text in a message
constexpr std::size_t kBadCellsNamed = 3;

// Appended piece by piece: GCC 12 warns of an overlap that cannot happen in
// a literal + std::string at -O3.
std::string quoted(std::string_view text) {
    std::string out(1, '"');
    out.append(text.substr(0, kQuoted));
    if (text.size() > kQuoted) out.append("...");
    out.push_back('"');
    return out;
}

std::string folded(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Plain loops: the check pass trims three cells a line, and the searches
// of a set of characters look the set through for every character.
std::string_view trimmed(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

std::string plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The control reads a cell that is no amount as zero, so a zero holding a
// letter, or no digit at all, was not an amount. A text with a digit and no
// letter is an amount whatever it reads as, so only the other texts are
// read as amounts: a million lines of amounts are read once, when written.
bool notAnAmount(const Tabulon& grid, int32_t row, int32_t column, std::string_view text) {
    const std::string_view t = trimmed(text);
    if (t.empty()) return false;
    bool digit = false;
    bool letter = false;
    for (char c : t) {
        digit = digit || isDigit(c);
        letter = letter || isLetter(c);
    }
    if (digit && !letter) return false;
    return grid.GetCellValue(row, column).units == 0;
}

// More than four digits after the last decimal mark: the control's amounts
// hold four, so the value read is rounded.
bool moreThanFourDecimals(std::string_view text) {
    const std::string_view t = trimmed(text);
    std::size_t mark = t.size();
    while (mark > 0 && t[mark - 1] != '.' && t[mark - 1] != ',') --mark;
    if (mark-- == 0) return false;
    std::size_t digits = 0;
    for (std::size_t i = mark + 1; i < t.size() && isDigit(t[i]); ++i) ++digits;
    return digits > 4;
}

using EmployeeTexts = std::array<std::string_view, 5>;

bool matchedToEmployee(const EmployeeTexts& employee) { return !employee[EMPGUID].empty() || !employee[EmpName].empty(); }

std::string columnTitle(const Tabulon& grid, int32_t column) {
    if (grid.HasHeaders()) {
        const std::string header = grid.GetCellText(0, column);
        if (!trimmed(header).empty()) return quoted(header);
    }
    return "column " + std::to_string(column + 1);
}

std::size_t varintSize(uint64_t value) {
    std::size_t bytes = 1;
    while (value >>= 7) ++bytes;
    return std::min<std::size_t>(bytes, 9);
}

// SQLite holds a text, and a row, of at most its length limit: a longer one
// is refused when it is bound, after the rows before it, so it is refused
// here, before any. A row's size is its record's as SQLite forms it: a
// header of one number a value, then the values (a number at most 8 bytes).
bool fitsSqlite(const Tabulon& grid, const std::vector<ImportField>& fields, int32_t row, const EmployeeTexts& employee,
                std::size_t limit, std::string& error) {
    const std::string line = "line " + std::to_string(lineShown(grid, row));
    const std::string what = "; uncheck the line, or import to CSV or JSON";
    uint64_t header = 0;
    uint64_t body = 0;
    for (const ImportField& f : fields) {
        if (f.kind == FieldKind::Line || f.kind == FieldKind::Amount) {
            header += 1;
            body += 8;
            continue;
        }
        const std::string_view text = f.kind == FieldKind::Employee ? employee[f.employee] : grid.cellText(row, f.column);
        if (text.size() > limit) {
            error = line + " " + (f.kind == FieldKind::Employee ? "field " + quoted(f.name) : columnTitle(grid, f.column)) +
                    ": a text of " + plural(text.size(), "byte", "bytes") + ", more than SQLite holds (" +
                    plural(limit, "byte", "bytes") + ")" + what;
            return false;
        }
        header += varintSize(2 * uint64_t{text.size()} + 13);
        body += text.size();
    }
    const uint64_t record = varintSize(header) + header + body;
    if (record <= limit) return true;
    error = line + ": a record of " + plural(record, "byte", "bytes") + ", more than SQLite holds in a row (" +
            plural(limit, "byte", "bytes") + ")" + what;
    return false;
}

bool checkAmountFields(const ImportRequest& request, const std::vector<ImportField>& fields, std::string& error) {
    for (const std::string& amount : request.amountFields) {
        if (request.fields.empty()) {
            const bool mapped = std::any_of(fields.begin(), fields.end(), [&](const ImportField& f) {
                return f.kind == FieldKind::Amount && f.mappedTo == amount;
            });
            if (!mapped) {
                error = "amount field " + quoted(amount) + " is mapped to no column; map a column to it or leave it out of the amounts";
                return false;
            }
            continue;
        }
        const auto listed = [&](const TargetField& f) { return f.name == amount; };
        if (std::any_of(request.fields.begin(), request.fields.end(), listed)) continue;
        error = "amount field " + quoted(amount) + " is not in the field list";
        for (const TargetField& field : request.fields)
            if (folded(field.name) == folded(amount)) {
                error += "; the list spells it " + quoted(field.name);
                return false;
            }
        error += "; name one of the list's fields";
        return false;
    }
    return true;
}

// The fields written as amounts: the list's amount fields and the ones the
// request adds.
std::vector<std::string> amountFieldsOf(const ImportRequest& request) {
    std::vector<std::string> amounts = request.amountFields;
    for (const TargetField& f : request.fields)
        if (f.kind == TargetKind::Amount) amounts.push_back(f.name);
    return amounts;
}

// The columns mapped to a required field; a required field no column is
// mapped to would be empty on every line, and is refused.
bool requiredColumns(const ImportRequest& request, const std::vector<ImportField>& fields,
                     std::vector<const ImportField*>& required, std::string& error) {
    for (const TargetField& target : request.fields) {
        if (!target.required) continue;
        const std::size_t before = required.size();
        for (const ImportField& f : fields)
            if (f.column >= 0 && f.mappedTo == target.name) required.push_back(&f);
        if (required.size() == before) {
            error = "required field " + quoted(target.name) + " is mapped to no column; map a column to it";
            return false;
        }
    }
    return true;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The output, or the mappings beside it, may not be the input under any
// name; the output may not be anything there but a regular file (mappings
// that cannot be saved are reported once the records are written).
bool checkOutputFile(const std::string& path, bool mustBeAFile, const ImportRequest& request, std::string& error) {
    struct stat out {};
    struct stat in {};
    if (::stat(path.c_str(), &out) != 0) return true;
    if (!request.inputPath.empty() && ::stat(request.inputPath.c_str(), &in) == 0 && sameFile(out, in)) {
        error = shownPath(path) + ": is the file being imported (" + shownPath(request.inputPath) + "); name another output";
        return false;
    }
    if (mustBeAFile && !S_ISREG(out.st_mode)) {
        error = shownPath(path) + ": not a regular file; name another output";
        return false;
    }
    return true;
}

bool checkOutput(const ImportRequest& request, std::string& error, ImportRefusal& refusal) {
    if (!checkOutputFile(request.path, true, request, error) ||
        !checkOutputFile(mappingsPathFor(request.path), false, request, error))
        return false;
    if (request.format == OutputFormat::Sqlite) return true;  // the writer looks at the table
    if (request.ifExists == IfExists::Append) {
        error = shownPath(request.path) + ": rows can be appended to a SQLite table only";
        refusal = ImportRefusal::AppendNeedsSqlite;
        return false;
    }
    struct stat out {};
    if (request.ifExists == IfExists::Fail && ::stat(request.path.c_str(), &out) == 0) {
        error = alreadyExists(request.path, refusal);
        return false;
    }
    return true;
}

}  // namespace

std::optional<IfExists> ifExistsOf(std::string_view word) {
    if (word == "fail") return IfExists::Fail;
    if (word == "replace") return IfExists::Replace;
    if (word == "append") return IfExists::Append;
    return std::nullopt;
}

std::string summaryText(const ImportSummary& s) {
    std::string text = plural(s.lines, "line", "lines") + ", " + std::to_string(s.checked) + " checked, " +
                       std::to_string(s.matched) + " matched, " +
                       plural(s.unmatched, "checked line matches", "checked lines match") + " no employee";
    if (s.sameField) text += ", " + plural(s.sameField, "column", "columns") + " mapped to the same field as another";
    if (s.rounded) text += ", " + plural(s.rounded, "amount", "amounts") + " rounded to four decimals";
    if (s.formulas) text += ", " + plural(s.formulas, "cell", "cells") + " starting with = + - @ written with a leading '";
    return text;
}

std::string mappingsPathFor(const std::string& outputPath) { return outputPath + ".mappings"; }

ImportSummary checkImport(const Tabulon& grid, const ImportRequest& request, std::string& error,
                          ImportRefusal* refusal) {
    ImportSummary summary;
    ImportRefusal why = ImportRefusal::None;
    if (!canCreateOutput(request.path, error)) return {};
    const std::vector<ImportField> fields = importFields(grid, amountFieldsOf(request));
    if (fields.size() == kFixedFieldCount) {
        error = "nothing to import: no column is mapped to a field, so the records would hold no data from the file; "
                "map the columns first";
        return {};
    }
    std::vector<const ImportField*> required;
    if (!checkAmountFields(request, fields, error) || !requiredColumns(request, fields, required, error) ||
        !checkOutput(request, error, why)) {
        if (refusal) *refusal = why;
        return {};
    }

    std::unordered_set<std::string> mapped;
    for (const ImportField& f : fields)
        if (f.column >= 0 && !mapped.insert(folded(f.mappedTo)).second) ++summary.sameField;

    std::vector<const ImportField*> amounts;
    for (const ImportField& f : fields)
        if (f.kind == FieldKind::Amount) amounts.push_back(&f);
    std::string badCells;
    std::size_t badCount = 0;
    std::string emptyCells;
    std::size_t emptyCount = 0;
    const int32_t first = grid.HasHeaders() ? 1 : 0;
    summary.lines = grid.Cols() > 0 ? static_cast<std::size_t>(grid.Rows() + 1 - first) : 0;
    const bool sqlite = request.format == OutputFormat::Sqlite;
    const std::size_t sqliteLimit = sqlite ? sqliteLengthLimit() : 0;
    for (int32_t r = 0; r <= grid.Rows(); ++r) {
        if (!grid.GetChecked(r)) continue;
        ++summary.checked;
        const EmployeeTexts employee = grid.employeeForLine(r);
        if (matchedToEmployee(employee)) ++summary.matched;
        else ++summary.unmatched;
        if (sqlite && !fitsSqlite(grid, fields, r, employee, sqliteLimit, error)) return {};
        for (const ImportField* f : amounts) {
            const std::string_view text = grid.cellText(r, f->column);
            if (notAnAmount(grid, r, f->column, text)) {
                if (badCount++ < kBadCellsNamed)
                    badCells += std::string(badCells.empty() ? "" : ", ") + "line " + std::to_string(lineShown(grid, r)) +
                                " " + columnTitle(grid, f->column) + " " + quoted(text);
            } else if (moreThanFourDecimals(text)) {
                ++summary.rounded;
            }
        }
        for (const ImportField* f : required) {
            if (!trimmed(grid.cellText(r, f->column)).empty()) continue;
            if (emptyCount++ < kBadCellsNamed)
                emptyCells += std::string(emptyCells.empty() ? "" : ", ") + "line " + std::to_string(lineShown(grid, r)) +
                              " " + columnTitle(grid, f->column) + " (field " + quoted(f->mappedTo) + ")";
        }
    }
    if (badCount) {
        error = plural(badCount, "checked amount cell is", "checked amount cells are") + " not an amount (" + badCells +
                (badCount > kBadCellsNamed ? ", ..." : "") +
                "); uncheck those lines, empty the cells or leave the field out of the amounts";
        return {};
    }
    if (emptyCount) {
        error = plural(emptyCount, "checked required cell is", "checked required cells are") + " empty (" + emptyCells +
                (emptyCount > kBadCellsNamed ? ", ..." : "") + "); fill them in or uncheck those lines";
        return {};
    }
    summary.where = shownPath(request.path);
    if (request.format == OutputFormat::Sqlite) summary.where += std::string(" (table ") + kSqliteTable + ")";
    return summary;
}

ImportOutcome runImport(const Tabulon& grid, const ImportRequest& request) {
    ImportOutcome outcome;
    std::string error;
    outcome.summary = checkImport(grid, request, error, &outcome.refusal);
    if (!error.empty()) {
        outcome.message = "import failed, nothing written: " + error;
        return outcome;
    }
    const std::vector<ImportField> fields = importFields(grid, amountFieldsOf(request));
    const std::size_t total = outcome.summary.checked;
    // Whether the output's name was taken when the checks passed: one
    // taken since is another import's.
    struct stat output {};
    const bool outputWasThere = ::stat(request.path.c_str(), &output) == 0;
    if (request.starting) request.starting(outcome.summary);
    std::unique_ptr<RecordWriter> writer = makeRecordWriter(request.format, request.csvFormulas);
    auto failed = [&](const std::string& why) {
        outcome.message = "import failed, nothing written: " + why;
        return outcome;
    };
    if (!writer->begin(request.path, fields, request.ifExists, error)) {
        outcome.refusal = writer->refusal();
        return failed(error);
    }
    std::size_t written = 0;
    auto cancelled = [&] {
        if (!request.cancelled || !request.cancelled()) return false;
        outcome.cancelled = true;
        outcome.message = "import cancelled after " + std::to_string(written) + " of " +
                          plural(total, "record", "records") + "; " + shownPath(request.path) + " left as it was";
        return true;  // the writer, unfinished, leaves nothing behind
    };
    ImportRecord record;  // one for every line, so its texts keep their storage
    for (int32_t r = 0; r <= grid.Rows(); ++r) {
        if (!grid.GetChecked(r)) continue;
        readRecord(grid, fields, r, record);
        if (!writer->add(record, error)) return failed(error);
        ++written;
        if (written % kImportBatch == 0) {
            if (request.progress) request.progress(written, total);
            if (cancelled()) return outcome;
        }
    }
    if (request.committing) request.committing();
    if (cancelled() || !writer->complete(error)) return outcome.cancelled ? outcome : failed(error);
    std::string mappingsError;
    if (!commitWithMappings(*writer, request, outputWasThere, savedMappingsText(grid), error, outcome.refusal,
                            mappingsError))
        return failed(error);
    if (request.progress) request.progress(total, total);
    outcome.ok = true;
    outcome.records = total;
    outcome.summary.written = total;
    outcome.summary.formulas = writer->formulasQuoted();
    outcome.message = summaryText(outcome.summary) + "; imported " + plural(total, "record", "records") + " into " +
                      outcome.summary.where;
    if (!mappingsError.empty()) {
        outcome.mappingsFailed = true;
        outcome.message += "; but the mappings could not be saved: " + mappingsError;
    } else {
        outcome.message += "; mappings saved in " + shownPath(mappingsPathFor(request.path));
    }
    return outcome;
}

}  // namespace marlwick::importing
