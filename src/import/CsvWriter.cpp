// CSV: UTF-8 without a byte-order mark, a header row of the field names,
// fields quoted as RFC 4180 asks (only those holding a comma, a quote or a
// line break, quotes doubled), LF line ends. A text a spreadsheet would run
// as a formula gets a leading apostrophe unless told to keep it.
#include <algorithm>
#include <array>

#include "import/BufferedFile.h"
#include "import/RecordWriter.h"

namespace marlwick::importing {
namespace {

// The characters that make a field quoted, looked up a byte at a time.
constexpr auto kQuoteMakers = [] {
    std::array<unsigned char, 256> table{};
    for (unsigned char c : {',', '"', '\r', '\n'}) table[c] = 1;
    return table;
}();

bool needsQuotes(std::string_view text) {
    unsigned char quote = 0;
    for (char c : text) quote |= kQuoteMakers[static_cast<unsigned char>(c)];
    return quote != 0;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An optional sign, digits with at most one '.' and at least one digit,
// then an optional exponent of an 'e' or 'E', an optional sign and digits.
bool readsAsNumber(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (isDigit(text[i])) ++digits;
        else if (text[i] == '.' && !point) point = true;
        else break;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const std::size_t start = i;
        while (i < text.size() && isDigit(text[i])) ++i;
        if (i == start) return false;
    }
    return i == text.size();
}

// What a spreadsheet opening the file would take for a formula (or, for a
// tab or carriage return first, hide the formula behind).
bool startsLikeFormula(std::string_view text) {
    if (text.empty()) return false;
    switch (text.front()) {
    case '=':
    case '@':
    case '\t':
    case '\r': return true;
    case '+':
    case '-': return !readsAsNumber(text);
    default: return false;
    }
}

// A field's bytes handed to `put` a run at a time: quoted when it holds a
// character that asks for it, the runs between its quotes whole, each quote
// doubled, after an apostrophe when `apostrophe`.
template <class Put>
void putCsvField(std::string_view text, bool apostrophe, Put&& put) {
    const bool quoted = needsQuotes(text);
    if (quoted) put("\"");
    if (apostrophe) put("'");
    for (std::size_t at = 0; quoted;) {
        const std::size_t quote = text.find('"', at);
        put(text.substr(at, quote == std::string_view::npos ? std::string_view::npos : quote + 1 - at));
        if (quote == std::string_view::npos) break;
        put("\"");
        at = quote + 1;
    }
    if (quoted) put("\"");
    else put(text);
}

// A field at `out`, which has room for twice its bytes and three: copied as
// it is checked, and written again quoted when it holds a character that
// asks for quotes.
char* writeCsvField(char* out, std::string_view text, bool apostrophe) {
    char* const start = out;
    if (apostrophe) *out++ = '\'';
    unsigned char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        out[i] = c;
        quote |= kQuoteMakers[static_cast<unsigned char>(c)];
    }
    if (!quote) return out + text.size();
    out = start;
    putCsvField(text, apostrophe, [&](std::string_view run) { out = std::copy(run.begin(), run.end(), out); });
    return out;
}

class CsvWriter final : public RecordWriter {
public:
    explicit CsvWriter(CsvFormulas formulas) : m_formulas(formulas) {}

    bool begin(const std::string& path, const std::vector<ImportField>& fields, IfExists ifExists,
               std::string& error) override {
        m_ifThere = ifExists == IfExists::Replace ? IfThere::Replace : IfThere::Refuse;
        if (!m_file.open(path, error)) return false;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i) m_file.append(",");
            appendField(fields[i].name);
        }
        m_file.append("\n");
        return m_file.flushIfFull(error);
    }

    bool add(const ImportRecord& record, std::string& error) override {
        std::size_t room = record.size() + 1;  // the commas and the line end
        for (const FieldValue& value : record) room += value.isNumber() ? kNumberRoom : 2 * value.text.size() + 3;
        if (room > BufferedFile::kChunk) return addLarge(record, error);
        char* out = m_file.room(room);
        for (std::size_t i = 0; i < record.size(); ++i) {
            if (i) *out++ = ',';
            // A number is digits, a '-' and a '.': never quoted.
            out = record[i].isNumber() ? writeNumber(out, record[i]) : writeCsvField(out, record[i].text, marked(record[i].text));
        }
        *out++ = '\n';
        m_file.written(out);
        return m_file.flushIfFull(error);
    }

    bool complete(std::string& error) override { return m_file.complete(error); }
    bool finish(std::string& error) override { return m_file.commit(error, m_ifThere); }
    std::size_t formulasQuoted() const override { return m_quoted; }
    std::size_t largestBuffer() const override { return m_file.largestBuffer(); }

private:
    // Whether `text` is written after an apostrophe, counted when it is.
    bool marked(std::string_view text) {
        const bool mark = m_formulas == CsvFormulas::Quote && startsLikeFormula(text);
        m_quoted += mark ? 1 : 0;
        return mark;
    }

    void appendField(std::string_view text) {
        putCsvField(text, marked(text), [&](std::string_view run) { m_file.append(run); });
    }

    // A record too large to form in the buffer, written a field at a time,
    // each text from where the grid keeps it.
    bool addLarge(const ImportRecord& record, std::string& error) {
        for (std::size_t i = 0; i < record.size(); ++i) {
            if (i) m_file.append(",");
            if (record[i].isNumber()) m_file.written(writeNumber(m_file.room(kNumberRoom), record[i]));
            else appendField(record[i].text);
        }
        m_file.append("\n");
        return m_file.flushIfFull(error);
    }

    BufferedFile m_file;
    CsvFormulas m_formulas;
    IfThere m_ifThere = IfThere::Refuse;
    std::size_t m_quoted = 0;
};

}  // namespace

std::optional<CsvFormulas> csvFormulasOf(std::string_view word) {
    if (word == "quote") return CsvFormulas::Quote;
    if (word == "keep") return CsvFormulas::Keep;
    return std::nullopt;
}

std::unique_ptr<RecordWriter> makeCsvWriter(CsvFormulas formulas) { return std::make_unique<CsvWriter>(formulas); }

std::unique_ptr<RecordWriter> makeRecordWriter(OutputFormat format, CsvFormulas formulas) {
    switch (format) {
    case OutputFormat::Csv: return makeCsvWriter(formulas);
    case OutputFormat::Json: return makeJsonWriter();
    case OutputFormat::Sqlite: return makeSqliteWriter();
    }
    return makeCsvWriter(formulas);
}

}  // namespace marlwick::importing
