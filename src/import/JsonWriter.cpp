// JSON: UTF-8, one array of objects, one object a record with the field
// names as keys in record order; the line and the amounts as numbers, every
// other field as a string ("" when there is no value).
#include <cstdio>

#include "import/BufferedFile.h"
#include "import/RecordWriter.h"

namespace marlwick::importing {
namespace {

bool plainInJson(unsigned char u) { return u >= 0x20 && u != '"' && u != '\\'; }

void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        // The run of characters that need no escape, appended in one go.
        std::size_t end = i;
        while (end < text.size() && plainInJson(static_cast<unsigned char>(text[end]))) ++end;
        out.append(text, i, end - i);
        if (end == text.size()) break;
        const char c = text[end];
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
            out += escape;
        }
        }
        i = end + 1;
    }
    out += '"';
}

class JsonWriter final : public RecordWriter {
public:
    bool begin(const std::string& path, const std::vector<ImportField>& fields, IfExists, std::string& error) override {
        if (!m_file.open(path, error)) return false;
        for (const ImportField& f : fields) {
            std::string key;
            appendJsonString(key, f.name);
            m_keys.push_back(key + ": ");
        }
        m_file.buffer() += '[';
        return m_file.flushIfFull(error);
    }

    bool add(const ImportRecord& record, std::string& error) override {
        std::string& out = m_file.buffer();
        out += m_first ? "\n  {" : ",\n  {";
        m_first = false;
        for (std::size_t i = 0; i < record.size() && i < m_keys.size(); ++i) {
            if (i) out += ", ";
            out += m_keys[i];
            if (record[i].isNumber()) appendNumber(out, record[i]);
            else appendJsonString(out, record[i].text);
        }
        out += '}';
        return m_file.flushIfFull(error);
    }

    bool finish(std::string& error) override {
        m_file.buffer() += m_first ? "]\n" : "\n]\n";
        return m_file.commit(error);
    }

private:
    BufferedFile m_file;
    std::vector<std::string> m_keys;
    bool m_first = true;
};

}  // namespace

std::unique_ptr<RecordWriter> makeJsonWriter() { return std::make_unique<JsonWriter>(); }

}  // namespace marlwick::importing
