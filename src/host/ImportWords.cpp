#include "host/ImportWords.h"

#include "marlwick/PathText.h"

namespace marlwick::host {

std::string withOptionWords(const importing::ImportOutcome& outcome, const std::string& path) {
    using importing::ImportRefusal;
    switch (outcome.refusal) {
    case ImportRefusal::None: break;
    case ImportRefusal::OutputExists: return outcome.message + "; --if-exists replace, or name another output";
    case ImportRefusal::TableHasRows: return outcome.message + "; --if-exists replace or append";
    case ImportRefusal::OutputAppeared:
        return outcome.message + "; name another output, or import again with --if-exists replace or append";
    case ImportRefusal::AppendNeedsSqlite:
        return "import failed, nothing written: " + shownPath(path) +
               ": --if-exists append adds rows to a SQLite table only; replace the file or name another";
    }
    return outcome.message;
}

}  // namespace marlwick::host
