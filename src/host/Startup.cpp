#include "host/Startup.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>
#include <type_traits>

#include "host/MessageText.h"
#include "marlwick/EmployeeFile.h"
#include "marlwick/FileReader.h"
#include "marlwick/ImportFiles.h"
#include "marlwick/LineEnds.h"
#include "marlwick/MappingHelp.h"
#include "marlwick/PathText.h"
#include "marlwick/TextEncoding.h"

namespace marlwick::host {
namespace {

// The separator goes before each name but the first, so an empty list gives "" and a single name
// comes back alone.
std::string joined(const std::vector<std::string>& names, const std::string& separator) {
    std::string s;
    for (std::size_t i = 0; i < names.size(); ++i) s += (i ? separator : "") + names[i];
    return s;
}

// A unit is used only from ten of it upward, because the division drops the remainder: 10239 stays
// "10239 bytes", 10240 becomes "10 KB", and 20000 becomes "19 KB".
std::string sizeText(uint64_t bytes) {
    if (bytes < 10 * 1024) return std::to_string(bytes) + " bytes";
    if (bytes < 10 * 1024 * 1024) return std::to_string(bytes / 1024) + " KB";
    return std::to_string(bytes / (1024 * 1024)) + " MB";
}

std::string gibibytes(uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f GiB", static_cast<double>(bytes) / (1024.0 * 1024.0 * 1024.0));
    return text;
}

// Why the grid refused `file` (loaded from `path`, the same or its CR LF
// copy): memory, by the control's own reckoning, or else its counts or its
// bytes.
std::string refusedLoad(const std::string& file, const std::string& path, ImportFormats format) {
    const std::optional<LoadMemory> memory = estimateLoadMemory(path, format);
    if (memory && !memory->fits())
        return "not enough memory to load " + shownPath(file) + " (needs about " + gibibytes(memory->neededBytes) + ", " +
               gibibytes(*memory->availableBytes) + " available)";
    return shownPath(file) + ": the grid could not load it (too large for its counts, or unreadable)";
}

// `read()`, or `failed` with `error` naming the file when memory runs out on
// the way: a list made from a file can need several times its bytes.
template <class Read, class Result = std::invoke_result_t<Read>>
Result whileMemoryLasts(const std::string& file, std::string& error, Result failed, Read&& read) {
    try {
        return read();
    } catch (const std::bad_alloc&) {
        error = file + ": not enough memory to read it";
        return failed;
    }
}

// Why a text was read as Windows-1252, and where.
std::string windows1252Note(const TextPlace& invalid) {
    return "not valid UTF-8 at line " + std::to_string(invalid.line) + ", column " + std::to_string(invalid.column) +
           "; read as Windows-1252";
}

// A side file's bytes read as text by the control's rule, in place; a file
// that was not UTF-8 is told of.
void readAsText(std::string& bytes, const std::string& what, Reporter* reporter) {
    const TextReading reading = decodeText(bytes);
    if (reporter && reading.firstInvalid) reporter->status(what + ": " + windows1252Note(*reading.firstInvalid));
}

}  // namespace

bool loadFile(Tabulon& grid, const Options& options, Reporter& reporter, std::string& error) {
    // Its size and time before the first byte is read, to tell whether it
    // changed by the end of the load.
    std::string unopened;
    const std::optional<FileReader> watched = FileReader::open(options.file, unopened);
    // The CR LF copy is made in the pass that scans the file.
    importing::CrLfCopy copy;
    std::optional<importing::FileScan> scan = importing::scanFile(options.file, error, &copy, options.keepLf);
    if (!scan) return false;
    if (scan->nulByte) {
        error = shownPath(options.file) + ": not a text file (it holds NUL bytes)";
        return false;
    }
    ImportFormats format = options.format;
    if (!options.formatGiven) {
        const importing::FormatChoice choice = importing::formatOf(*scan, options.file);
        if (!choice.note.empty()) reporter.status(choice.note);
        format = choice.format;
    }
    std::string path = options.file;
    const bool convert = scan->lfLineEnds() && !options.keepLf;
    if (scan->utf16) {
        reporter.status(shownPath(options.file) + ": UTF-16 text (" +
                        (*scan->utf16 == importing::Utf16Order::LittleEndian ? "little" : "big") +
                        "-endian); loading a copy in UTF-8" + (convert ? " with CR LF line ends" : ""));
        path = copy.path();
    } else if (convert) {
        reporter.status(shownPath(options.file) + ": lines end in LF alone; loading a copy with CR LF line ends");
        path = copy.path();
    }
    reporter.status("loading " + shownPath(options.file) + " (" + sizeText(scan->size) + ")...");
    reporter.busy(true);
    const auto start = std::chrono::steady_clock::now();
    const bool loaded = grid.OpenFile(path, format);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    reporter.busy(false);
    if (!loaded) {
        error = refusedLoad(options.file, path, format);
        return false;
    }
    reporter.loaded(shownPath(std::filesystem::path(options.file).filename().string()) + ": " +
                    counted(grid.Rows() + 1, "line") + ", " + counted(grid.Cols(), "column") + ", loaded in " +
                    std::to_string(ms.count()) + " ms" + (convert ? " (LF line ends converted)" : ""));
    if (const std::optional<TextPlace> invalid = grid.loadedEncoding().firstInvalid)
        reporter.status(shownPath(options.file) + ": " + windows1252Note(*invalid));
    if (watched && watched->changedSinceOpened())
        reporter.status(shownPath(options.file) + ": changed while it was loaded; the grid may hold only part of it "
                                                  "(open it again for what it holds now)");
    return true;
}

namespace {

// The first line (from 1) that holds something but no tab; 0 when there is
// none. A list separated by commas or spaces would give employees whose
// whole line is their identifier, whom no line ever matches.
std::size_t lineWithoutTab(std::string_view text) {
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && line.find('\t') == std::string_view::npos) return number;
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return 0;
}

bool isKey(std::string_view s) {
    if (s.empty() || s.size() > 64 || (s[0] >= '0' && s[0] <= '9')) return false;
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

std::string_view trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Whether a line is one the form-storage text is made of: nothing, a
// comment, "Key = value" (a value the control can hold: at most 1024 bytes
// once read, so at most four times that written as escapes, and quotes),
// "Key {" or "}". The control's reader skips any other line, so a file of other
// lines would be read as nothing and then written over with the defaults.
bool isFormLine(std::string_view line) {
    constexpr std::size_t kMostValueBytes = 4 * 1024 + 2;
    line = trimmed(line);
    if (line.empty() || line[0] == '#' || line == "}") return true;
    if (line.back() == '{') return isKey(trimmed(line.substr(0, line.size() - 1)));
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || !isKey(trimmed(line.substr(0, equals)))) return false;
    return trimmed(line.substr(equals + 1)).size() <= kMostValueBytes;
}

// The first line (from 1) that no form-storage text holds; 0 when every line
// is one.
std::size_t firstForeignLine(std::string_view text) {
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        if (!isFormLine(text.substr(0, end))) return number;
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return 0;
}

}  // namespace

