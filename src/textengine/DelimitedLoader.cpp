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
// The reference for these rules is tests/support/LiteralLoader.h, which
// states them one line and one cell at a time; the differential tests and the
// loader fuzzer hold this loader to it, so a change of rule is made there
// first.
//
// The second pass stores a block's kept bytes with one packing step and
// works out every field end in it from bit counts, without a branch per
// field. Only a block where a field ends in trailing spaces takes the slower
// way, field by field, trimming what it has written.
#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include "textengine/DelimitedLoaderLevels.h"
#include "parallel/ParallelWork.h"
#include "platform/file/HugePages.h"
#include "platform/memory/FreshPages.h"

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
            lineSeparators += Isa::count(seps & lowBits(at) & ~lowBits(from));
            if (!lineWithin(cursor.offset() + at)) return false;
            lineStart = cursor.offset() + at + 1;
            if (lineStart < n && text[lineStart] == '\n') ++lineStart;
            from = at + 1;
        }
        lineSeparators += Isa::count(seps & ~lowBits(from));
    }
    return lineStart >= n || lineWithin(n);
}

struct Counts {
    int64_t lines = 0;
    uint64_t fields = 0;  // sum of the field counts: what the second pass stores
};

// First pass, for the sizes of the tables: lines, and fields (a line has its
// separators + 1, an empty line none, so the sum is all separators plus the
// non-empty lines). Text that starts a line counts the same whether it is
// the whole text or a piece of it cut at a line start: every CR starts its
// line outside quotes, so nothing carries over a line end.
template <class Isa>
MARLWICK_INLINE Counts tallyWith(const unsigned char* text, std::size_t n, bool comma) {
    uint64_t crCount = 0;
    uint64_t fieldEnds = 0;  // separators and the CRs of non-empty lines
    bool inside = false;
    LineEnds lineEnds;
    BlockCursor cursor(text, n);
    while (cursor.advance()) {
        const auto [crs, lfs, tabs, commas, quotes] = Isa::template match<'\r', '\n', '\t', ',', '"'>(cursor.bytes());
        crCount += Isa::count(crs);
        // Separators are tabs and commas, never CRs, so one count covers
        // both kinds of field end.
        fieldEnds += Isa::count(separators(comma, crs, tabs, commas, quotes, inside) |
                                (crs & ~lineEnds.of(crs, lfs).emptyLineCrs));
    }
    const uint64_t lastLine = n > 0 && !endsWithTerminator(text, n) ? 1 : 0;

    Counts counts;
    counts.lines = static_cast<int64_t>(crCount + lastLine);
    counts.fields = fieldEnds + lastLine;
    return counts;
}

// The line limit is asked first, then the field limit. A line's own field
// count matters only against a limit the sum itself stays below; otherwise
// `eachLineWithin` checks every line.
bool linesWithin(const Counts& counts, const LoadLimits& limits) { return counts.lines <= limits.maxLines; }
bool fieldsSurelyWithin(const Counts& counts, const LoadLimits& limits) {
    return static_cast<int64_t>(counts.fields) <= limits.maxFieldsPerLine;
}

