#include "host/Import.h"

#include "host/Files.h"
#include "host/ImportRecords.h"
#include "host/MappingHelp.h"
#include "host/RecordWriter.h"

namespace marlwick::host {

std::string mappingsPathFor(const std::string& outputPath) { return outputPath + ".mappings"; }

ImportOutcome runImport(const Tabulon& grid, const std::string& path, OutputFormat format,
                        const std::vector<std::string>& amountFields, const ImportProgress& progress) {
    ImportOutcome outcome;
    const std::vector<ImportField> fields = importFields(grid, amountFields);
    const std::vector<int32_t> lines = checkedLines(grid);
    std::unique_ptr<RecordWriter> writer = makeRecordWriter(format);
    std::string error;
    auto failed = [&](const std::string& why) {
        outcome.message = "import failed, nothing written: " + why;
        return outcome;
    };
    if (!writer->begin(path, fields, error)) return failed(error);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!writer->add(importRecord(grid, fields, lines[i]), error)) return failed(error);
        if (progress && (i + 1) % kImportBatch == 0) progress(i + 1, lines.size());
    }
    if (!writer->finish(error)) return failed(error);
    if (progress) progress(lines.size(), lines.size());
    outcome.ok = true;
    outcome.records = lines.size();
    outcome.message = "imported " + std::to_string(lines.size()) + (lines.size() == 1 ? " record" : " records") +
                      " into " + path;
    if (format == OutputFormat::Sqlite) outcome.message += std::string(" (table ") + kSqliteTable + ")";
    const std::string mappingsPath = mappingsPathFor(path);
    if (!writeFileAtomically(mappingsPath, savedMappingsText(grid), error))
        outcome.message += "; the mappings could not be saved: " + error;
    else
        outcome.message += "; mappings saved in " + mappingsPath;
    return outcome;
}

}  // namespace marlwick::host
