// CSV: UTF-8 without a byte-order mark, a header row of the field names,
// fields quoted as RFC 4180 asks (only those holding a comma, a quote or a
// line break, quotes doubled), LF line ends.
#include "marlwick/ImportFiles.h"
#include "import/RecordWriter.h"

namespace marlwick::importing {
namespace {

bool needsQuotes(std::string_view text) {
    // A plain loop: find_first_of searches the set once for every character.
    for (char c : text)
        if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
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
        std::string line;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i) line += ',';
            appendCsvField(line, fields[i].name);
        }
        return m_file.write(line + '\n', error);
    }

    bool add(const ImportRecord& record, std::string& error) override {
        m_line.clear();
        for (std::size_t i = 0; i < record.size(); ++i) {
            if (i) m_line += ',';
            // A number is digits, a '-' and a '.': never quoted.
            if (record[i].isNumber()) appendNumber(m_line, record[i]);
            else appendCsvField(m_line, record[i].text);
        }
        m_line += '\n';
        return m_file.write(m_line, error);
    }

    bool finish(std::string& error) override { return m_file.commit(error); }

private:
    AtomicFile m_file;
    std::string m_line;  // kept, so a record costs no allocation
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
