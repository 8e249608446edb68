#include "support/LiteralLoader.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <stdexcept>

#include "support/CsvToTabLine.h"

namespace marlwick::test {
namespace {

// Picks the shortest form by range and does not check the code point itself; the callers pass only
// U+FFFD or a value below 256. U+FFFD takes the three-byte branch and gives EF BF BD.
std::string encodeUtf8(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// Length of the valid UTF-8 sequence that starts `s`, or 0: decode the code
// point, then refuse overlong forms, surrogates and values past U+10FFFF.
std::size_t validSequenceLength(std::string_view s) {
    // Reads the first byte unconditionally, so `s` must not be empty; both callers pass a tail
    // that starts before the end of the text.
    const auto lead = static_cast<unsigned char>(s[0]);
    std::size_t length = 0;
    char32_t cp = 0;
    // The least code point that needs this length. C0 80 decodes to 0, which is below 0x80, so it
    // is refused as overlong.
    char32_t smallest = 0;
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, smallest = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid, and this test also keeps the loop
    // below within `s`.
    if (s.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}


// Windows-1252 as the C library's converter defines it; the five bytes it
// leaves undefined stand for the C1 controls of the same value.
const std::array<std::string, 256>& windows1252Table() {
    // Built once, on the first call. If the converter is missing, the exception leaves the table
    // unbuilt and the next call tries again.
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> t;
        iconv_t cd = ::iconv_open("UTF-8", "WINDOWS-1252");
        if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no Windows-1252 converter");
        for (int b = 0; b < 256; ++b) {
            char in = static_cast<char>(b);
            char out[8];
            char* inPtr = &in;
            char* outPtr = out;
            std::size_t inLeft = 1;
            std::size_t outLeft = sizeof out;
            ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // A byte the converter rejects keeps its own value as a code point: 0x81 becomes
            // U+0081, stored as C2 81. A defined byte can grow to three bytes, as 0x80 does when
            // it becomes the euro sign, E2 82 AC.
            if (::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
                t[b] = encodeUtf8(static_cast<char32_t>(b));
            else
                t[b] = std::string(out, static_cast<std::size_t>(outPtr - out));
        }
        ::iconv_close(cd);
        return t;
    }();
    return table;
}

// Parts of the split at every tab; none for an empty line.
std::vector<std::string> splitAtTabs(const std::string& line) {
    std::vector<std::string> parts;
    if (line.empty()) return parts;
    std::string part;
    for (char c : line) {
        if (c == '\t') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    // The part after the last tab is stored even when empty, so "a" followed by a tab gives two
    // parts and a lone tab gives two empty ones.
    parts.push_back(part);
    return parts;
}

// Strips the space character only; other white space stays in the cell.
std::string trimSpaces(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(' ');
    return s.substr(first, last - first + 1);
}

std::string removeQuotes(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '"'), s.end());
    return s;
}

// Makes cell text printable for a failure message, cut to 60 bytes. The backslash is escaped as
// well, so a literal "\x41" in a cell cannot be confused with an escaped byte.
std::string shown(std::string_view s) {
    std::string out = "\"";
    for (unsigned char c : s.substr(0, 60)) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            static const char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out + (s.size() > 60 ? "...\"" : "\"");
}

}  // namespace

bool literalAllValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t length = validSequenceLength(s.substr(i));
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string literalDecode(std::string_view fileBytes) {
    if (fileBytes.substr(0, 3) == "\xEF\xBB\xBF") {
        std::string out;
        for (std::size_t i = 3; i < fileBytes.size();) {
            const std::size_t length = validSequenceLength(fileBytes.substr(i));
            if (length == 0) {
                out += encodeUtf8(U'\uFFFD');
                i += 1;
            } else {
                out += fileBytes.substr(i, length);
                i += length;
            }
        }
        return out;
    }
    if (literalAllValidUtf8(fileBytes)) return std::string(fileBytes);
    std::string out;
    for (unsigned char b : fileBytes) out += windows1252Table()[b];
    return out;
}

std::vector<std::string> literalLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            lines.push_back(line);
            line.clear();
            // Steps over the LF so that CR LF ends one line. "a", CR, CR LF, "b" gives three
            // lines, the middle one empty.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += text[i];
        }
    }
    // An unterminated last line has at least one character.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::optional<LiteralDocument> literalLoad(std::string_view decodedText, ImportFormats eFormat,
                                           const LoadLimits& limits) {
    const std::vector<std::string> lines = literalLines(decodedText);

    // First pass: line count and largest field count, quotes still present.
    int64_t n = 0;
    int64_t k = 0;
    for (std::string line : lines) {
        if (eFormat == eCommaFormat) line = UserFunc::CsvToTabLine(line);
        n += 1;
        // A line of only quotes counts as one field here, though it has none once its quotes are
        // gone; its cells then keep their empty default.
        const auto f = static_cast<int64_t>(splitAtTabs(line).size());
        if (f > limits.maxFieldsPerLine) return std::nullopt;
        k = std::max(k, f);
    }
    // Tested before the counts are narrowed to 32 bits and before the table is allocated. Exactly
    // maxLines lines still load.
    if (n > limits.maxLines) return std::nullopt;

    LiteralDocument doc;
    // Empty text has no lines and gives rows -1, cols 0 and no cells.
    doc.rows = static_cast<int32_t>(n - 1);
    doc.cols = static_cast<int32_t>(k);
    doc.cells.assign(static_cast<std::size_t>(n), std::vector<std::string>(static_cast<std::size_t>(k)));

    // Second pass: convert, remove every quote, split, trim, store.
    std::size_t r = 0;
    for (std::string line : lines) {
        if (eFormat == eCommaFormat) line = UserFunc::CsvToTabLine(line);
        const std::vector<std::string> parts = splitAtTabs(removeQuotes(line));
        // Removing quotes takes away no tab, so a line never has more parts here than the first
        // pass counted and `i` stays below cols. Cells past a short line's last part remain empty.
        for (std::size_t i = 0; i < parts.size(); ++i) doc.cells[r][i] = trimSpaces(parts[i]);
        r += 1;
    }
    return doc;
}

