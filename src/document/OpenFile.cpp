// OpenFile: the only way data enters the grid.
//
// The file is read once into memory and both passes of the loader run over
// that copy, so a file that changes while it is loaded cannot make the passes
// disagree. Everything new is built before anything of the current document
// is touched: a file that cannot be read, or whose line or field count does
// not fit the 32-bit counts, leaves the document exactly as it was.
#include <vector>

#include "control/Control.h"
#include "document/DelimitedLoader.h"
#include "document/TextDecoding.h"
#include "platform/file/FileInput.h"
#include "support/Fault.h"

namespace marlwick {

namespace {
constexpr const char* kIgnore = "(Ignore)";
}

bool Control::OpenFile(std::string_view strFilename, ImportFormats eFormat) {
    auto raw = readWholeFile(strFilename);
    if (!raw) return false;

    std::optional<ParsedDocument> doc;
    std::vector<int32_t> matches;
    std::vector<Bool16> flags;
    try {
        doc = parseDelimited(decodeFileText(std::move(*raw)), eFormat);
        if (!doc) return false;
        const auto lines = static_cast<std::size_t>(int64_t{doc->rows} + 1);
        matches.assign(lines, 0);
        flags.assign(lines, kFalse);
    } catch (const std::bad_alloc&) {
        return false;
    }

    g.m_strDelimiter.assign(1, '\t');
    g.m_iCols = doc->cols;
    g.m_iRows = doc->rows;
    g.m_strCells = std::move(doc->cells);
    g.m_iEmpMatch = std::move(matches);
    g.m_bChecked = std::move(flags);

    // Mappings survive a reload with the same column count, also when the new
    // columns mean something else.
    step([&] {
        if (g.m_strMappings.empty() || g.m_strMappings.size() != static_cast<std::size_t>(g.m_iCols)) {
            g.m_strMappings.assign(static_cast<std::size_t>(g.m_iCols), std::string_view());
            ResetFieldMappings();
        }
    });

    step([&] { LayoutRectangles(); });
    step([&] { SelectAll(); });
    // A file without any line has no flag, so SelectAll repaints nothing;
    // the old picture must not stay on screen.
    if (g.m_bChecked.empty()) step([&] { m_surface.Refresh(); });
    return true;
}

void Control::ResetFieldMappings() {
    g.m_strMappings.assign(g.m_strMappings.size(), kIgnore);
}

}  // namespace marlwick
