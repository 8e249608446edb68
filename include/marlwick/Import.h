#pragma once
// An import: every checked line written as one record to a file in one of
// the output formats, the mappings saved beside it.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "marlwick/Tabulon.h"

namespace marlwick::importing {

enum class OutputFormat { Csv, Json, Sqlite };

// Called between batches of records, so a window can repaint.
using ImportProgress = std::function<void(std::size_t written, std::size_t total)>;

struct ImportOutcome {
    bool ok = false;
    std::size_t records = 0;
    std::string message;  // one line: how many records went where, or what failed
};

inline constexpr std::size_t kImportBatch = 2000;

// The mappings file beside an output: the output's path with ".mappings".
std::string mappingsPathFor(const std::string& outputPath);

ImportOutcome runImport(const Tabulon& grid, const std::string& path, OutputFormat format,
                        const std::vector<std::string>& amountFields, const ImportProgress& progress = {});

}  // namespace marlwick::importing
