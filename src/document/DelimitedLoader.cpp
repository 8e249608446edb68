#include "document/DelimitedLoader.h"

#include <cstring>
#include <vector>

namespace marlwick {
namespace {

// Byte classes the scanners stop at.
enum : uint8_t { kCR = 1, kTab = 2, kComma = 4, kQuote = 8 };

struct ClassTable {
    uint8_t of[256] = {};
    constexpr ClassTable() {
        of[static_cast<unsigned char>('\r')] = kCR;
        of[static_cast<unsigned char>('\t')] = kTab;
        of[static_cast<unsigned char>(',')] = kComma;
        of[static_cast<unsigned char>('"')] = kQuote;
    }
};
constexpr ClassTable kClass;

struct Counts {
    int64_t lines = 0;
    int64_t largestFieldCount = 0;
    uint64_t fieldsUpperBound = 0;  // sum of the field counts: what the second pass may store
};

// First pass. Only the field count of each line is needed: the tabs of the
// (comma-converted) line plus one, none for an empty line. In the comma
// format a comma outside quotes counts as a tab.
std::optional<Counts> countLines(const unsigned char* p, std::size_t n, bool comma, const LoadLimits& limits) {
    const uint8_t stop = comma ? (kCR | kTab | kComma | kQuote) : (kCR | kTab);
    Counts counts;
    std::size_t i = 0;
    while (i < n) {
        int64_t fields = 0;
        if (p[i] != '\r') {
            fields = 1;
            bool inside = false;
            for (;;) {
                while (i < n && !(kClass.of[p[i]] & stop)) ++i;
                if (i == n || p[i] == '\r') break;
                const uint8_t c = kClass.of[p[i]];
                if (c == kTab || (c == kComma && !inside)) ++fields;
                else if (c == kQuote) inside = !inside;
                ++i;
            }
            if (fields > limits.maxFieldsPerLine) return std::nullopt;
        }
        if (++counts.lines > limits.maxLines) return std::nullopt;
        if (fields > counts.largestFieldCount) counts.largestFieldCount = fields;
        counts.fieldsUpperBound += static_cast<uint64_t>(fields);
        if (i < n) {  // step over CR, or CR LF
            ++i;
            if (i < n && p[i] == '\n') ++i;
        }
    }
    return counts;
}

// Second pass, in place: field texts are written from the buffer's start. The
// write position never passes the read position, since every byte written is
// a byte read (quotes, separators, terminators and trimmed spaces are dropped).
class FieldCompactor {
public:
    FieldCompactor(unsigned char* buffer, std::vector<uint64_t>& ends) : m_buf(buffer), m_ends(ends) {}

    void beginField() { m_fieldStart = m_write; }
    void put(unsigned char c) { m_buf[m_write++] = c; }
    void putRun(const unsigned char* from, std::size_t len) {
        std::memmove(m_buf + m_write, from, len);
        m_write += len;
    }
    void endField() {
        while (m_write > m_fieldStart && m_buf[m_write - 1] == ' ') --m_write;
        std::size_t lead = 0;
        while (m_fieldStart + lead < m_write && m_buf[m_fieldStart + lead] == ' ') ++lead;
        if (lead) {
            std::memmove(m_buf + m_fieldStart, m_buf + m_fieldStart + lead, m_write - m_fieldStart - lead);
            m_write -= lead;
        }
        m_ends.push_back(m_write);
    }
    std::size_t written() const { return m_write; }

private:
    unsigned char* m_buf;
    std::vector<uint64_t>& m_ends;
    std::size_t m_write = 0;
    std::size_t m_fieldStart = 0;
};


}  // namespace

std::optional<ParsedDocument> parseDelimited(DecodedText text, ImportFormats eFormat, const LoadLimits& limits) {
    const bool comma = eFormat == eCommaFormat;
    auto* base = reinterpret_cast<unsigned char*>(text.bytes.data());
    const unsigned char* p = base + text.start;
    const std::size_t n = text.size;

    const auto counts = countLines(p, n, comma, limits);
    if (!counts) return std::nullopt;

    std::vector<uint64_t> ends;
    ends.reserve(counts->fieldsUpperBound);
    std::vector<uint64_t> rowFirst;
    rowFirst.reserve(static_cast<std::size_t>(counts->lines) + 1);

    FieldCompactor out(base, ends);
    const uint8_t stop = comma ? (kCR | kTab | kComma | kQuote) : (kCR | kTab | kQuote);
    std::size_t i = 0;
    while (i < n) {
        rowFirst.push_back(ends.size());
        if (p[i] != '\r') {
            bool inside = false;
            out.beginField();
            for (;;) {
                const std::size_t runStart = i;
                while (i < n && !(kClass.of[p[i]] & stop)) ++i;
                out.putRun(p + runStart, i - runStart);
                if (i == n || p[i] == '\r') break;
                const uint8_t c = kClass.of[p[i]];
                if (c == kQuote) {
                    inside = !inside;
                } else if (c == kTab || !inside) {  // a tab, or a comma outside quotes
                    out.endField();
                    out.beginField();
                } else {
                    out.put(p[i]);  // a comma inside quotes
                }
                ++i;
            }
            out.endField();
        }
        if (i < n) {
            ++i;
            if (i < n && p[i] == '\n') ++i;
        }
    }
    rowFirst.push_back(ends.size());

    ByteBuffer storage = std::move(text.bytes);
    const std::size_t used = out.written();
    if (used < storage.size()) storage.resize(used);

    ParsedDocument doc;
    doc.rows = static_cast<int32_t>(counts->lines - 1);
    doc.cols = static_cast<int32_t>(counts->largestFieldCount);
    doc.cells = CellTable(std::move(storage), std::move(ends), std::move(rowFirst));
    return doc;
}

}  // namespace marlwick