bool readFormStorage(const std::string& path, std::string& text, std::string& error) {
    text.clear();
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return true;
    std::optional<std::string> bytes = importing::readWholeFile(path, error);
    if (!bytes) {
        error = "--form " + error;
        return false;
    }
    if (bytes->find('\0') != std::string::npos) {
        error = "--form " + shownPath(path) + ": not a form store, left as it is (it holds NUL bytes)";
        return false;
    }
    if (const std::size_t line = firstForeignLine(*bytes)) {
        std::string_view shown(*bytes);
        for (std::size_t i = 1; i < line; ++i) shown.remove_prefix(shown.find('\n') + 1);
        error = "--form " + shownPath(path) + ": not a form store, left as it is (line " + std::to_string(line) + ": " +
                excerpt(trimmed(shown.substr(0, shown.find('\n')))) + ")";
        return false;
    }
    text = std::move(*bytes);
    return true;
}

bool loadFieldList(Session& session, const std::string& path, std::string& error, Reporter* reporter) {
    std::optional<std::string> text = importing::readWholeFile(path, error);
    if (!text) return false;
    return whileMemoryLasts(shownPath(path), error, false, [&] {
        readAsText(*text, "--fields " + shownPath(path), reporter);
        std::optional<std::vector<importing::TargetField>> parsed = importing::parseFieldList(*text, error);
        if (!parsed) {
            error = shownPath(path) + ": " + error;
            return false;
        }
        useTargetFields(session, std::move(*parsed));
        return true;
    });
}

void useTargetFields(Session& session, std::vector<importing::TargetField> fields) {
    // The control adds no "unmapped" item itself; without it a person
    // could never take a mapping back.
    std::vector<std::string> list = importing::fieldNames(fields);
    if (std::find(list.begin(), list.end(), "(Ignore)") == list.end()) list.insert(list.begin(), "(Ignore)");
    session.grid().SetMapList(joined(list, ","));
    session.setTargetFields(std::move(fields));
}