template <class Isa>
MARLWICK_INLINE std::optional<Counts> countLinesWith(const unsigned char* text, std::size_t n, bool comma,
                                                     const LoadLimits& limits) {
    const Counts counts = tallyWith<Isa>(text, n, comma);
    if (!linesWithin(counts, limits)) return std::nullopt;
    if (!fieldsSurelyWithin(counts, limits) && !eachLineWithin<Isa>(text, n, comma, limits.maxFieldsPerLine))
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
// `capacity` bounds every write into the buffer and `endsRoom` every write
// into the ends table, so a piece of the text stored on its own thread stays
// inside its own bytes and its own stretch of the table. The ends are
// offsets from `buffer`, where the store's stretch of cell texts begins, and
// the first fields of its rows are the table's field indices; `Entry` is the
// table's width, which the caller chose to hold both.
template <class Entry>
class FieldStore {
public:
    FieldStore(unsigned char* buffer, std::size_t capacity, Entry* ends, std::size_t endsRoom, Entry* rows,
               uint64_t firstField)
        : m_buf(buffer), m_capacity(capacity), m_ends(ends), m_endsRoom(endsRoom), m_rows(rows),
          m_firstField(firstField) {}

    template <class Isa>
    MARLWICK_INLINE void store(const unsigned char* bytes, const BlockLayout& b) {
        const unsigned ends = Isa::count(b.fieldEnds);
        if (!b.trailingSpaces && m_write + blocks::kBlock <= m_capacity && m_count + ((ends + 7) & ~7u) <= m_endsRoom)
            storeWhole<Isa>(bytes, b);
        else
            storeFieldByField(bytes, b);
    }

    void startRow() { m_rows[m_rowCount++] = static_cast<Entry>(m_firstField + m_count); }
    void endField() {
        while (m_write > m_fieldStart && m_buf[m_write - 1] == ' ') --m_write;
        m_ends[m_count++] = static_cast<Entry>(m_write);
        m_fieldStart = m_write;
    }
    std::size_t fieldCount() const { return m_count; }
    std::size_t written() const { return m_write; }

private:
    // No field of the block needs trimming at its end: pack the kept bytes,
    // then each field end is the write position plus the kept bytes before
    // its boundary. Ends are written eight at a time, a few beyond the last
    // one, which the next block's ends or the table's spare room absorb.
    template <class Isa>
    MARLWICK_INLINE void storeWhole(const unsigned char* bytes, const BlockLayout& b) {
        const std::size_t packed = Isa::pack(bytes, b.kept, m_buf + m_write);
        uint64_t events = b.fieldEnds;
        const unsigned count = Isa::count(events);
        const typename Isa::Below kept{b.kept};
        Entry* out = m_ends + m_count;
        const auto written = static_cast<Entry>(m_write);
        for (unsigned i = 0; i < count; i += 8) {
            for (unsigned k = 0; k < 8; ++k) {
                const auto at = static_cast<unsigned>(std::countr_zero(events));
                out[i + k] = static_cast<Entry>(written + kept.below(at));
                events &= events - 1;
            }
        }
        if (b.crs) {
            const typename Isa::Below ends{b.fieldEnds};
            for (uint64_t c = b.crs; c; c &= c - 1) {
                const auto at = static_cast<unsigned>(std::countr_zero(c));
                m_rows[m_rowCount++] = static_cast<Entry>(m_firstField + m_count + ends.below(at + 1));
            }
        }
        if (const uint64_t last = b.fieldEnds | b.crs) {
            const auto at = static_cast<unsigned>(63 - std::countl_zero(last));
            m_fieldStart = m_write + kept.below(at);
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
    Entry* m_ends;
    std::size_t m_endsRoom;
    Entry* m_rows;  // the first field of each row that starts here, the rows after it
    uint64_t m_firstField;  // the table's index of this store's first field
    std::size_t m_rowCount = 0;
    std::size_t m_count = 0;  // field ends stored
    std::size_t m_write = 0;
    std::size_t m_fieldStart = 0;
};

// Where the second pass of a text, or of a piece of it that starts a line,
// writes: the bytes it may overwrite (from `buffer`, where its stretch of
// cell texts begins, the text itself lying in them), the table's field ends
// and first fields from the entries of its own first field and line on.
// `startsTable`: the text starts the table, so its first row's entry is its
// own (a later piece's was written by the one before, at that one's last
// line end). `endsTable`: the text ends the table, so it writes the final
// entry. The ends table has room for `endsRoom` entries: the fields, and
// eight more for the piece that ends the table.
template <class Entry>
struct StoreTarget {
    unsigned char* buffer;
    std::size_t capacity;
    Entry* ends;
    std::size_t endsRoom;
    Entry* rows;
    uint64_t firstField;
    bool startsTable;
    bool endsTable;
};

struct Stored {
    std::size_t fields = 0;
    std::size_t bytes = 0;  // written from the start of the buffer
};

template <class Isa, class Entry>
MARLWICK_INLINE Stored storeFieldsWith(const StoreTarget<Entry>& to, const unsigned char* text, std::size_t n,
                                       bool comma) {
    // Asked before the text is overwritten.
    const bool lastLineOpen = n > 0 && !endsWithTerminator(text, n);
    FieldStore<Entry> store(to.buffer, to.capacity, to.ends, to.endsRoom, to.rows, to.firstField);
    BlockReader reader(comma);
    if (n > 0 && to.startsTable) store.startRow();
    BlockCursor cursor(text, n);
    while (cursor.advance()) store.template store<Isa>(cursor.bytes(), reader.read<Isa>(cursor));
    if (n == 0) {
        if (to.endsTable) store.startRow();  // the table's final entry
    } else if (lastLineOpen) {
        store.endField();
        if (to.endsTable) store.startRow();
    }
    return {store.fieldCount(), store.written()};
}

struct Passes {
    std::optional<Counts> (*count)(const unsigned char*, std::size_t, bool, const LoadLimits&);
    Counts (*tally)(const unsigned char*, std::size_t, bool);
    bool (*eachLineWithin)(const unsigned char*, std::size_t, bool, int64_t);
    Stored (*storeNarrow)(const StoreTarget<uint32_t>&, const unsigned char*, std::size_t, bool);
    Stored (*storeWide)(const StoreTarget<uint64_t>&, const unsigned char*, std::size_t, bool);

    template <class Entry>
    Stored store(const StoreTarget<Entry>& to, const unsigned char* text, std::size_t n, bool comma) const {
        if constexpr (std::is_same_v<Entry, uint32_t>) return storeNarrow(to, text, n, comma);
        else return storeWide(to, text, n, comma);
    }
};

template <class Isa>
constexpr Passes kPasses = {
    [](const unsigned char* t, std::size_t n, bool c, const LoadLimits& l) { return countLinesWith<Isa>(t, n, c, l); },
    [](const unsigned char* t, std::size_t n, bool c) { return tallyWith<Isa>(t, n, c); },
    [](const unsigned char* t, std::size_t n, bool c, int64_t limit) { return eachLineWithin<Isa>(t, n, c, limit); },
    [](const StoreTarget<uint32_t>& to, const unsigned char* t, std::size_t n, bool c) {
        return storeFieldsWith<Isa>(to, t, n, c);
    },
    [](const StoreTarget<uint64_t>& to, const unsigned char* t, std::size_t n, bool c) {
        return storeFieldsWith<Isa>(to, t, n, c);
    }};

#if MARLWICK_HAS_X86_SIMD
MARLWICK_AVX2_TARGET std::optional<Counts> countLinesAvx2(const unsigned char* t, std::size_t n, bool c,
                                                          const LoadLimits& l) {
    return countLinesWith<blocks::Avx2>(t, n, c, l);
}
MARLWICK_AVX2_TARGET Counts tallyAvx2(const unsigned char* t, std::size_t n, bool c) {
    return tallyWith<blocks::Avx2>(t, n, c);
}
MARLWICK_AVX2_TARGET bool eachLineWithinAvx2(const unsigned char* t, std::size_t n, bool c, int64_t limit) {
    return eachLineWithin<blocks::Avx2>(t, n, c, limit);
}
MARLWICK_AVX2_TARGET Stored storeNarrowAvx2(const StoreTarget<uint32_t>& to, const unsigned char* t, std::size_t n,
                                            bool c) {
    return storeFieldsWith<blocks::Avx2>(to, t, n, c);
}
MARLWICK_AVX2_TARGET Stored storeWideAvx2(const StoreTarget<uint64_t>& to, const unsigned char* t, std::size_t n,
                                          bool c) {
    return storeFieldsWith<blocks::Avx2>(to, t, n, c);
}
#endif

std::optional<Passes> passesFor(SimdLevel level) {
    if (!blocks::simdLevelSupported(level)) return std::nullopt;
    switch (level) {
#if MARLWICK_HAS_X86_SIMD
    case SimdLevel::Avx2:
        return Passes{countLinesAvx2, tallyAvx2, eachLineWithinAvx2, storeNarrowAvx2, storeWideAvx2};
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

uint64_t loadBytes(int64_t lines, uint64_t fields, uint64_t callerBytesPerLine, uint64_t entryBytes) {
    const auto lineCount = static_cast<uint64_t>(std::max<int64_t>(lines, 0));
    const uint64_t fieldEnds = saturatingMul(saturatingAdd(fields, 8), entryBytes);
    const uint64_t rowFirst = saturatingMul(saturatingAdd(lineCount, 1), entryBytes);
    return saturatingAdd(saturatingAdd(fieldEnds, rowFirst), saturatingMul(lineCount, callerBytesPerLine));
}

namespace {

// The entries' width: 4 bytes when they hold every offset the load stores,
// each stretch's ends (at most its `largestCapacity`) and every field index
// (up to `fields`, the final row entry's).
OffsetArray::Width tableWidth(uint64_t fields, std::size_t largestCapacity, TableWidth width) {
    constexpr uint64_t kNarrowMax = std::numeric_limits<uint32_t>::max();
    const bool fits = fields + 8 <= kNarrowMax && largestCapacity <= kNarrowMax;
    return width == TableWidth::Fitting && fits ? OffsetArray::Width::Narrow : OffsetArray::Width::Wide;
}

bool fits(const MemoryCheck& memory, const Counts& counts, OffsetArray::Width width) {
    return !memory.fits ||
           memory.fits(loadBytes(counts.lines, counts.fields, memory.callerBytesPerLine, static_cast<uint64_t>(width)));
}

// The cell table from the stored ends and first fields; the buffer's bytes
// up to the last stretch's last end are the cell texts.
ParsedDocument finish(ByteBuffer bytes, const Counts& counts, OffsetArray ends, OffsetArray rowFirst,
                      uint64_t largest, std::vector<CellTable::Stretch> stretches = {}) {
    const uint64_t lastBegin = stretches.empty() ? 0 : stretches.back().begin;
    const std::size_t used = ends.empty() ? 0 : static_cast<std::size_t>(lastBegin + ends[ends.size() - 1]);
    ByteBuffer storage = std::move(bytes);
    if (used < storage.size()) storage.resize(used);
    ParsedDocument doc;
    doc.rows = static_cast<int32_t>(counts.lines - 1);
    doc.cols = static_cast<int32_t>(largest);
    doc.cells = CellTable(std::move(storage), std::move(ends), std::move(rowFirst), std::move(stretches));
    return doc;
}

// A row stores one field per field of its line, so the widest row of the
// `count` rows from `from` is the largest field count of their lines; the
// first of them starts at field `firstField`.
template <class Entry>
uint64_t widestRow(const Entry* rowFirst, std::size_t from, std::size_t count, uint64_t firstField) {
    uint64_t largest = 0;
    for (std::size_t r = from + 1; r <= from + count; ++r) {
        largest = std::max<uint64_t>(largest, rowFirst[r] - firstField);
        firstField = rowFirst[r];
    }
    return largest;
}

// A table made once at its final size and left unfilled: every entry is
// written by the store, each stretch first by the thread that stores it, so
// no thread zeroes pages that another then fills. It is not advised to huge
// pages (see readFileOnWorkers), but allocated at a size of whole huge pages
// and cut to its size in place, so that a system that gives them unasked
// can.
OffsetArray table(uint64_t entries, OffsetArray::Width width) {
    const auto size = static_cast<std::size_t>(entries);
    const auto entryBytes = static_cast<std::size_t>(width);
    OffsetArray t(hugePageFriendlySize(size * entryBytes) / entryBytes, width);
    t.shrink(size);
    return t;
}

template <class Entry>
ParsedDocument storeWhole(const Passes& passes, DecodedText text, bool comma, const Counts& counts,
                          OffsetArray::Width width) {
    auto* base = reinterpret_cast<unsigned char*>(text.bytes.data());
    OffsetArray ends = table(counts.fields + 8, width);
    OffsetArray rowFirst = table(static_cast<uint64_t>(counts.lines) + 1, width);
    const StoreTarget<Entry> to{base,        text.bytes.size(), ends.data<Entry>(), ends.size(),
                                rowFirst.data<Entry>(), 0,       true,               true};
    ends.shrink(passes.store(to, base + text.start, text.size, comma).fields);
    const uint64_t largest = widestRow(rowFirst.data<Entry>(), 0, rowFirst.size() - 1, 0);
    return finish(std::move(text.bytes), counts, std::move(ends), std::move(rowFirst), largest);
}

std::optional<ParsedDocument> parseWhole(const Passes& passes, DecodedText text, bool comma,
                                         const LoadLimits& limits, const MemoryCheck& memory, TableWidth chosen) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.bytes.data()) + text.start;
    const auto counts = passes.count(p, text.size, comma, limits);
    if (!counts) return std::nullopt;
    const OffsetArray::Width width = tableWidth(counts->fields, text.bytes.size(), chosen);
    if (!fits(memory, *counts, width)) return std::nullopt;
    if (width == OffsetArray::Width::Narrow) return storeWhole<uint32_t>(passes, std::move(text), comma, *counts, width);
    return storeWhole<uint64_t>(passes, std::move(text), comma, *counts, width);
}

struct Piece {
    std::size_t start = 0;  // in the text
    std::size_t size = 0;
    Counts counts;
    bool linesWithin = true;
    int64_t firstLine = 0;  // the table's index of the piece's first line and field
    uint64_t firstField = 0;
    Stored stored;
    uint64_t widest = 0;
};

// Where piece `i` of `count` writes its cell texts: the first from the start
// of the buffer, as the whole text does; the others from their own first
// byte. Each may write up to its last byte, the last one up to the buffer's
// end.
struct PieceSpan {
    unsigned char* buffer;
    std::size_t capacity;
};
PieceSpan pieceSpan(DecodedText& text, const Piece& piece, bool first, bool last) {
    auto* base = reinterpret_cast<unsigned char*>(text.bytes.data());
    unsigned char* own = base + text.start + piece.start;
    unsigned char* buffer = first ? base : own;
    const std::size_t capacity = last ? text.bytes.size() - static_cast<std::size_t>(buffer - base)
                                      : static_cast<std::size_t>(own + piece.size - buffer);
    return {buffer, capacity};
}

// The pieces' second pass, each into its own stretch of the tables (its
// first line and field being the sums of the pieces before it) and of the
// buffer, beside the caller's own work; each piece's texts stay where it
// compacted them, so a piece with fields begins a stretch.
template <class Entry>
ParsedDocument storeInPieces(const Passes& passes, DecodedText text, bool comma, const MemoryCheck& memory,
                             std::vector<Piece>& pieces, const Counts& total, OffsetArray::Width width) {
    auto* base = reinterpret_cast<unsigned char*>(text.bytes.data());
    const unsigned char* p = base + text.start;
    OffsetArray ends = table(total.fields + 8, width);
    OffsetArray rowFirst = table(static_cast<uint64_t>(total.lines) + 1, width);
    SideWork callerWork([&] { memory.whileStoring(total.lines); }, static_cast<bool>(memory.whileStoring));
    runPieces(pieces.size(), [&](std::size_t i) {
        Piece& piece = pieces[i];
        const bool first = i == 0;
        const bool last = i + 1 == pieces.size();
        const PieceSpan span = pieceSpan(text, piece, first, last);
        const StoreTarget<Entry> to{span.buffer,
                                    span.capacity,
                                    ends.data<Entry>() + piece.firstField,
                                    piece.counts.fields + (last ? 8 : 0),
                                    rowFirst.data<Entry>() + piece.firstLine + (first ? 0 : 1),
                                    piece.firstField,
                                    first,
                                    last};
        piece.stored = passes.store(to, p + piece.start, piece.size, comma);
        piece.widest = widestRow(rowFirst.data<Entry>(), static_cast<std::size_t>(piece.firstLine),
                                 static_cast<std::size_t>(piece.counts.lines), piece.firstField);
        // The bytes behind its texts are read by no one again; the last
        // piece's are cut off with the buffer's end.
        if (!last) releasePages(span.buffer + piece.stored.bytes, span.buffer + span.capacity);
    });
    callerWork.finish();

    std::vector<CellTable::Stretch> stretches;
    uint64_t largest = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        largest = std::max(largest, piece.widest);
        if (piece.stored.fields > 0)
            stretches.push_back(
                {piece.firstField, static_cast<uint64_t>(pieceSpan(text, piece, i == 0, false).buffer - base)});
    }
    ends.shrink(total.fields);
    return finish(std::move(text.bytes), total, std::move(ends), std::move(rowFirst), largest, std::move(stretches));
}

// The two passes over pieces of the text that each start a line, on the
// workers, giving exactly the table of `parseWhole`: the counts are the
// pieces' sums, and the limits are decided on the sums in the same order.
std::optional<ParsedDocument> parseInPieces(const Passes& passes, DecodedText text, bool comma,
                                            const LoadLimits& limits, const MemoryCheck& memory,
                                            const std::vector<std::size_t>& starts, TableWidth chosen) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.bytes.data()) + text.start;
    const std::size_t n = text.size;

    std::vector<Piece> pieces(starts.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        pieces[i].start = starts[i];
        pieces[i].size = (i + 1 < starts.size() ? starts[i + 1] : n) - starts[i];
    }
    runPieces(pieces.size(), [&](std::size_t i) {
        pieces[i].counts = passes.tally(p + pieces[i].start, pieces[i].size, comma);
    });
    Counts total;
    for (auto& piece : pieces) {
        piece.firstLine = total.lines;
        piece.firstField = total.fields;
        total.lines += piece.counts.lines;
        total.fields += piece.counts.fields;
    }
    if (!linesWithin(total, limits)) return std::nullopt;
    if (!fieldsSurelyWithin(total, limits)) {
        runPieces(pieces.size(), [&](std::size_t i) {
            pieces[i].linesWithin =
                passes.eachLineWithin(p + pieces[i].start, pieces[i].size, comma, limits.maxFieldsPerLine);
        });
        for (const auto& piece : pieces)
            if (!piece.linesWithin) return std::nullopt;
    }
    std::size_t largestCapacity = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        largestCapacity =
            std::max(largestCapacity, pieceSpan(text, pieces[i], i == 0, i + 1 == pieces.size()).capacity);
    const OffsetArray::Width width = tableWidth(total.fields, largestCapacity, chosen);
    if (!fits(memory, total, width)) return std::nullopt;
    if (width == OffsetArray::Width::Narrow)
        return storeInPieces<uint32_t>(passes, std::move(text), comma, memory, pieces, total, width);
    return storeInPieces<uint64_t>(passes, std::move(text), comma, memory, pieces, total, width);
}

bool isLineStart(const unsigned char* text, std::size_t at) {
    return (text[at - 1] == '\r' && text[at] != '\n') || (at >= 2 && text[at - 1] == '\n' && text[at - 2] == '\r');
}

}  // namespace

