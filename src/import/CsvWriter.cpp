// CSV: UTF-8 without a byte-order mark, a header row of the field names,
// fields quoted as RFC 4180 asks (only those holding a comma, a quote or a
// line break, quotes doubled), LF line ends.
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

// A field quoted, the runs between its quotes copied whole, each quote
// doubled.
char* writeQuoted(char* out, std::string_view text) {
    *out++ = '"';
    for (std::size_t at = 0;;) {
        const std::size_t quote = text.find('"', at);
        const std::size_t end = quote == std::string_view::npos ? text.size() : quote;
        out = std::copy(text.begin() + static_cast<std::ptrdiff_t>(at), text.begin() + static_cast<std::ptrdiff_t>(end), out);
        if (quote == std::string_view::npos) break;
        *out++ = '"';
        *out++ = '"';
        at = quote + 1;
    }
    *out++ = '"';
    return out;
}

// A field at `out`, which has room for twice its bytes and two: copied as
// it is checked, and written again quoted when it holds a character that
// asks for quotes.
char* writeCsvField(char* out, std::string_view text) {
    unsigned char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        out[i] = c;
        quote |= kQuoteMakers[static_cast<unsigned char>(c)];
    }
    return quote ? writeQuoted(out, text) : out + text.size();
}

void appendCsvField(std::string& out, std::string_view text) {
    std::string field(2 * text.size() + 2, '\0');
    field.resize(static_cast<std::size_t>(writeCsvField(field.data(), text) - field.data()));
    out += field;
}

class CsvWriter final : public RecordWriter {
public:
    bool begin(const std::string& path, const std::vector<ImportField>& fields, IfExists, std::string& error) override {
        if (!m_file.open(path, error)) return false;
        std::string& out = m_file.buffer();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i) out += ',';
            appendCsvField(out, fields[i].name);
        }
        out += '\n';
        return m_file.flushIfFull(error);
    }

    bool add(const ImportRecord& record, std::string& error) override {
        std::size_t room = record.size() + 1;  // the commas and the line end
        for (const FieldValue& value : record) room += value.isNumber() ? kNumberRoom : 2 * value.text.size() + 2;
        char* out = m_file.room(room);
        for (std::size_t i = 0; i < record.size(); ++i) {
            if (i) *out++ = ',';
            // A number is digits, a '-' and a '.': never quoted.
            out = record[i].isNumber() ? writeNumber(out, record[i]) : writeCsvField(out, record[i].text);
        }
        *out++ = '\n';
        m_file.written(out);
        return m_file.flushIfFull(error);
    }

    bool finish(std::string& error) override { return m_file.commit(error); }

private:
    BufferedFile m_file;
};

}  // namespace

std::unique_ptr<RecordWriter> makeCsvWriter() { return std::make_unique<CsvWriter>(); }

std::unique_ptr<RecordWriter> makeRecordWriter(OutputFormat format) {
    switch (format) {
    case OutputFormat::Csv: return makeCsvWriter();
    case OutputFormat::Json: return makeJsonWriter();
    case OutputFormat::Sqlite: return makeSqliteWriter();
    }
    return makeCsvWriter();
}

}  // namespace marlwick::importing
