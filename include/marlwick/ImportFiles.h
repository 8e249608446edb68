#pragma once
// Whole small files read with a one-line error, through the control
// library's reader (marlwick/FileReader.h); every file is written whole
// through its OutputFile (marlwick/OutputFile.h).
#include "marlwick/FileReader.h"
#include "marlwick/OutputFile.h"

namespace marlwick::importing {

// The file's bytes, or nullopt with `error` saying why ("FILE: No such file
// or directory", "FILE: not a regular file", "FILE: not enough memory to
// read it (700 MB)").
using marlwick::readWholeFile;

}  // namespace marlwick::importing
