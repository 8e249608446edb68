// The file is read once into memory and both passes of the loader run over
// that copy, so a file that changes while it is loaded cannot make the passes
// disagree.
#include "document/LoadFile.h"

#include <cstdint>
#include <new>
#include <optional>
#include <vector>

#include "textengine/DelimitedLoader.h"
#include "textengine/TextDecoding.h"
#include "platform/file/FileInput.h"
#include "platform/file/HugePages.h"
#include "platform/memory/MemoryLimits.h"

namespace marlwick::document {

namespace {

// One match (int32_t) and one check flag (Bool16) a line, made once the
// parse succeeds.
constexpr uint64_t kCallerBytesPerLine = sizeof(int32_t) + sizeof(Bool16);

}  // namespace

bool loadFile(GridState& g, std::string_view strFilename, ImportFormats eFormat, const LoadThreads& threads) {
    auto raw = readFileOnWorkers(strFilename, threads);
    if (!raw) return false;

    std::optional<ParsedDocument> doc;
    std::vector<int32_t> matches;
    std::vector<Bool16> flags;
    // With an overcommitting kernel tables too large for the machine are
    // given and the process is killed when it fills them, so the sizes are
    // compared with what is left before anything is allocated.
    MemoryCheck memory;
    memory.fits = [](uint64_t bytes) { return loadFits(bytes, availableMemory()); };
    static_assert(kCallerBytesPerLine == sizeof(decltype(matches)::value_type) + sizeof(decltype(flags)::value_type));
    memory.callerBytesPerLine = kCallerBytesPerLine;
    // One cleared match and one unchecked flag per line, zeroed beside the
    // workers' store when the load runs in pieces, otherwise after it.
    bool perLineMade = false;
    auto makePerLine = [&](int64_t lines) {
        matches.assign(static_cast<std::size_t>(lines), 0);
        flags.assign(static_cast<std::size_t>(lines), kFalse);
        perLineMade = true;
    };
    memory.whileStoring = makePerLine;
    TextReading reading;
    try {
        DecodedText text = decodeFileText(std::move(raw->bytes), threads, raw->allUtf8);
        reading = text.reading();
        doc = parseDelimited(std::move(text), eFormat, {}, memory, threads);
        if (!doc) return false;
        if (!perLineMade) makePerLine(int64_t{doc->rows} + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }

    g.m_strDelimiter.assign(1, '\t');
    g.m_textReading = reading;
    g.m_iCols = doc->cols;
    g.m_iRows = doc->rows;
    g.m_strCells = std::move(doc->cells);
    g.m_iEmpMatch = std::move(matches);
    g.m_bChecked = std::move(flags);
    return true;
}

std::optional<LoadNeed> loadNeed(std::string_view strFilename, ImportFormats eFormat, const LoadThreads& threads) {
    LoadNeed need;
    // Before the bytes are read, as loadFile's check comes after them.
    need.available = availableMemory();
    uint64_t size = 0;
    if (const auto file = FileReader::open(strFilename)) size = file->size();
    else return std::nullopt;
    const uint64_t buffer = hugePageFriendlySize(static_cast<std::size_t>(size) + 1);
    auto raw = readFileOnWorkers(strFilename, threads);
    if (!raw) {
        need.bytes = buffer;
        return need;
    }
    // The parse is asked whether its tables fit and told they do not, so it
    // counts and makes none.
    std::optional<uint64_t> tables;
    MemoryCheck memory;
    memory.fits = [&](uint64_t bytes) {
        tables = bytes;
        return false;
    };
    memory.callerBytesPerLine = kCallerBytesPerLine;
    try {
        parseDelimited(decodeFileText(std::move(raw->bytes), threads, raw->allUtf8), eFormat, {}, memory, threads);
    } catch (const std::bad_alloc&) {
        need.bytes = buffer;
        return need;
    }
    if (!tables) return std::nullopt;
    const std::optional<uint64_t> withTables = withMemoryMargin(*tables);
    need.bytes = withTables && *withTables <= UINT64_MAX - buffer ? buffer + *withTables : UINT64_MAX;
    return need;
}

}  // namespace marlwick::document
