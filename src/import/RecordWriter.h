#pragma once
// One output format of an import. The import hands a writer the fields once,
// then each record, then asks it to finish: only a finished writer leaves
// anything behind (a file renamed into place, a committed transaction).
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "marlwick/Import.h"
#include "marlwick/ImportRecords.h"

namespace marlwick::importing {

class RecordWriter {
public:
    virtual ~RecordWriter() = default;
    // The file's existence was checked by the import (checkImport); a
    // database's table is the writer's to look at.
    virtual bool begin(const std::string& path, const std::vector<ImportField>& fields, IfExists ifExists,
                       std::string& error) = 0;
    virtual bool add(const ImportRecord& record, std::string& error) = 0;
    // Everything but putting the output in place: a file's bytes on the
    // disk, so that finish has only the link or rename left to do.
    virtual bool complete(std::string&) { return true; }
    // Puts the output in place. A file that appeared meanwhile is replaced
    // only when the import said to replace; otherwise it is left as it is
    // and finish fails with it named.
    virtual bool finish(std::string& error) = 0;
    // Texts written with a leading apostrophe so a spreadsheet does not
    // take them for formulas (CSV only).
    virtual std::size_t formulasQuoted() const { return 0; }
    // The most bytes the writer held at once for the file: a large cell is
    // written from where the grid keeps it, never copied whole.
    virtual std::size_t largestBuffer() const { return 0; }
    // Why begin or finish failed, when it was the output being there.
    virtual ImportRefusal refusal() const { return ImportRefusal::None; }
};

std::unique_ptr<RecordWriter> makeCsvWriter(CsvFormulas formulas = CsvFormulas::Quote);
std::unique_ptr<RecordWriter> makeJsonWriter();
std::unique_ptr<RecordWriter> makeSqliteWriter();
std::unique_ptr<RecordWriter> makeRecordWriter(OutputFormat format, CsvFormulas formulas = CsvFormulas::Quote);

}  // namespace marlwick::importing
