#pragma once
// A whole file written through OutputFile a mebibyte at a time: the writers
// form their records in the buffer, and a write call a record would cost
// more than forming it.
#include <string>

#include "marlwick/OutputFile.h"

namespace marlwick::importing {

class BufferedFile {
public:
    static constexpr std::size_t kChunk = std::size_t{1} << 20;

    bool open(const std::string& path, std::string& error) {
        m_buffer.reserve(kChunk + kChunk / 4);
        return m_file.open(path, error);
    }
    std::string& buffer() { return m_buffer; }
    // Room for `n` more bytes at the buffer's end, to be written through the
    // pointer and ended with `written`.
    char* room(std::size_t n) {
        const std::size_t at = m_buffer.size();
        m_buffer.resize(at + n);
        return m_buffer.data() + at;
    }
    void written(const char* end) { m_buffer.resize(static_cast<std::size_t>(end - m_buffer.data())); }
    // Writes the buffer out once it holds a chunk.
    bool flushIfFull(std::string& error) { return m_buffer.size() < kChunk || flush(error); }
    bool commit(std::string& error) { return flush(error) && m_file.commit(error); }

private:
    bool flush(std::string& error) {
        const bool ok = m_file.write(m_buffer, error);
        m_buffer.clear();
        return ok;
    }

    OutputFile m_file;
    std::string m_buffer;
};

}  // namespace marlwick::importing
