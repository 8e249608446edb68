// The file is read once into memory and both passes of the loader run over
// that copy, so a file that changes while it is loaded cannot make the passes
// disagree.
#include "document/LoadFile.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <vector>

#include "textengine/DelimitedLoader.h"
#include "parallel/ParallelWork.h"
#include "textengine/TextDecoding.h"
#include "platform/file/FileInput.h"
#include "platform/file/HugePages.h"
#include "platform/memory/FreshPages.h"
#include "platform/memory/MemoryLimits.h"

namespace marlwick::document {

namespace {

// The bytes of the load's tables with loadFits's margin; nothing when that
// does not fit 64 bits.
std::optional<uint64_t> withMargin(uint64_t bytes) {
    constexpr uint64_t kFixedMargin = uint64_t{16} << 20;
    uint64_t needed;
    if (__builtin_add_overflow(bytes, bytes / 8, &needed) || __builtin_add_overflow(needed, kFixedMargin, &needed))
        return std::nullopt;
    return needed;
}

// One match (int32_t) and one check flag (Bool16) a line, made once the
// parse succeeds.
constexpr uint64_t kCallerBytesPerLine = sizeof(int32_t) + sizeof(Bool16);

}  // namespace

bool loadFits(uint64_t bytes, std::optional<uint64_t> available) {
    if (!available) return true;
    const std::optional<uint64_t> needed = withMargin(bytes);
    return needed && *needed <= *available;
}

std::optional<FileText> readFileOnWorkers(std::string_view path, const LoadThreads& threads) {
    const auto file = FileReader::open(path);
    if (!file) return std::nullopt;
    try {
        const auto size = static_cast<std::size_t>(file->size());
        // At least one byte more than the size, so that the end shows
        // without a second allocation.
        FileText text{ByteBuffer(hugePageFriendlySize(size + 1)), std::nullopt};
        ByteBuffer& buffer = text.bytes;
        // No huge-page advice: measured on a 100 MB load after 10 s idle, it
        // cost a third of the speed on 6 CPUs and on 1 (the kernel makes up
        // 2 MiB pages from memory the machine handed back to its host),
        // more than it gained back to back.
        // Pieces of whole huge pages (2 MiB, from the first page boundary in
        // the buffer), so that no page is faulted in by two threads.
        constexpr std::size_t kPage = std::size_t{2} << 20;
        const auto address = reinterpret_cast<std::uintptr_t>(buffer.data());
        const std::size_t lead = std::min<std::size_t>(size, (kPage - address % kPage) % kPage);
        const std::size_t pages = (size - lead + kPage - 1) / kPage;
        const std::size_t count =
            loadsInPieces(threads, size) ? std::max<std::size_t>(1, std::min(loadPieces(threads, size), pages)) : 1;
        auto begin = [&](std::size_t i) {
            return i == 0 ? 0 : i >= count ? size : std::min(size, lead + pieceBegin(pages, count, i) * kPage);
        };
        std::vector<std::size_t> starts;
        for (std::size_t i = 0; i < count; ++i) starts.push_back(begin(i));
        const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.data());
        Utf8PieceCheck check(bytes, starts, size);
        // Each piece is read in steps small enough to stay in the cache for
        // the UTF-8 check that follows each step.
        constexpr std::size_t kStep = std::size_t{512} << 10;
        std::vector<std::optional<std::size_t>> got(count);
        runPieces(count, [&](std::size_t i) {
            const std::size_t from = begin(i);
            const std::size_t to = begin(i + 1);
            std::size_t done = 0;
            populateForWriting(buffer.data() + from, buffer.data() + to);
            while (from + done < to) {
                const std::size_t want = std::min(kStep, to - from - done);
                const auto step = file->readAt(from + done, buffer.data() + from + done, want);
                if (!step) {
                    got[i] = std::nullopt;
                    return;
                }
                done += *step;
                if (*step < want) break;
                check.arrived(i, from + done);
            }
            if (from == to) check.arrived(i, to);
            got[i] = done;
        });
        // A piece that came up short met the end of a file that shrank while
        // it was read: the bytes up to there are the file's.
        for (std::size_t i = 0; i < count; ++i) {
            if (!got[i]) return std::nullopt;
            if (*got[i] < begin(i + 1) - begin(i)) {
                buffer.resize(begin(i) + *got[i]);
                return text;
            }
        }
        // Asked before the buffer is cut to the file's end, which may move it.
        const bool valid = check.valid();
        if (!readToEnd(*file, buffer, size)) return std::nullopt;
        // Bytes beyond the size a growing file had when it was opened went
        // unchecked.
        if (buffer.size() == size) text.allUtf8 = valid;
        return text;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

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
    try {
        doc = parseDelimited(decodeFileText(std::move(raw->bytes), threads, raw->allUtf8), eFormat, {}, memory,
                             threads);
        if (!doc) return false;
        if (!perLineMade) makePerLine(int64_t{doc->rows} + 1);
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
    const std::optional<uint64_t> withTables = withMargin(*tables);
    need.bytes = withTables && *withTables <= UINT64_MAX - buffer ? buffer + *withTables : UINT64_MAX;
    return need;
}

}  // namespace marlwick::document
