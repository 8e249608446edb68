// An application that embeds the grid: it loads a timesheet through the
// import library (the format from the file's content, an LF file through a
// CR LF copy), maps the columns by their headers, matches the lines to the
// employees by works number and writes the checked lines in all three
// formats.
//
//   embed EXAMPLES_FOLDER OUTPUT_FOLDER
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <marlwick/HeadlessHost.h>
#include <marlwick/TargetField.h>
#include <marlwick/Import.h>
#include <marlwick/ImportFiles.h>
#include <marlwick/LineEnds.h>
#include <marlwick/MappingHelp.h>

namespace im = marlwick::importing;

static int fail(const std::string& message) {
    std::fprintf(stderr, "embed: %s\n", message.c_str());
    return 1;
}

int main(int argc, char** argv) {
    if (argc != 3) return fail("usage: embed EXAMPLES_FOLDER OUTPUT_FOLDER");
    const std::string examples = argv[1];
    const std::string out = argv[2];
    const std::string sheet = examples + "/timesheet.csv";
    std::string error;

    marlwick::HeadlessHost host(800, 600);
    marlwick::Tabulon& grid = host.control();
    grid.HasHeaders(true);

    // The target fields, and the employees (one per CR LF line).
    std::optional<std::string> text = im::readWholeFile(examples + "/fields.txt", error);
    std::optional<std::vector<im::TargetField>> fields = text ? im::parseFieldList(*text, error) : std::nullopt;
    if (!fields) return fail(error);
    const std::vector<std::string> names = im::fieldNames(*fields);
    std::string list = "(Ignore)";
    for (const std::string& field : names) list += "," + field;
    grid.SetMapList(list);
    std::optional<std::string> employees = im::readWholeFile(examples + "/employees.txt", error);
    if (!employees) return fail(error);
    if (employees->find('\r') == std::string::npos) *employees = im::withCrLf(*employees);
    while (employees->size() >= 2 && employees->ends_with("\r\n")) employees->resize(employees->size() - 2);
    grid.SetEmpList(*employees);

    // The file: its format from its content, through a CR LF copy when its
    // lines end in LF alone.
    std::optional<im::FileScan> scan = im::scanFile(sheet, error);
    if (!scan) return fail(error);
    const im::FormatChoice format = im::formatOf(*scan, sheet);
    if (!format.note.empty()) std::printf("%s\n", format.note.c_str());
    im::CrLfCopy copy;
    if (scan->lfLineEnds() && !copy.write(sheet, error)) return fail(error);
    if (!grid.OpenFile(scan->lfLineEnds() ? copy.path() : sheet, format.format)) return fail(sheet + ": not loaded");

    const im::MappingHelpResult mapped = im::applyMappingHelp(grid, names, nullptr);
    std::printf("%d columns mapped by their header\n", mapped.byHeader);
    grid.MatchWith(marlwick::eWorksNo);

    for (auto [name, format] : {std::pair{"timesheet.csv", im::OutputFormat::Csv},
                                std::pair{"timesheet.json", im::OutputFormat::Json},
                                std::pair{"timesheet.sqlite", im::OutputFormat::Sqlite}}) {
        im::ImportRequest request;
        request.path = out + "/" + name;
        request.format = format;
        request.ifExists = im::IfExists::Replace;
        request.amountFields = {"Hours", "Rate", "Gross"};
        request.fields = *fields;
        request.inputPath = sheet;
        const im::ImportOutcome outcome = im::runImport(grid, request);
        if (!outcome.ok) return fail(outcome.message);
        std::printf("%s\n", outcome.message.c_str());
    }
    return 0;
}
