// JSON: UTF-8, one array of objects, one object a record with the field
// names as keys in record order; the line and the amounts as numbers, every
// other field as a string ("" when there is no value).
#include <cstdio>

#include "marlwick/ImportFiles.h"
#include "import/RecordWriter.h"

namespace marlwick::importing {
namespace {

void appendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (u < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", u);
                out += escape;
            } else {
                out += c;
            }
        }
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
        return m_file.write("[", error);
    }

    bool add(const ImportRecord& record, std::string& error) override {
        std::string object = m_first ? "\n  {" : ",\n  {";
        m_first = false;
        for (std::size_t i = 0; i < record.size() && i < m_keys.size(); ++i) {
            if (i) object += ", ";
            object += m_keys[i];
            if (record[i].number) object += record[i].text;
            else appendJsonString(object, record[i].text);
        }
        return m_file.write(object + "}", error);
    }

    bool finish(std::string& error) override {
        if (!m_file.write(m_first ? "]\n" : "\n]\n", error)) return false;
        return m_file.commit(error);
    }

private:
    AtomicFile m_file;
    std::vector<std::string> m_keys;
    bool m_first = true;
};

}  // namespace

std::unique_ptr<RecordWriter> makeJsonWriter() { return std::make_unique<JsonWriter>(); }

}  // namespace marlwick::importing
