// Both passes work on 64-byte blocks of the text: per block, a bit mask for
// each character that matters (CR, LF, tab, comma, quote, space), from which
// the quote state of every byte, the field separators, the line ends and the
// spaces to trim follow with a few bit operations. The rules they implement:
//
//   - a line ends at CR, an LF right after it belonging to the terminator; a
//     lone LF is text; an empty line has no field;
//   - comma format: the inside-quotes state flips at every quote and starts
//     each line outside; a comma outside quotes separates fields;
//   - a tab always separates fields;
//   - quotes never reach a cell; a field loses its leading and trailing
//     spaces once its quotes are gone.
//
// The second pass stores a block's kept bytes with one packing step and
// works out every field end in it from bit counts, without a branch per
// field. Only a block where a field ends in trailing spaces takes the slower
// way, field by field, trimming what it has written.
#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <vector>

#include "document/DelimitedLoaderLevels.h"
#include "platform/file/HugePages.h"

namespace marlwick {
namespace {

using blocks::BlockCursor;
using blocks::lowBits;
using blocks::SimdLevel;

#define MARLWICK_INLINE [[gnu::always_inline]] inline

// Bit i = parity of the set bits 0..i.
MARLWICK_INLINE uint64_t prefixXor(uint64_t x) {
    x ^= x << 1;
    x ^= x << 2;
    x ^= x << 4;
    x ^= x << 8;
    x ^= x << 16;
    x ^= x << 32;
    return x;
}

// Bit i set when byte i of the block lies inside quotes (for a quote: the
// state after it). `inside` carries the state from block to block; every CR
// starts its line outside quotes.
MARLWICK_INLINE uint64_t insideQuotes(uint64_t quotes, uint64_t crs, bool& inside) {
    if (!quotes && !inside) return 0;
    uint64_t state = prefixXor(quotes) ^ (inside ? ~uint64_t{0} : 0);
    for (uint64_t c = crs & state; c; c = crs & state) {
        const auto at = static_cast<unsigned>(std::countr_zero(c));
        state ^= ~uint64_t{0} << at;
    }
    inside = (state >> 63) != 0;
    return state;
}

// Field separators: tabs, and in the comma format commas outside quotes.
MARLWICK_INLINE uint64_t separators(bool comma, uint64_t crs, uint64_t tabs, uint64_t commas, uint64_t quotes,
                                    bool& inside) {
    return comma ? tabs | (commas & ~insideQuotes(quotes, crs, inside)) : tabs;
}

// Line ends of a block: the terminators (each CR, and an LF right after a CR)
// and the CRs that end an empty line. Carries from block to block whether
// the last byte was a CR and whether the next byte starts a line.
class LineEnds {
public:
    struct Masks {
        uint64_t terminators;
        uint64_t emptyLineCrs;
    };
    MARLWICK_INLINE Masks of(uint64_t crs, uint64_t lfs) {
        const uint64_t terminators = crs | (lfs & ((crs << 1) | (m_crEnded ? 1 : 0)));
        const uint64_t emptyLineCrs = crs & ((terminators << 1) | (m_lineStarts ? 1 : 0));
        m_crEnded = (crs >> 63) != 0;
        m_lineStarts = (terminators >> 63) != 0;
        return {terminators, emptyLineCrs};
    }

private:
    bool m_crEnded = false;
    bool m_lineStarts = true;
};

bool endsWithTerminator(const unsigned char* text, std::size_t n) {
    return n > 0 && (text[n - 1] == '\r' || (n >= 2 && text[n - 1] == '\n' && text[n - 2] == '\r'));
}

// Whether no line has more fields than `limit`, line by line.
template <class Isa>
MARLWICK_INLINE bool eachLineWithin(const unsigned char* text, std::size_t n, bool comma, int64_t limit) {
    bool inside = false;
    std::size_t lineStart = 0;
    int64_t lineSeparators = 0;
    auto lineWithin = [&](std::size_t end) {
        const int64_t fields = end == lineStart ? 0 : lineSeparators + 1;
        lineSeparators = 0;
        return fields <= limit;
    };
    BlockCursor cursor(text, n);
    while (cursor.advance()) {
        const auto [crs, tabs, commas, quotes] = Isa::template match<'\r', '\t', ',', '"'>(cursor.bytes());
        const uint64_t seps = separators(comma, crs, tabs, commas, quotes, inside);
        unsigned from = 0;
        for (uint64_t c = crs; c; c &= c - 1) {
            const auto at = static_cast<unsigned>(std::countr_zero(c));
            lineSeparators += std::popcount(seps & lowBits(at) & ~lowBits(from));
            if (!lineWithin(cursor.offset() + at)) return false;
            lineStart = cursor.offset() + at + 1;
            if (lineStart < n && text[lineStart] == '\n') ++lineStart;
            from = at + 1;
        }
        lineSeparators += std::popcount(seps & ~lowBits(from));
    }
    return lineStart >= n || lineWithin(n);
}

struct Counts {
    int64_t lines = 0;
    uint64_t fields = 0;  // sum of the field counts: what the second pass stores
};

// First pass, for the sizes of the tables: lines, and fields (a line has its
// separators + 1, an empty line none, so the sum is all separators plus the
// non-empty lines). A line's own field count matters only against a limit
// the sum itself stays below; otherwise `eachLineWithin` checks every line.
template <class Isa>
MARLWICK_INLINE std::optional<Counts> countLinesWith(const unsigned char* text, std::size_t n, bool comma,
                                                     const LoadLimits& limits) {
    uint64_t crCount = 0;
    uint64_t nonEmptyLineEnds = 0;
    uint64_t separatorCount = 0;
    bool inside = false;
    LineEnds lineEnds;
    BlockCursor cursor(text, n);
    while (cursor.advance()) {
        const auto [crs, lfs, tabs, commas, quotes] = Isa::template match<'\r', '\n', '\t', ',', '"'>(cursor.bytes());
        crCount += static_cast<uint64_t>(std::popcount(crs));
        nonEmptyLineEnds += static_cast<uint64_t>(std::popcount(crs & ~lineEnds.of(crs, lfs).emptyLineCrs));
        separatorCount += static_cast<uint64_t>(std::popcount(separators(comma, crs, tabs, commas, quotes, inside)));
    }
    const uint64_t lastLine = n > 0 && !endsWithTerminator(text, n) ? 1 : 0;

    Counts counts;
    counts.lines = static_cast<int64_t>(crCount + lastLine);
    counts.fields = separatorCount + nonEmptyLineEnds + lastLine;
    if (counts.lines > limits.maxLines) return std::nullopt;
    if (static_cast<int64_t>(counts.fields) > limits.maxFieldsPerLine &&
        !eachLineWithin<Isa>(text, n, comma, limits.maxFieldsPerLine))
        return std::nullopt;
    return counts;
}

// What a block holds, worked out from its masks and the state carried over
// from the block before.
struct BlockLayout {
    uint64_t crs;
    uint64_t fieldEnds;  // separators, and the CRs of non-empty lines
    uint64_t kept;       // bytes that belong to a cell text (leading spaces already dropped)
    bool trailingSpaces;  // some field of the block ends in spaces (to be trimmed)
};

class BlockReader {
public:
    explicit BlockReader(bool comma) : m_comma(comma) {}