std::vector<std::size_t> pieceStarts(const unsigned char* text, std::size_t n, const std::vector<std::size_t>& cuts) {
    std::vector<std::size_t> starts{0};
    for (const std::size_t cut : cuts) {
        std::size_t at = std::max(cut, starts.back() + 1);
        if (at >= n) break;
        if (text[at - 1] == '\r' && text[at] == '\n') {
            ++at;  // never between the CR and the LF of one line end
        } else if (!isLineStart(text, at)) {
            const void* cr = std::memchr(text + at, '\r', n - at);
            if (!cr) break;
            at = static_cast<std::size_t>(static_cast<const unsigned char*>(cr) - text) + 1;
            if (at < n && text[at] == '\n') ++at;
        }
        if (at >= n) break;
        starts.push_back(at);
    }
    return starts;
}

std::optional<ParsedDocument> parseDelimitedInPiecesAt(SimdLevel level, DecodedText text, ImportFormats eFormat,
                                                       const LoadLimits& limits, const MemoryCheck& memory,
                                                       const std::vector<std::size_t>& cuts, TableWidth width) {
    const auto passes = passesFor(level);
    if (!passes) return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(text.bytes.data()) + text.start;
    const auto starts = pieceStarts(p, text.size, cuts);
    return parseInPieces(*passes, std::move(text), eFormat == eCommaFormat, limits, memory, starts, width);
}

