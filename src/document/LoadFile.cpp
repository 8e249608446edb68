// The file is read once into memory and both passes of the loader run over
// that copy, so a file that changes while it is loaded cannot make the passes
// disagree.
#include "document/LoadFile.h"

#include <new>
#include <optional>
#include <vector>

#include "document/DelimitedLoader.h"
#include "document/TextDecoding.h"
#include "platform/file/FileInput.h"
#include "platform/memory/MemoryLimits.h"

namespace marlwick::document {

bool loadFits(uint64_t bytes, std::optional<uint64_t> available) {
    constexpr uint64_t kFixedMargin = uint64_t{16} << 20;
    if (!available) return true;
    uint64_t needed;
    if (__builtin_add_overflow(bytes, bytes / 8, &needed) || __builtin_add_overflow(needed, kFixedMargin, &needed))
        return false;
    return needed <= *available;
}

bool loadFile(GridState& g, std::string_view strFilename, ImportFormats eFormat) {
    auto raw = readWholeFile(strFilename);
    if (!raw) return false;

    std::optional<ParsedDocument> doc;
    std::vector<int32_t> matches;
    std::vector<Bool16> flags;
    // With an overcommitting kernel tables too large for the machine are
    // given and the process is killed when it fills them, so the sizes are
    // compared with what is left before anything is allocated.
    MemoryCheck memory;
    memory.fits = [](uint64_t bytes) { return loadFits(bytes, availableMemory()); };
    memory.callerBytesPerLine = sizeof(decltype(matches)::value_type) + sizeof(decltype(flags)::value_type);
    try {
        doc = parseDelimited(decodeFileText(std::move(*raw)), eFormat, {}, memory);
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
    return true;
}

}  // namespace marlwick::document