    template <class Isa>
    MARLWICK_INLINE BlockLayout read(const BlockCursor& cursor) {
        const auto [crs, lfs, tabs, commas, quotes, spaces] =
            Isa::template match<'\r', '\n', '\t', ',', '"', ' '>(cursor.bytes());
        const uint64_t seps = separators(m_comma, crs, tabs, commas, quotes, m_inside);
        const auto [terminators, emptyLineCrs] = m_lineEnds.of(crs, lfs);

        const uint64_t boundaries = seps | terminators;
        const uint64_t spacesAndQuotes = spaces | quotes;
        const uint64_t leading = leadingRuns(spacesAndQuotes, boundaries);
        return {crs, seps | (crs & ~emptyLineCrs), ~(boundaries | quotes | leading) & cursor.inText(),
                endsInSpaces(spacesAndQuotes, spaces, boundaries)};
    }

private:
    // Runs of spaces and quotes that begin right after a field boundary (or
    // at the start of the text): the leading spaces of each field.
    MARLWICK_INLINE uint64_t leadingRuns(uint64_t spacesAndQuotes, uint64_t boundaries) {
        const uint64_t starts = ((boundaries << 1) | (m_leadingOpen ? 1 : 0)) & spacesAndQuotes;
        uint64_t sum;
        const bool carry = __builtin_add_overflow(spacesAndQuotes, starts, &sum);
        m_leadingOpen = carry || (boundaries >> 63) != 0;
        return spacesAndQuotes & ~sum;
    }

