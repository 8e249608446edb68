#pragma once
// The last step of an import: the output put in place with its mappings
// beside it (OUT.mappings), so that an output never sits beside another
// import's mappings, whatever moment the process ends at.
#include <string>
#include <string_view>

#include "import/RecordWriter.h"
#include "marlwick/Import.h"

namespace marlwick::importing {

// "OUT: already exists (13 bytes)": what an import that may not replace says
// of a file at its output, `refusal` set to OutputExists.
std::string alreadyExists(const std::string& path, ImportRefusal& refusal);

// Under a lock on the output's folder, which every import into it takes in
// turn: the output's name looked at once more (a file that appeared there
// since the check, `outputWasThere` false, is another import's: a CSV or
// JSON output that may not replace is refused and it and its mappings are
// left as they are), the old mappings removed, the output put in place
// (writer.finish), then the new mappings linked beside it. The mappings are
// written and on the disk before the lock is taken, so a kill between the
// steps leaves an output without mappings, never with another import's.
// False with `error` when the output could not be put in place;
// `mappingsError` says why the mappings could not be saved when the output
// is in place without them.
bool commitWithMappings(RecordWriter& writer, const ImportRequest& request, bool outputWasThere,
                        std::string_view mappings, std::string& error, ImportRefusal& refusal,
                        std::string& mappingsError);

}  // namespace marlwick::importing