std::optional<ParsedDocument> parseDelimitedAt(SimdLevel level, DecodedText text, ImportFormats eFormat,
                                               const LoadLimits& limits, const MemoryCheck& memory,
                                               const LoadThreads& threads, TableWidth width) {
    const auto passes = passesFor(level);
    if (!passes) return std::nullopt;
    const bool comma = eFormat == eCommaFormat;
    if (!loadsInPieces(threads, text.size)) return parseWhole(*passes, std::move(text), comma, limits, memory, width);
    const std::size_t count = loadPieces(threads, text.size);
    std::vector<std::size_t> cuts;
    for (std::size_t i = 1; i < count; ++i)
        cuts.push_back(pieceBegin(text.size, count, i));
    const auto* p = reinterpret_cast<const unsigned char*>(text.bytes.data()) + text.start;
    const auto starts = pieceStarts(p, text.size, cuts);
    return parseInPieces(*passes, std::move(text), comma, limits, memory, starts, width);
}

std::optional<ParsedDocument> parseDelimited(DecodedText text, ImportFormats eFormat, const LoadLimits& limits,
                                             const MemoryCheck& memory, const LoadThreads& threads) {
    return parseDelimitedAt(blocks::bestSimdLevel(), std::move(text), eFormat, limits, memory, threads,
                            TableWidth::Fitting);
}

}  // namespace marlwick
