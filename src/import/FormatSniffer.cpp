// The separator told from a file's first lines, and from its name.
#include "marlwick/LineEnds.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace marlwick::importing {
namespace {

constexpr std::size_t kFormatLines = 20;

// The number of fields on each of the first complete lines, with `separator`
// between them; a separator or line break inside double quotes is text.
std::vector<std::size_t> fieldCounts(std::string_view head, char separator) {
    std::vector<std::size_t> counts;
    std::size_t fields = 1;
    bool quoted = false;
    for (char c : head) {
        if (c == '"') quoted = !quoted;
        else if (!quoted && c == separator) ++fields;
        else if (!quoted && c == '\n') {
            counts.push_back(fields);
            fields = 1;
            if (counts.size() == kFormatLines) break;
        }
    }
    return counts;  // a last line without its line end may be cut short: left out
}

// How many of the lines share the most common field count, when that count
// is more than one field.
std::size_t linesAgreeing(const std::vector<std::size_t>& counts) {
    std::size_t best = 0;
    for (std::size_t a : counts) {
        if (a < 2) continue;
        best = std::max<std::size_t>(best, static_cast<std::size_t>(std::count(counts.begin(), counts.end(), a)));
    }
    return best;
}

const char* formatWord(ImportFormats format) { return format == eCommaFormat ? "comma" : "tab"; }

}  // namespace

ImportFormats formatOfName(std::string_view path) {
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext == ".csv" ? eCommaFormat : eTabFormat;
}

FormatChoice formatOf(const FileScan& scan, std::string_view path) {
    FormatChoice choice;
    choice.format = formatOfName(path);
    std::string_view head = scan.head;
    if (head.find('\n') == std::string_view::npos) head = {};  // one line, maybe cut: no evidence
    const std::vector<std::size_t> commas = fieldCounts(head, ',');
    const std::vector<std::size_t> tabs = fieldCounts(head, '\t');
    // Most of the lines: more than half of those read.
    const std::size_t most = commas.size() / 2 + 1;
    const std::size_t byComma = linesAgreeing(commas);
    const std::size_t byTab = linesAgreeing(tabs);
    std::optional<ImportFormats> content;
    if (byComma >= most && byComma > byTab) content = eCommaFormat;
    else if (byTab >= most && byTab > byComma) content = eTabFormat;
    else if (byTab >= most && byTab == byComma) content = choice.format;  // both fit: the name decides
    if (content && *content != choice.format) {
        choice.note = std::string(path) + ": its lines hold " + formatWord(*content) + "-separated fields, though its name says " +
                      formatWord(choice.format) + "; loaded as " + formatWord(*content) + "-separated (--" +
                      formatWord(choice.format) + " to load it as its name says)";
        choice.format = *content;
    }
    return choice;
}

}  // namespace marlwick::importing
