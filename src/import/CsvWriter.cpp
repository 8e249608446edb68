// CSV: UTF-8 without a byte-order mark, a header row of the field names,
// fields quoted as RFC 4180 asks (only those holding a comma, a quote or a
// line break, quotes doubled), LF line ends.
#include <array>

#include "import/BufferedFile.h"
#include "import/RecordWriter.h"

namespace marlwick::importing {
namespace {

// The characters that make a field quoted, looked up a byte at a time.
constexpr auto kQuoteMakers = [] {
    std::array<bool, 256> table{};
    for (unsigned char c : {',', '"', '\r', '\n'}) table[c] = true;
    return table;
}();

bool needsQuotes(std::string_view text) {
    for (char c : text)
        if (kQuoteMakers[static_cast<unsigned char>(c)]) return true;
    return false;
}

void appendCsvField(std::string& out, std::string_view text) {
    if (!needsQuotes(text)) {
        out += text;
        return;
    }
    // The runs between quotes appended whole, each quote doubled.
    out += '"';
    for (std::size_t at = 0;;) {
        const std::size_t quote = text.find('"', at);
        out.append(text, at, quote == std::string_view::npos ? std::string::npos : quote - at);
        if (quote == std::string_view::npos) break;
        out += "\"\"";
        at = quote + 1;
    }
    out += '"';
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
        std::string& out = m_file.buffer();
        for (std::size_t i = 0; i < record.size(); ++i) {
            if (i) out += ',';
            // A number is digits, a '-' and a '.': never quoted.
            if (record[i].isNumber()) appendNumber(out, record[i]);
            else appendCsvField(out, record[i].text);
        }
        out += '\n';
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
