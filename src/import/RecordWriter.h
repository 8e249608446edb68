#pragma once
// One output format of an import. The import hands a writer the fields once,
// then each record, then asks it to finish: only a finished writer leaves
// anything behind (a file renamed into place, a committed transaction).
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
    virtual bool finish(std::string& error) = 0;
};

std::unique_ptr<RecordWriter> makeCsvWriter();
std::unique_ptr<RecordWriter> makeJsonWriter();
std::unique_ptr<RecordWriter> makeSqliteWriter();
std::unique_ptr<RecordWriter> makeRecordWriter(OutputFormat format);

}  // namespace marlwick::importing