bool loadEmployees(Session& session, const std::string& path, std::string& error, Reporter* reporter) {
    std::optional<std::string> text = importing::readWholeFile(path, error);
    if (!text) return false;
    return whileMemoryLasts(shownPath(path), error, false, [&] {
        readAsText(*text, "--employees " + shownPath(path), reporter);
        if (std::optional<std::string> titled = importing::titledEmployees(*text, error)) {
            *text = std::move(*titled);
        } else if (!error.empty()) {
            error = shownPath(path) + ": " + error;
            return false;
        }
        if (const std::size_t line = lineWithoutTab(*text)) {
            error = shownPath(path) + ": line " + std::to_string(line) +
                    " holds no tab; an employee is a line of identifier, name, works number and PPS number "
                    "separated by tabs";
            return false;
        }
        std::string list = std::move(*text);
        if (list.find('\r') == std::string::npos) list = importing::withCrLf(list);
        // A last line end would make one more, empty, employee, whom every
        // line with an empty key cell would match.
        while (list.size() >= 2 && list.compare(list.size() - 2, 2, "\r\n") == 0) list.resize(list.size() - 2);
        session.grid().SetEmpList(list);
        return true;
    });
}

std::optional<importing::SavedMappings> readMappingsFile(const std::string& path, std::string& error,
                                                         Reporter* reporter) {
    std::optional<std::string> text = importing::readWholeFile(path, error);
    if (!text) return std::nullopt;
    using Saved = std::optional<importing::SavedMappings>;
    return whileMemoryLasts(shownPath(path), error, Saved(), [&]() -> Saved {
        readAsText(*text, "--mappings " + shownPath(path), reporter);
        importing::SavedMappings saved = importing::parseSavedMappings(*text);
        // The names are the first line's, between tabs: a NUL or a lone CR
        // there would reach the output's field names.
        for (const std::string& name : saved.mappings) {
            if (const std::string_view fault = importing::fieldNameFault(name); !fault.empty()) {
                error = shownPath(path) + ": line 1: a field name cannot hold " + std::string(fault);
                return std::nullopt;
            }
        }
        return saved;
    });
}

void applyHelp(Session& session, const importing::SavedMappings* saved, Reporter& reporter) {
    Tabulon& grid = session.grid();
    if (grid.Cols() == 0) return;
    importing::MappingHelpResult help = importing::applyMappingHelp(grid, importing::fieldNames(session.targetFields()), saved);
    if (help.byHeader || saved) {
        // Without a header line no column has a header to be mapped by.
        std::string line = grid.HasHeaders() ? "mapped " + counted(help.byHeader, "column") + " by their header" : "";
        if (saved)
            line += (line.empty() ? "restored " : ", restored ") + counted(help.restored, "saved mapping") + " by " +
                    (help.byPosition ? "position" : "header");
        if (help.widths > 0) line += ", " + counted(help.widths, "column width");
        reporter.status(line);
    }
    if (const std::string unknown = importing::unknownMappingsText(help); !unknown.empty()) reporter.status(unknown);
}

void applyMatch(Session& session, GridMatchKey key, Reporter& reporter) {
    if (key == eNoMatch) return;
    if (keyColumnMapped(session.grid(), key)) reporter.status(session.match(key));
    else reporter.status("--match: no column is mapped to " + keyFieldName(key) + "; lines not matched");
}

std::string optionError(StartPiece piece, const std::string& error) {
    switch (piece) {
    case StartPiece::FieldList: return "--fields " + error;
    case StartPiece::Employees: return "--employees " + error;
    case StartPiece::Mappings: return "--mappings " + error;
    case StartPiece::File: break;
    }
    return error;
}

bool startSession(Session& session, const Options& options, Reporter& reporter, std::string& error) {
    Tabulon& grid = session.grid();
    grid.HasHeaders(options.headers);
    // Whether to go on after a piece: it was used, or the reporter goes on without it.
    const auto goOn = [&](bool used, StartPiece piece) {
        if (!used && !reporter.goOnWithout(piece, error)) {
            error = optionError(piece, error);
            return false;
        }
        error.clear();
        return true;
    };
    if (!options.fieldsFile.empty() &&
        !goOn(loadFieldList(session, options.fieldsFile, error, &reporter), StartPiece::FieldList))
        return false;
    if (!options.employeesFile.empty() &&
        !goOn(loadEmployees(session, options.employeesFile, error, &reporter), StartPiece::Employees))
        return false;

    // Read before the file, which may take minutes to load.
    std::optional<importing::SavedMappings> saved;
    if (!options.mappingsFile.empty() &&
        !goOn((saved = readMappingsFile(options.mappingsFile, error, &reporter)).has_value(), StartPiece::Mappings))
        return false;

    const bool loaded = !options.file.empty() && loadFile(grid, options, reporter, error);
    if (!options.file.empty() && !goOn(loaded, StartPiece::File)) return false;
    session.setInputFile(loaded ? options.file : std::string());
    applyHelp(session, saved ? &*saved : nullptr, reporter);
    applyMatch(session, options.match, reporter);
    return true;
}

}  // namespace marlwick::host