// Two refusals agree. If only one side refused, the message says which, and the cells are not
// looked at.
std::optional<std::string> firstDifference(const std::optional<ParsedDocument>& fast,
                                           const std::optional<LiteralDocument>& literal) {
    if (!fast && !literal) return std::nullopt;
    if (!fast) return "the fast loader refused a file the literal one loads";
    if (!literal) return "the fast loader loaded a file beyond the limits";
    if (fast->rows != literal->rows || fast->cols != literal->cols)
        return "counts differ: fast rows " + std::to_string(fast->rows) + " cols " + std::to_string(fast->cols) +
               ", literal rows " + std::to_string(literal->rows) + " cols " + std::to_string(literal->cols);

    // rows is one less than the number of lines, so adding one gives the line count. The loop also
    // visits row -1 and the row just past the end.
    const int64_t rows = int64_t{literal->rows} + 1;
    const int64_t cols = literal->cols;
    for (int64_t r = -1; r <= rows; ++r) {
        if (fast->cells.storedFields(r) > cols)
            return "row " + std::to_string(r) + " stores more fields than there are columns";
        // The last probe, 2^40, has zeros in its low 32 bits, so a lookup that narrowed the column
        // to 32 bits would read column 0 and could return real text.
        for (int64_t c : {int64_t{-1}, cols, cols + 1, int64_t{1} << 40}) {
            if (!fast->cells.cell(r, c).empty())
                return "cell (" + std::to_string(r) + ", " + std::to_string(c) + ") outside the table is " +
                       shown(fast->cells.cell(r, c));
        }
        // These two rows have no counterpart in the literal table, so they are checked for
        // emptiness and must not reach the lookup below.
        if (r < 0 || r == rows) {
            for (int64_t c = 0; c < cols; ++c)
                if (!fast->cells.cell(r, c).empty()) return "a cell of row " + std::to_string(r) + " is not empty";
            continue;
        }
        const auto& expected = literal->cells[static_cast<std::size_t>(r)];
        for (int64_t c = 0; c < cols; ++c) {
            const std::string_view got = fast->cells.cell(r, c);
            if (got != expected[static_cast<std::size_t>(c)])
                return "cell (" + std::to_string(r) + ", " + std::to_string(c) + "): fast " + shown(got) +
                       ", literal " + shown(expected[static_cast<std::size_t>(c)]);
        }
    }
    return std::nullopt;
}

}  // namespace marlwick::test
