#pragma once
// Whole small files read with a one-line error, through the control
// library's reader (marlwick/FileReader.h); every file is written whole
// through its AtomicFile (marlwick/AtomicFile.h), the one the registry file
// uses too.
#include "marlwick/AtomicFile.h"
#include "marlwick/FileReader.h"

namespace marlwick::importing {

// The file's bytes, or nullopt with `error` saying why ("FILE: No such file
// or directory", "FILE: not a regular file", "FILE: not enough memory to
// read it (700 MB)").
using marlwick::readWholeFile;

}  // namespace marlwick::importing