    // Whether a run of spaces and quotes holding a space ends at a boundary:
    // adding the spaces to the runs carries out of exactly those runs that
    // hold one, onto the byte that follows them. A run still open at the end
    // of the block carries into the next.
    MARLWICK_INLINE bool endsInSpaces(uint64_t spacesAndQuotes, uint64_t spaces, uint64_t boundaries) {
        uint64_t partial, sum;
        const bool carry1 = __builtin_add_overflow(spacesAndQuotes, spaces, &partial);
        const bool carry2 = __builtin_add_overflow(partial, m_spaceRunOpen ? uint64_t{1} : 0, &sum);
        m_spaceRunOpen = carry1 || carry2;
        return (sum & ~spacesAndQuotes & boundaries) != 0;
    }

    bool m_comma;
    bool m_inside = false;  // the last byte so far lies inside quotes
    LineEnds m_lineEnds;
    bool m_leadingOpen = true;   // the next byte may continue a field's leading spaces
    bool m_spaceRunOpen = false;  // the last bytes so far are spaces and quotes, with a space
};

// Second pass, in place: cell texts are written from the start of the buffer.
// The write position never passes the read position, since every byte
// written is a byte read and separators, quotes and terminators are dropped.
class FieldStore {
public:
    FieldStore(unsigned char* buffer, std::size_t capacity, uint64_t* ends, std::vector<uint64_t>& rowFirst)
        : m_buf(buffer), m_capacity(capacity), m_ends(ends), m_rowFirst(rowFirst) {}

    template <class Isa>
    MARLWICK_INLINE void store(const unsigned char* bytes, const BlockLayout& b) {
        if (!b.trailingSpaces && m_write + blocks::kBlock <= m_capacity)
            storeWhole<Isa>(bytes, b);
        else
            storeFieldByField(bytes, b);
    }

    void startRow() { m_rowFirst.push_back(m_count); }
    void endField() {
        while (m_write > m_fieldStart && m_buf[m_write - 1] == ' ') --m_write;
        m_ends[m_count++] = m_write;
        m_fieldStart = m_write;
    }
    std::size_t fieldCount() const { return m_count; }

private:
    // No field of the block needs trimming at its end: pack the kept bytes,
    // then each field end is the write position plus the kept bytes before
    // its boundary. Ends are written eight at a time, a few beyond the last
    // one, which the next block's ends or the table's spare room absorb.
    template <class Isa>
    MARLWICK_INLINE void storeWhole(const unsigned char* bytes, const BlockLayout& b) {
        const std::size_t packed = Isa::pack(bytes, b.kept, m_buf + m_write);
        uint64_t events = b.fieldEnds;
        const auto count = static_cast<unsigned>(std::popcount(events));
        uint64_t* out = m_ends + m_count;
        for (unsigned i = 0; i < count; i += 8) {
            for (unsigned k = 0; k < 8; ++k) {
                const auto at = static_cast<unsigned>(std::countr_zero(events));
                out[i + k] = m_write + static_cast<unsigned>(std::popcount(b.kept & lowBits(at)));
                events &= events - 1;
            }
        }
        for (uint64_t c = b.crs; c; c &= c - 1) {
            const auto at = static_cast<unsigned>(std::countr_zero(c));
            m_rowFirst.push_back(m_count + static_cast<unsigned>(std::popcount(b.fieldEnds & lowBits(at + 1))));
        }
        if (const uint64_t last = b.fieldEnds | b.crs) {
            const auto at = static_cast<unsigned>(63 - std::countl_zero(last));
            m_fieldStart = m_write + static_cast<unsigned>(std::popcount(b.kept & lowBits(at)));
        }
        m_count += count;
        m_write += packed;
    }

