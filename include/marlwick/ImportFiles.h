#pragma once
// Whole small files read with a one-line error; every file is written whole
// through the control library's OutputFile (marlwick/OutputFile.h).
#include <optional>
#include <string>
#include <string_view>

#include "marlwick/OutputFile.h"

namespace marlwick::importing {

// The file's bytes, or nullopt with `error` saying why ("FILE: No such file
// or directory").
std::optional<std::string> readWholeFile(const std::string& path, std::string& error);

}  // namespace marlwick::importing
