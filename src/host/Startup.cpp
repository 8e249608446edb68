#include "host/Startup.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>

#include "marlwick/ImportFiles.h"
#include "marlwick/LineEnds.h"
#include "marlwick/MappingHelp.h"

namespace marlwick::host {
namespace {

std::string joined(const std::vector<std::string>& names, const std::string& separator) {
    std::string s;
    for (std::size_t i = 0; i < names.size(); ++i) s += (i ? separator : "") + names[i];
    return s;
}

std::string sizeText(uint64_t bytes) {
    if (bytes < 10 * 1024) return std::to_string(bytes) + " bytes";
    if (bytes < 10 * 1024 * 1024) return std::to_string(bytes / 1024) + " KB";
    return std::to_string(bytes / (1024 * 1024)) + " MB";
}

bool loadFile(Tabulon& grid, const Options& options, Reporter& reporter, std::string& error) {
    // The CR LF copy is made in the pass that scans the file.
    importing::CrLfCopy copy;
    std::optional<importing::FileScan> scan = importing::scanFile(options.file, error, options.keepLf ? nullptr : &copy);
    if (!scan) return false;
    if (scan->nulByte) {
        error = options.file + ": not a text file (it holds NUL bytes)";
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
    if (convert) {
        reporter.status(options.file + ": lines end in LF alone; loading a copy with CR LF line ends");
        path = copy.path();
    }
    reporter.status("loading " + options.file + " (" + sizeText(scan->size) + ")...");
    reporter.busy(true);
    const auto start = std::chrono::steady_clock::now();
    const bool loaded = grid.OpenFile(path, format);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    reporter.busy(false);
    if (!loaded) {
        error = options.file + ": the grid could not load it (too large for its counts, or unreadable)";
        return false;
    }
    reporter.loaded(std::filesystem::path(options.file).filename().string() + ": " + std::to_string(grid.Rows() + 1) +
                    " lines, " + std::to_string(grid.Cols()) + " columns, loaded in " + std::to_string(ms.count()) +
                    " ms" + (convert ? " (LF line ends converted)" : ""));
    return true;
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
    text = std::move(*bytes);
    return true;
}

bool startSession(Session& session, const Options& options, Reporter& reporter, std::string& error) {
    Tabulon& grid = session.grid();
    grid.HasHeaders(options.headers);

    std::vector<std::string> fields;
    if (!options.fieldsFile.empty()) {
        std::optional<std::string> text = importing::readWholeFile(options.fieldsFile, error);
        std::optional<std::vector<std::string>> parsed;
        if (text) parsed = importing::parseFieldList(*text, error);
        if (!parsed) {
            error = "--fields " + (text ? options.fieldsFile + ": " : std::string()) + error;
            return false;
        }
        fields = std::move(*parsed);
        // The control adds no "unmapped" item itself; without it a person
        // could never take a mapping back.
        std::vector<std::string> list = fields;
        if (std::find(list.begin(), list.end(), "(Ignore)") == list.end()) list.insert(list.begin(), "(Ignore)");
        grid.SetMapList(joined(list, ","));
        session.setTargetFields(fields);
    }

    if (!options.employeesFile.empty()) {
        std::optional<std::string> text = importing::readWholeFile(options.employeesFile, error);
        if (!text) {
            error = "--employees " + error;
            return false;
        }
        std::string list = *text;
        if (list.find('\r') == std::string::npos) list = importing::withCrLf(list);
        // A last line end would make one more, empty, employee, whom every
        // line with an empty key cell would match.
        while (list.size() >= 2 && list.compare(list.size() - 2, 2, "\r\n") == 0) list.resize(list.size() - 2);
        grid.SetEmpList(list);
    }

    if (!options.file.empty() && !loadFile(grid, options, reporter, error)) return false;

    std::optional<importing::SavedMappings> saved;
    if (!options.mappingsFile.empty()) {
        std::optional<std::string> text = importing::readWholeFile(options.mappingsFile, error);
        if (!text) {
            error = "--mappings " + error;
            return false;
        }
        saved = importing::parseSavedMappings(*text);
    }
    if (grid.Cols() > 0) {
        importing::MappingHelpResult help = importing::applyMappingHelp(grid, fields, saved ? &*saved : nullptr);
        std::string line = "mapped " + std::to_string(help.byHeader) + " columns by their header";
        if (saved)
            line += ", restored " + std::to_string(help.restored) + " saved mappings by " +
                    (help.byPosition ? "position" : "header");
        if (help.byHeader || saved) reporter.status(line);
        if (const std::string unknown = importing::unknownMappingsText(help); !unknown.empty()) reporter.status(unknown);
    }

    if (options.match != eNoMatch) {
        if (keyColumnMapped(grid, options.match)) reporter.status(session.match(options.match));
        else reporter.status("--match: no column is mapped to " + keyFieldName(options.match) + "; lines not matched");
    }
    return true;
}

}  // namespace marlwick::host