    void storeFieldByField(const unsigned char* bytes, const BlockLayout& b) {
        unsigned from = 0;
        for (uint64_t events = b.fieldEnds | b.crs;; events &= events - 1) {
            const unsigned at = events ? static_cast<unsigned>(std::countr_zero(events)) : 64;
            m_write += blocks::packRuns(bytes, b.kept & lowBits(at) & ~lowBits(from), m_buf + m_write);
            if (!events) break;
            if ((b.fieldEnds >> at) & 1) endField();
            if ((b.crs >> at) & 1) {
                startRow();
                m_fieldStart = m_write;
            }
            from = at + 1;
        }
    }

    unsigned char* m_buf;
    std::size_t m_capacity;
    uint64_t* m_ends;
    std::vector<uint64_t>& m_rowFirst;
    std::size_t m_count = 0;  // field ends stored
    std::size_t m_write = 0;
    std::size_t m_fieldStart = 0;
};

// The ends table has room for eight more entries than there are fields.
template <class Isa>
MARLWICK_INLINE std::size_t storeFieldsWith(unsigned char* buffer, std::size_t capacity, const unsigned char* text,
                                            std::size_t n, bool comma, uint64_t* ends,
                                            std::vector<uint64_t>& rowFirst) {
    // Asked before the text is overwritten.
    const bool lastLineOpen = n > 0 && !endsWithTerminator(text, n);
    FieldStore store(buffer, capacity, ends, rowFirst);
    BlockReader reader(comma);
    if (n > 0) store.startRow();
    BlockCursor cursor(text, n);
    while (cursor.advance()) store.store<Isa>(cursor.bytes(), reader.read<Isa>(cursor));
    if (n == 0) {
        store.startRow();  // the table's final entry
    } else if (lastLineOpen) {
        store.endField();
        store.startRow();
    }
    return store.fieldCount();
}

struct Passes {
    std::optional<Counts> (*count)(const unsigned char*, std::size_t, bool, const LoadLimits&);
    std::size_t (*store)(unsigned char*, std::size_t, const unsigned char*, std::size_t, bool, uint64_t*,
                         std::vector<uint64_t>&);
};

template <class Isa>
constexpr Passes kPasses = {
    [](const unsigned char* t, std::size_t n, bool c, const LoadLimits& l) { return countLinesWith<Isa>(t, n, c, l); },
    [](unsigned char* b, std::size_t cap, const unsigned char* t, std::size_t n, bool c, uint64_t* e,
       std::vector<uint64_t>& r) { return storeFieldsWith<Isa>(b, cap, t, n, c, e, r); }};

#if MARLWICK_HAS_X86_SIMD
MARLWICK_AVX2_TARGET std::optional<Counts> countLinesAvx2(const unsigned char* t, std::size_t n, bool c,
                                                          const LoadLimits& l) {
    return countLinesWith<blocks::Avx2>(t, n, c, l);
}
MARLWICK_AVX2_TARGET std::size_t storeFieldsAvx2(unsigned char* b, std::size_t cap, const unsigned char* t,
                                                 std::size_t n, bool c, uint64_t* e, std::vector<uint64_t>& r) {
    return storeFieldsWith<blocks::Avx2>(b, cap, t, n, c, e, r);
}
#endif

std::optional<Passes> passesFor(SimdLevel level) {
    if (!blocks::simdLevelSupported(level)) return std::nullopt;
    switch (level) {
#if MARLWICK_HAS_X86_SIMD
    case SimdLevel::Avx2: return Passes{countLinesAvx2, storeFieldsAvx2};
    case SimdLevel::Sse2: return kPasses<blocks::Sse2>;
#endif
    default: return kPasses<blocks::Portable>;
    }
}

uint64_t saturatingAdd(uint64_t a, uint64_t b) {
    uint64_t sum;
    return __builtin_add_overflow(a, b, &sum) ? std::numeric_limits<uint64_t>::max() : sum;
}

uint64_t saturatingMul(uint64_t a, uint64_t b) {
    uint64_t product;
    return __builtin_mul_overflow(a, b, &product) ? std::numeric_limits<uint64_t>::max() : product;
}

}  // namespace

uint64_t loadBytes(int64_t lines, uint64_t fields, uint64_t callerBytesPerLine) {
    const auto lineCount = static_cast<uint64_t>(std::max<int64_t>(lines, 0));
    const uint64_t fieldEnds = saturatingMul(saturatingAdd(fields, 8), sizeof(uint64_t));
    const uint64_t rowFirst = saturatingMul(saturatingAdd(lineCount, 1), sizeof(uint64_t));
    return saturatingAdd(saturatingAdd(fieldEnds, rowFirst), saturatingMul(lineCount, callerBytesPerLine));
}

std::optional<ParsedDocument> parseDelimitedAt(SimdLevel level, DecodedText text, ImportFormats eFormat,
                                               const LoadLimits& limits, const MemoryCheck& memory) {
    const auto passes = passesFor(level);
    if (!passes) return std::nullopt;
    const bool comma = eFormat == eCommaFormat;
    auto* base = reinterpret_cast<unsigned char*>(text.bytes.data());
    const unsigned char* p = base + text.start;
    const std::size_t n = text.size;

    const auto counts = passes->count(p, n, comma, limits);
    if (!counts) return std::nullopt;
    if (memory.fits && !memory.fits(loadBytes(counts->lines, counts->fields, memory.callerBytesPerLine)))
        return std::nullopt;

    std::vector<uint64_t> ends;
    ends.reserve(counts->fields + 8);
    adviseHugePages(ends.data(), ends.capacity() * sizeof(uint64_t));
    ends.resize(counts->fields + 8);
    std::vector<uint64_t> rowFirst;
    rowFirst.reserve(static_cast<std::size_t>(counts->lines) + 1);
    ends.resize(passes->store(base, text.bytes.size(), p, n, comma, ends.data(), rowFirst));

    const std::size_t used = ends.empty() ? 0 : ends.back();
    ByteBuffer storage = std::move(text.bytes);
    if (used < storage.size()) storage.resize(used);

    // A row stores one field per field of its line, so the widest row is the
    // largest field count.
    uint64_t largest = 0;
    for (std::size_t r = 1; r < rowFirst.size(); ++r) largest = std::max(largest, rowFirst[r] - rowFirst[r - 1]);

    ParsedDocument doc;
    doc.rows = static_cast<int32_t>(counts->lines - 1);
    doc.cols = static_cast<int32_t>(largest);
    doc.cells = CellTable(std::move(storage), std::move(ends), std::move(rowFirst));
    return doc;
}

std::optional<ParsedDocument> parseDelimited(DecodedText text, ImportFormats eFormat, const LoadLimits& limits,
                                             const MemoryCheck& memory) {
    return parseDelimitedAt(blocks::bestSimdLevel(), std::move(text), eFormat, limits, memory);
}

}  // namespace marlwick
