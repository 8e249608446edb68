// JSON: UTF-8, one array of objects, one object a record with the field
// names as keys in record order; the line and the amounts as numbers, every
// other field as a string ("" when there is no value).
#include <cstdio>

#include "import/BufferedFile.h"
#include "import/RecordWriter.h"

namespace marlwick::importing {
namespace {

bool plainInJson(unsigned char u) { return u >= 0x20 && u != '"' && u != '\\'; }

// A JSON string handed to `put` a piece at a time: the runs of characters
// that need no escape whole, each escape on its own.
template <class Put>
void putJsonString(std::string_view text, Put&& put) {
    put("\"");
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = i;
        while (end < text.size() && plainInJson(static_cast<unsigned char>(text[end]))) ++end;
        put(text.substr(i, end - i));
        if (end == text.size()) break;
        const char c = text[end];
        switch (c) {
        case '"': put("\\\""); break;
        case '\\': put("\\\\"); break;
        case '\n': put("\\n"); break;
        case '\r': put("\\r"); break;
        case '\t': put("\\t"); break;
        default: {
            char escape[8];
            const int n = std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
            put(std::string_view(escape, static_cast<std::size_t>(n)));
        }
        }
        i = end + 1;
    }
    put("\"");
}

class JsonWriter final : public RecordWriter {
public:
    bool begin(const std::string& path, const std::vector<ImportField>& fields, IfExists ifExists,
               std::string& error) override {
        m_ifThere = ifExists == IfExists::Replace ? IfThere::Replace : IfThere::Refuse;
        if (!m_file.open(path, error)) return false;
        for (const ImportField& f : fields) {
            std::string key;
            putJsonString(f.name, [&](std::string_view piece) { key.append(piece); });
            m_keys.push_back(key + ": ");
        }
        m_file.append("[");
        return m_file.flushIfFull(error);
    }

    // Each piece through the buffer, which a long text's runs pass by.
    bool add(const ImportRecord& record, std::string& error) override {
        auto put = [this](std::string_view piece) { m_file.append(piece); };
        put(m_first ? "\n  {" : ",\n  {");
        m_first = false;
        for (std::size_t i = 0; i < record.size() && i < m_keys.size(); ++i) {
            if (i) put(", ");
            put(m_keys[i]);
            if (record[i].isNumber()) m_file.written(writeNumber(m_file.room(kNumberRoom), record[i]));
            else putJsonString(record[i].text, put);
        }
        put("}");
        return m_file.flushIfFull(error);
    }

    bool complete(std::string& error) override {
        if (!m_ended) m_file.append(m_first ? "]\n" : "\n]\n");
        m_ended = true;
        return m_file.complete(error);
    }
    bool finish(std::string& error) override { return complete(error) && m_file.commit(error, m_ifThere); }
    std::size_t largestBuffer() const override { return m_file.largestBuffer(); }

private:
    BufferedFile m_file;
    std::vector<std::string> m_keys;
    IfThere m_ifThere = IfThere::Refuse;
    bool m_first = true;
    bool m_ended = false;
};

}  // namespace

std::unique_ptr<RecordWriter> makeJsonWriter() { return std::make_unique<JsonWriter>(); }

}  // namespace marlwick::importing
