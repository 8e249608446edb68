#include "marlwick/Import.h"

#include "marlwick/ImportFiles.h"
#include "marlwick/ImportRecords.h"
#include "marlwick/MappingHelp.h"
#include "import/RecordWriter.h"

namespace marlwick::importing {

std::string mappingsPathFor(const std::string& outputPath) { return outputPath + ".mappings"; }

ImportOutcome runImport(const Tabulon& grid, const std::string& path, OutputFormat format,
                        const std::vector<std::string>& amountFields, const ImportProgress& progress) {
    ImportOutcome outcome;
    const std::vector<ImportField> fields = importFields(grid, amountFields);
    // Counted first and read row by row: a list of the checked rows of a
    // file of 100 million lines would be 400 MB.
    const std::size_t total = checkedLineCount(grid);
    std::unique_ptr<RecordWriter> writer = makeRecordWriter(format);
    std::string error;
    auto failed = [&](const std::string& why) {
        outcome.message = "import failed, nothing written: " + why;
        return outcome;
    };
    if (!writer->begin(path, fields, error)) return failed(error);
    std::size_t written = 0;
    for (int32_t r = 0; r <= grid.Rows(); ++r) {
        if (!grid.GetChecked(r)) continue;
        if (!writer->add(importRecord(grid, fields, r), error)) return failed(error);
        ++written;
        if (progress && written % kImportBatch == 0) progress(written, total);
    }
    if (!writer->finish(error)) return failed(error);
    if (progress) progress(total, total);
    outcome.ok = true;
    outcome.records = total;
    outcome.message = "imported " + std::to_string(total) + (total == 1 ? " record" : " records") +
                      " into " + path;
    if (format == OutputFormat::Sqlite) outcome.message += std::string(" (table ") + kSqliteTable + ")";
    const std::string mappingsPath = mappingsPathFor(path);
    if (!writeFileAtomically(mappingsPath, savedMappingsText(grid), error))
        outcome.message += "; the mappings could not be saved: " + error;
    else
        outcome.message += "; mappings saved in " + mappingsPath;
    return outcome;
}

}  // namespace marlwick::importing
